// Window and device open, up to the device: codes to sizes, settings, state
// defaults, the window, the full-screen device, DirectDraw's exclusive level
// and the hidden cursor.
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include "display.h"
#include "device_state_record.h"
#include "display_open.h"
#include "display_platform.h"
#include "glide_state.h"
#include "call_log.h"

DisplayContext display;

struct GlideSize { FxU32 width, height; };

// By resolution code; codes whose nominal size is not emulated get a near one.
static const GlideSize GLIDE_SIZES[] = {
    {320, 240},    // 0  320 x 200
    {320, 240},    // 1  320 x 240
    {400, 300},    // 2  400 x 256
    {512, 384},    // 3  512 x 384
    {640, 480},    // 4  640 x 200
    {640, 480},    // 5  640 x 350
    {640, 400},    // 6  640 x 400
    {640, 480},    // 7  640 x 480
    {800, 600},    // 8  800 x 600
    {1024, 768},   // 9  960 x 720
    {1024, 768},   // 10 856 x 480
    {512, 384},    // 11 512 x 256
    {1024, 768},   // 12 1024 x 768
    {1280, 1024},  // 13 1280 x 1024
    {1600, 1200},  // 14 1600 x 1200
    {400, 300},    // 15 400 x 300
};
// GR_RESOLUTION_NONE and every unknown code.
static const GlideSize OTHER_GLIDE_SIZE = {640, 480};

// By refresh code.
static const FxU32 REFRESH_RATES[] = {60, 70, 72, 75, 80, 90, 100, 85, 120};
static const FxU32 OTHER_REFRESH_RATE = 60;

static const UINT DIRECT3D_SDK_VERSION = 31;
static const DWORD DEVICE_BEHAVIOUR = D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE;
static const DWORD DEVICE_LOST_RETRY_MS = 2000;
// An adopted window loses maximize, caption and thick frame (0x01C40000).
static const LONG ADOPTED_STYLE_KEPT = (LONG)0xFE3BFFFF;
static const char OWN_WINDOW_CLASS[] = "OrveltWnd";

void logFormatted(const char *format, ...)
{
    char line[80];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    logApiCall(line);
}

void showChildWindows(HWND parent, int command)
{
    for (HWND child = FindWindowExA(parent, NULL, NULL, NULL); child;
         child = FindWindowExA(parent, child, NULL, NULL))
        ShowWindow(child, command);
}

void giveWindowBack()
{
    showChildWindows(display.outputWindow, SW_SHOW);
    SetWindowLongA(display.outputWindow, GWL_STYLE, display.savedWindowStyle);
    DrawMenuBar(display.outputWindow);
}

extern "C" void FX_CALL grGlideInit(void)
{
    logApiCall("grGlideInit()");
}

static GlideSize glideSizeOf(GrScreenResolution_t resolution)
{
    if (resolution >= 0 && resolution < (FxI32)(sizeof(GLIDE_SIZES) / sizeof(GLIDE_SIZES[0])))
        return GLIDE_SIZES[resolution];
    return OTHER_GLIDE_SIZE;
}

static FxU32 refreshRateOf(GrScreenRefresh_t refresh)
{
    if (refresh >= 0 && refresh < (FxI32)(sizeof(REFRESH_RATES) / sizeof(REFRESH_RATES[0])))
        return REFRESH_RATES[refresh];
    return OTHER_REFRESH_RATE;
}

static void fillPresentParameters()
{
    // BackBufferCount, MultiSampleQuality and hDeviceWindow are left as they are.
    D3DPRESENT_PARAMETERS &p = display.presentParameters;
    p.BackBufferWidth = display.outputWidth;
    p.BackBufferHeight = display.outputHeight;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = FALSE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24X8;
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    p.FullScreen_RefreshRateInHz = display.refreshRate;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
}

