// What a process holds of the system, for leak checks over long runs: kernel
// handles (Wine answers GetProcessHandleCount with 0, so every handle value is
// asked about), the thread's windows and committed private memory.
#ifndef GLIDE2X_TESTS_PROCESS_USAGE_H
#define GLIDE2X_TESTS_PROCESS_USAGE_H

#include <windows.h>

struct ProcessUsage {
    unsigned handles, windows;
    SIZE_T committed;
};

ProcessUsage processUsage();

// Handles Wine's Direct3D keeps per device made and released in full, found
// by making and releasing bare devices on the window given.
unsigned wineHandlesPerDevice(HWND window, const D3DPRESENT_PARAMETERS &parameters);

#endif
