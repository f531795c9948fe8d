// The emulated vertical retrace: true at most once every 25 ms.
#include "display.h"
#include "call_log.h"
#include <mmsystem.h>

enum { RETRACE_INTERVAL_MS = 25 };

extern "C" FxBool FX_CALL grSstVRetraceOn(void)
{
    logApiCall("grSstVRetraceOn()");
    DWORD now = timeGetTime();
    if (now > (DWORD)(display.lastRetraceTime + RETRACE_INTERVAL_MS)) {
        display.lastRetraceTime = timeGetTime();
        return FXTRUE;
    }
    return FXFALSE;
}
