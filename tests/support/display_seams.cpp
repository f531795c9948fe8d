/*
 * Replaces three entries of displayPlatform with recorders, so a test can see the sleeps,
 * wallpaper restores and device creations asked for. A device creation takes its answer from the
 * scripted queue and, on D3D_OK or an empty queue, goes on to the default platform's call.
 * Installing clears the records and the queue, so answers are scripted after it.
 */
#include "display_seams.h"
#include "display_platform.h"

std::vector<DeviceCreationCall> deviceCreationCalls;
std::vector<HRESULT> scriptedDeviceResults;
std::vector<DWORD> sleepCalls;
int wallpaperRestores;

static void recordSleep(DWORD milliseconds)
{
    sleepCalls.push_back(milliseconds);
}

static void recordWallpaper(void)
{
    wallpaperRestores++;
}

static HRESULT recordDevice(IDirect3D9 *d3d, HWND window, DWORD behaviour, D3DPRESENT_PARAMETERS *parameters,
                            IDirect3DDevice9 **device)
{
    DeviceCreationCall call = {};
    call.backBufferWidth = parameters->BackBufferWidth;
    call.backBufferHeight = parameters->BackBufferHeight;
    call.window = window;
    call.behaviour = behaviour;
    call.windowStyle = GetWindowLongA(window, GWL_STYLE);
    GetWindowRect(window, &call.windowRect);
    GetClassNameA(window, call.windowClass, sizeof(call.windowClass));
    GetWindowTextA(window, call.windowTitle, sizeof(call.windowTitle));
    // Walks the direct children and notes each one's own style bit, which can be set even under a
    // hidden parent.
    for (HWND child = FindWindowExA(window, NULL, NULL, NULL); child; child = FindWindowExA(window, child, NULL, NULL))
        call.childrenVisible.push_back((GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0);
    HRESULT result = D3D_OK;
    if (!scriptedDeviceResults.empty()) {
        result = scriptedDeviceResults.front();
        scriptedDeviceResults.erase(scriptedDeviceResults.begin());
    }
    // Taken from the default table: displayPlatform.createDevice is this very function while the
    // seams are installed.
    if (result == D3D_OK) result = DEFAULT_DISPLAY_PLATFORM.createDevice(d3d, window, behaviour, parameters, device);
    else *device = NULL;
    call.result = result;
    deviceCreationCalls.push_back(call);
    return result;
}

void installDisplaySeams()
{
    deviceCreationCalls.clear();
    scriptedDeviceResults.clear();
    sleepCalls.clear();
    wallpaperRestores = 0;
    displayPlatform.sleep = recordSleep;
    displayPlatform.restoreWallpaper = recordWallpaper;
    displayPlatform.createDevice = recordDevice;
}

void restoreDisplaySeams()
{
    displayPlatform = DEFAULT_DISPLAY_PLATFORM;
}

int cursorDisplayCount()
{
    // ShowCursor returns the count after its change: from 0 it gives 1, less 1 is 0, and the
    // second call undoes the step.
    int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return count;
}
