// Buffer clear, swap with frame pacing, and the choice of the buffer drawn to.
// The two render targets stand for the Glide front and back buffers; the
// indices in the state record say which is which.
#include "display.h"
#include <mmsystem.h>
#include "glide_state.h"
#include "lfb_state.h"
#include "color_format.h"
#include "frame_pacing.h"
#include "call_log.h"

// The float nearest 1/65535 (bits 0x37800080).
static const float DEPTH_SCALE = 1.5259021893143654e-05f;

// Indices restored from a snapshot may hold anything; only their low bit
// names a target.
static IDirect3DSurface9 *renderTarget(FxI32 index)
{
    return display.renderTargets[index & 1];
}

void bindRenderTarget(IDirect3DSurface9 *target)
{
    IDirect3DDevice9 *device = display.d3dDevice;
    D3DVIEWPORT9 viewport;
    bool kept = SUCCEEDED(device->GetViewport(&viewport));
    device->SetRenderTarget(0, target);
    if (kept) device->SetViewport(&viewport);
}

extern "C" void FX_CALL grBufferClear(GrColor_t color, GrAlpha_t alpha, FxU16 depth)
{
    logApiCall("grBufferClear()");
    IDirect3DDevice9 *device = display.d3dDevice;
    if (!device) return;
    // The colour's own alpha byte is ignored; the argument's is used.
    UnpackedColor c = unpackGrColor(color, display.colorFormat);
    D3DCOLOR deviceColor = packArgb((FxU8)alpha, c.r, c.g, c.b);
    // The depth buffer is cleared at every call, the colour only when the
    // colour mask allows it.
    DWORD flags = D3DCLEAR_ZBUFFER;
    if (glideState.colorMaskRgb == 1) flags |= D3DCLEAR_TARGET;
    float depthValue = 0.0f;
    if (glideState.depthBufferMode != 0) depthValue = (float)((double)depth * (double)DEPTH_SCALE);
    device->Clear(0, NULL, flags, deviceColor, depthValue, 0);
    invalidateReadback();
}

static void paceFrame(FxI32 swapInterval)
{
    FxU32 now = timeGetTime();
    if (display.lastSwapTime == 0) display.lastSwapTime = now;
    FxI32 period = framePacingWaits(swapInterval, display.refreshRate)
                       ? framePacingPeriod(swapInterval, display.refreshRate)
                       : 0;
    FxU32 target = framePacingTarget(now, display.lastSwapTime, period);
    // Busy: the wake-up stays precise to the timer's millisecond.
    if (framePacingBefore(timeGetTime(), target) && display.firstOpenDone == 1) {
        while (framePacingBefore(timeGetTime(), target)) {
        }
    }
    display.lastSwapTime = timeGetTime();
}

extern "C" void FX_CALL grBufferSwap(FxI32 swapInterval)
{
    logApiCall("grBufferSwap()");
    IDirect3DDevice9 *device = display.d3dDevice;
    if (!device) return;
    if (lfbLocked == 1) {
        // The pixels written through the lock are merged before the present.
        grLfbUnlock(glideState.lfbLockType, glideState.lfbLockBuffer);
        relockAfterSwap = 1;
    } else {
        relockAfterSwap = 0;
    }
    paceFrame(swapInterval);
    invalidateReadback();
    device->EndScene();
    IDirect3DSurface9 *backBuffer = NULL;
    IDirect3DSurface9 *source = renderTarget(glideState.backBufferIndex);
    if (source && SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
        device->StretchRect(source, NULL, backBuffer, NULL, D3DTEXF_NONE);
        backBuffer->Release();
    }
    device->Present(NULL, NULL, NULL, NULL);
    // A swap that released a lock keeps the buffers where they are, so the
    // lock is taken again on the same one.
    if (relockAfterSwap != 1) {
        glideState.backBufferIndex ^= 1;
        glideState.renderBufferIndex ^= 1;
        bindRenderTarget(renderTarget(glideState.renderBufferIndex));
    }
    if (GetActiveWindow() != display.outputWindow) SetForegroundWindow(GetActiveWindow());
    if (ShowCursor(FALSE) >= 0) ShowCursor(FALSE);
    device->BeginScene();
    if (relockAfterSwap == 1) {
        // The program still believes it holds the lock, and writes through
        // the same buffer: a relock that failed keeps it held all the same,
        // so that no later swap exchanges the buffers under it.
        if (grLfbLock(glideState.lfbLockType, glideState.lfbLockBuffer, glideState.lfbWriteMode,
                      glideState.lfbOrigin, glideState.lfbPixelPipeline, &savedLfbInfo) != FXTRUE)
            lfbLocked = 1;
    }
}

extern "C" void FX_CALL grRenderBuffer(GrBuffer_t buffer)
{
    logApiCall("grRenderBuffer()");
    if (buffer > GR_BUFFER_BACKBUFFER) return;
    if (buffer == GR_BUFFER_BACKBUFFER) glideState.renderBufferIndex = glideState.backBufferIndex;
    else if (buffer == GR_BUFFER_FRONTBUFFER) glideState.renderBufferIndex = glideState.backBufferIndex ^ 1;
    invalidateReadback();
    // A negative buffer binds the current target again.
    if (display.d3dDevice) bindRenderTarget(renderTarget(glideState.renderBufferIndex));
}
