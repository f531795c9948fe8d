// Library entry.
#include <windows.h>
#include "call_log.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Logging is off unless the environment asks for it.
        char value[8];
        DWORD length = GetEnvironmentVariableA(CALL_LOG_ENVIRONMENT_VARIABLE, value, sizeof(value));
        if (length == 1 && value[0] == '1') callLogEnabled = 1;
        // Each process that logs starts with an empty log.
        if (callLogEnabled) DeleteFileA(CALL_LOG_PATH);
    }
    return TRUE;
}
