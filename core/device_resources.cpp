// The window open from the device onwards: the frame-buffer emulation's
// resources, the default state on the device, the Glide front and back
// buffers, the tables, the first frame and, once per process, the splash.
#include <string.h>
#include "display.h"
#include <mmsystem.h>
#include "display_open.h"
#include "display_platform.h"
#include "glide_state.h"
#include "lfb_state.h"
#include "texture_state.h"
#include "fog_lookup.h"
#include "dds_image.h"
#include "splash.h"
#include "call_log.h"

static HRESULT allocateFrameBuffers()
{
    SIZE_T size = (SIZE_T)display.glideWidth * display.glideHeight * 4;
    for (int i = 0; i < LFB_BUFFER_COUNT; i++) {
        lfbBuffers[i] = (FxU8 *)displayPlatform.allocateMemory(size, MEM_RESERVE | MEM_COMMIT | MEM_WRITE_WATCH);
        if (!lfbBuffers[i]) return E_OUTOFMEMORY;
        // The fill counts as a write of every page, so the first write lock
        // marks the whole buffer.
        memset(lfbBuffers[i], 0, size);
    }
    return D3D_OK;
}

static HRESULT createOverlay()
{
    IDirect3DDevice9 *device = display.d3dDevice;
    UINT width = display.glideWidth, height = display.glideHeight;
    UINT imageSize = ddsImageSize(width, height);
    FxU8 *image = (FxU8 *)displayPlatform.allocateMemory(imageSize, MEM_RESERVE | MEM_COMMIT);
    if (!image) return E_OUTOFMEMORY;
    memset(image, 0, imageSize);
    makeDdsHeader(image, width, height);
    forgetOverlayRows();
    HRESULT result = displayPlatform.createTextureFromImage(device, image, imageSize, width, height, 0,
                                                            D3DPOOL_SYSTEMMEM, &overlayStagingTexture);
    if (SUCCEEDED(result))
        result = displayPlatform.createTextureFromImage(device, image, imageSize, width, height, D3DUSAGE_DYNAMIC,
                                                        D3DPOOL_DEFAULT, &overlayTexture);
    VirtualFree(image, 0, MEM_RELEASE);
    if (FAILED(result)) return result;
    return displayPlatform.createSprite(device, &overlaySprite);
}

// False when the system lacks either write-watch function.
static bool findWriteWatch()
{
    HMODULE kernel = LoadLibraryA("kernel32.dll");
    getWriteWatchEntry = (GetWriteWatchFunction)(void *)displayPlatform.findFunction(kernel, "GetWriteWatch");
    resetWriteWatchEntry = (ResetWriteWatchFunction)(void *)displayPlatform.findFunction(kernel, "ResetWriteWatch");
    FreeLibrary(kernel);
    return getWriteWatchEntry && resetWriteWatchEntry;
}

static HRESULT createRenderTargets()
{
    IDirect3DDevice9 *device = display.d3dDevice;
    for (int i = 0; i < 2; i++) {
        HRESULT result = displayPlatform.createRenderTarget(device, display.outputWidth, display.outputHeight,
                                                            D3DFMT_X8R8G8B8, &display.renderTargets[i]);
        if (FAILED(result)) return result;
    }
    HRESULT result = displayPlatform.createOffscreenSurface(device, display.glideWidth, display.glideHeight,
                                                            D3DFMT_R5G6B5, &readbackSurface);
    if (FAILED(result)) return result;
    return displayPlatform.createRenderTarget(device, display.glideWidth, display.glideHeight, D3DFMT_R5G6B5,
                                              &readbackTarget);
}

static bool resourcesComplete()
{
    return lfbBuffers[0] && lfbBuffers[1] && lfbBuffers[2] && overlayStagingTexture && overlayTexture &&
           overlaySprite && display.renderTargets[0] && display.renderTargets[1] && readbackSurface &&
           readbackTarget;
}

// Nothing is ever reported open with a resource missing: what was made is
// released as the close releases it.
static FxBool failResources(HRESULT result)
{
    grSstWinClose();
    logFormatted("DEVFALSE ERR=%X", (unsigned)(FAILED(result) ? result : E_FAIL));
    return FXFALSE;
}

static void clearBothTargets()
{
    IDirect3DDevice9 *device = display.d3dDevice;
    FxI32 drawn = glideState.renderBufferIndex;
    device->SetRenderTarget(0, display.renderTargets[(drawn ^ 1) & 1]);
    grBufferClear(0, 0, 0);
    device->SetRenderTarget(0, display.renderTargets[drawn & 1]);
    grBufferClear(0, 0, 0);
}

// The splash plays once per process, unlogged; when its library supplied its
// entry points, the device is made afresh behind it.
static FxBool playSplashOnce(const WinOpenArguments &args)
{
    FxU32 keptLogging = callLogEnabled;
    callLogEnabled = 0;
    grSplash(0.0f, 0.0f, (float)display.glideWidth, (float)display.glideHeight, 0);
    display.firstOpenDone = 1;
    if (splashInitEntry && splashEntry) {
        grSstWinClose();
        if (!grSstWinOpen(args.hWnd, args.resolution, args.refresh, args.colorFormat, args.origin,
                          args.nColBuffers, args.nAuxBuffers)) {
            callLogEnabled = keptLogging;
            return FXFALSE;
        }
    }
    callLogEnabled = keptLogging;
    return FXTRUE;
}

FxBool openDeviceResources(const WinOpenArguments &args)
{
    HRESULT result = allocateFrameBuffers();
    if (SUCCEEDED(result)) result = createOverlay();
    if (FAILED(result)) return failResources(result);
    lfbWriteColorFormat = 0;
    // Left half open, as the close expects: it releases what exists.
    if (!findWriteWatch()) return FXFALSE;

    // A copy of the defaults, replayed onto the new device.
    GrState defaults;
    memcpy(&defaults, &glideState, GLIDE_STATE_SIZE);
    memset((FxU8 *)&defaults + GLIDE_STATE_SIZE, 0, sizeof(defaults) - GLIDE_STATE_SIZE);
    grGlideSetState(&defaults);

    result = createRenderTargets();
    if (FAILED(result) || !resourcesComplete()) return failResources(result);
    clearBothTargets();

    emptyTextureTables();
    buildFogLookup();
    grGammaCorrectionValue(1.0f);
    timeBeginPeriod(1);
    display.lastRetraceTime = timeGetTime();

    if (args.resolution != GR_RESOLUTION_NONE) UpdateWindow(display.outputWindow);
    display.d3dDevice->BeginScene();
    grBufferSwap(0);

    if (display.firstOpenDone != 1 && !playSplashOnce(args)) return FXFALSE;

    logApiCall("DEVTRUE");
    display.firstOpenDone = 1;
    return FXTRUE;
}
