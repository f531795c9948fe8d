// Stand-ins for the window open's platform seams: they record what the open
// asks of the platform and can answer a device creation with an error, so the
// retry and failure paths run against Wine's real device.
#ifndef GLIDE2X_TESTS_DISPLAY_SEAMS_H
#define GLIDE2X_TESTS_DISPLAY_SEAMS_H

#include <windows.h>
#include <d3d9.h>
#include <vector>

// One CreateDevice as the open made it, with the window as the open left it
// (Direct3D changes the window itself once the device exists).
struct DeviceCreationCall {
    UINT backBufferWidth, backBufferHeight;
    HWND window;
    DWORD behaviour;
    LONG windowStyle;
    RECT windowRect;
    char windowClass[64];
    char windowTitle[64];
    std::vector<bool> childrenVisible;
    HRESULT result;
};

extern std::vector<DeviceCreationCall> deviceCreationCalls;
// Answers for the next device creations, first one first; D3D_OK creates the
// device for real, any other value is returned without a device.
extern std::vector<HRESULT> scriptedDeviceResults;
extern std::vector<DWORD> sleepCalls;
extern int wallpaperRestores;

// Puts the recorders in place of sleep, wallpaper and device creation.
void installDisplaySeams();

// Every seam back to the platform call.
void restoreDisplaySeams();

// The cursor display count, read without changing it.
int cursorDisplayCount();

#endif
