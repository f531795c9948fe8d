// What the two halves of the window open and the close share.
#ifndef GLIDE2X_DISPLAY_OPEN_H
#define GLIDE2X_DISPLAY_OPEN_H

#include "display.h"

// The arguments of grSstWinOpen, kept to open once more after the splash.
struct WinOpenArguments {
    FxU32 hWnd;
    GrScreenResolution_t resolution;
    GrScreenRefresh_t refresh;
    GrColorFormat_t colorFormat;
    GrOriginLocation_t origin;
    FxI32 nColBuffers;
    FxI32 nAuxBuffers;
};

// The open from the device onwards: resources, default state, render
// targets, first frame, splash. The result is the open's.
FxBool openDeviceResources(const WinOpenArguments &args);

// Shows or hides every child window of a window.
void showChildWindows(HWND parent, int command);

// An adopted window gets back its style and its child windows.
void giveWindowBack();

// A formatted line for the call log.
void logFormatted(const char *format, ...);

#endif
