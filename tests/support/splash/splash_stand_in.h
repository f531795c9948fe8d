// A stand-in for the vendor's splash library: it plays nothing and records
// every call with its arguments in the process environment, which outlives
// the library when the caller frees it. Each NAME.cpp that includes this is
// one variant; its NAME.def decides which entries are exported.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#define SPLASH_CALLS_VARIABLE "GLIDE2X_SPLASH_CALLS"

static void recordSplashCall(const char *line)
{
    char calls[4096] = "";
    GetEnvironmentVariableA(SPLASH_CALLS_VARIABLE, calls, sizeof(calls));
    strncat(calls, line, sizeof(calls) - strlen(calls) - 2);
    strcat(calls, ";");
    SetEnvironmentVariableA(SPLASH_CALLS_VARIABLE, calls);
}

extern "C" unsigned __stdcall fxSplashInit(unsigned window, unsigned width, unsigned height, unsigned a, unsigned b,
                                           unsigned c)
{
    char line[128];
    snprintf(line, sizeof(line), "init %u %u %u %u %u %u", window, width, height, a, b, c);
    recordSplashCall(line);
    return 1;
}

extern "C" unsigned __stdcall fxSplash(float x, float y, float width, float height, unsigned frame)
{
    char line[128];
    snprintf(line, sizeof(line), "splash %.9g %.9g %.9g %.9g %u", x, y, width, height, frame);
    recordSplashCall(line);
    return 1;
}

extern "C" void __stdcall fxSplashShutdown(void)
{
    recordSplashCall("shutdown");
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) recordSplashCall("load");
    if (reason == DLL_PROCESS_DETACH && !reserved) recordSplashCall("unload");
    return TRUE;
}
