// Window and device open.
#include "display.h"
#include "call_log.h"

DisplayContext display;

extern "C" void FX_CALL grGlideInit(void)
{
    logApiCall("grGlideInit()");
}
