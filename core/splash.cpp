// The vendor's splash screen, played by its own library when that is present.
#include <windows.h>
#include <stdint.h>
#include "display.h"
#include "splash.h"
#include "call_log.h"

SplashInitFunction splashInitEntry;
SplashFunction splashEntry;
SplashShutdownFunction splashShutdownEntry;

// As the processor truncates: a value with no 32-bit integer gives 0x80000000.
static FxU32 truncated(float value)
{
    if (!(value > -2147483649.0f && value < 2147483648.0f)) return 0x80000000u;
    return (FxU32)(FxI32)value;
}

extern "C" void FX_CALL grSplash(float x, float y, float width, float height, FxU32 frame)
{
    logApiCall("grSplash()");
    HMODULE library = LoadLibraryA("3dfxSpl2.dll");
    if (!library) return;
    splashInitEntry = (SplashInitFunction)(void *)GetProcAddress(library, "_fxSplashInit@24");
    splashEntry = (SplashFunction)(void *)GetProcAddress(library, "_fxSplash@20");
    splashShutdownEntry = (SplashShutdownFunction)(void *)GetProcAddress(library, "_fxSplashShutdown@0");
    if (!splashInitEntry || !splashEntry) {
        FreeLibrary(library);
        return;
    }
    // A library without its shutdown entry is kept loaded but not played.
    if (!splashShutdownEntry) return;
    splashInitEntry((FxU32)(uintptr_t)display.outputWindow, truncated(width), truncated(height), 2, 1, 1);
    splashEntry(x, y, width, height, frame);
    // The library stays loaded and its shutdown entry is never called.
}