static HWND createOwnWindow()
{
    // The class may be registered by an earlier open; it is simply used again.
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = OWN_WINDOW_CLASS;
    RegisterClassA(&windowClass);
    // Never destroyed: the application's message loop serves it.
    HWND window = CreateWindowExA(0, OWN_WINDOW_CLASS, "", WS_OVERLAPPEDWINDOW, 0, 0,
                                  display.outputWidth, display.outputHeight, NULL, NULL, NULL, NULL);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

static void chooseWindow(FxU32 hWnd, GrScreenResolution_t resolution)
{
    HWND passed = (HWND)(uintptr_t)hWnd;
    display.windowAdopted = 0;
    if (IsWindow(passed)) {
        display.outputWindow = passed;
        if (resolution != GR_RESOLUTION_NONE) display.windowAdopted = 1;
    } else {
        logApiCall("HWND=NULL");
        display.outputWindow = GetActiveWindow();
        if (!display.outputWindow) {
            logApiCall("ACTIVEHWND=NULL\r\nCREATE OWN WINDOW");
            display.outputWindow = createOwnWindow();
        }
    }
    if (resolution != GR_RESOLUTION_NONE)
        SetWindowPos(display.outputWindow, NULL, 0, 0, display.outputWidth, display.outputHeight, SWP_NOMOVE);
    logFormatted("HWNDAFTER=%d", (int)(intptr_t)display.outputWindow);
    if (display.windowAdopted == 1) {
        display.savedWindowStyle = GetWindowLongA(display.outputWindow, GWL_STYLE);
        SetWindowLongA(display.outputWindow, GWL_STYLE, display.savedWindowStyle & ADOPTED_STYLE_KEPT);
        showChildWindows(display.outputWindow, SW_HIDE);
    }
}

static HRESULT createDeviceOnce()
{
    display.d3dDevice = NULL;
    HRESULT result = displayPlatform.createDevice(display.d3dObject, display.outputWindow, DEVICE_BEHAVIOUR,
                                                  &display.presentParameters, &display.d3dDevice);
    if (FAILED(result)) display.d3dDevice = NULL;
    return result;
}

// The device with its two retries: a size refused as invalid is tried once at
// double size, a lost device once more two seconds later.
static HRESULT createDevice()
{
    display.d3dObject = displayPlatform.createDirect3D(DIRECT3D_SDK_VERSION);
    // Without Direct3D there is no device to make; fail as the creation does.
    if (!display.d3dObject) return D3DERR_NOTAVAILABLE;
    HRESULT result = createDeviceOnce();
    if (result == D3DERR_INVALIDCALL) {
        logApiCall("INVALIDCALL");
        display.presentParameters.BackBufferWidth *= 2;
        display.presentParameters.BackBufferHeight *= 2;
        result = createDeviceOnce();
    }
    if (result == D3DERR_DEVICELOST) {
        logApiCall("DEVLOST");
        displayPlatform.sleep(DEVICE_LOST_RETRY_MS);
        SetForegroundWindow(GetDesktopWindow());
        SetForegroundWindow(display.outputWindow);
        ShowWindow(display.outputWindow, SW_RESTORE);
        result = createDeviceOnce();
    }
    return result;
}

static FxBool failDeviceCreation(HRESULT result)
{
    displayPlatform.restoreWallpaper();
    // Given back now, before the hide: the next open saves the style afresh,
    // and must not save the one this open stripped.
    if (display.windowAdopted == 1) {
        giveWindowBack();
        display.windowAdopted = 0;
    }
    ShowWindow(display.outputWindow, SW_HIDE);
    ShowCursor(TRUE);
    // The next open makes a Direct3D object of its own.
    if (display.d3dObject) {
        display.d3dObject->Release();
        display.d3dObject = NULL;
    }
    logFormatted("DEVFALSE ERR=%X", (unsigned)result);
    return FXFALSE;
}

extern "C" FxBool FX_CALL grSstWinOpen(FxU32 hWnd, GrScreenResolution_t resolution, GrScreenRefresh_t refresh,
                                       GrColorFormat_t colorFormat, GrOriginLocation_t origin,
                                       FxI32 nColBuffers, FxI32 nAuxBuffers)
{
    logApiCall("grSstWinOpen()");
    if (display.d3dDevice) grSstWinClose();

    GlideSize size = glideSizeOf(resolution);
    display.outputWidth = size.width;
    display.outputHeight = size.height;
    display.refreshRate = refreshRateOf(refresh);
    readRegistrySettings();
    setGlideStateDefaults(origin, display.glideWidth, display.glideHeight);
    display.colorFormat = colorFormat;
    fillPresentParameters();

    logFormatted("HWND=%d", (int)hWnd);
    chooseWindow(hWnd, resolution);

    resetDeviceStateRecord();
    HRESULT result = createDevice();
    if (FAILED(result) || !display.d3dDevice) return failDeviceCreation(result);
    logApiCall("DEVOK");

    if (SUCCEEDED(DirectDrawCreate(NULL, &display.directDraw, NULL)) && display.directDraw)
        display.directDraw->SetCooperativeLevel(display.outputWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    else
        display.directDraw = NULL;
    while (ShowCursor(FALSE) >= 0) {
    }

    WinOpenArguments args = {hWnd, resolution, refresh, colorFormat, origin, nColBuffers, nAuxBuffers};
    return openDeviceResources(args);
}
