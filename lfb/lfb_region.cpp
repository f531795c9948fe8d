// Region reads and writes: a rectangle copied between the application's
// memory and a colour buffer without a lock. Regions are clipped to the
// screen; nothing outside the screen, the surfaces or the rectangle the
// caller described is read or written.
#include "lfb_internal.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"

// The region is clipped first, then the target is reduced and the pixels copied from the kept
// system-memory picture. A region that clips to nothing returns FXTRUE before any reduction is
// made.
extern "C" FxBool FX_CALL grLfbReadRegion(GrBuffer_t srcBuffer, FxU32 srcX, FxU32 srcY, FxU32 srcWidth,
                                          FxU32 srcHeight, FxU32 dstStride, void *dstData)
{
    logApiCall("grLfbReadRegion()");
    FxI32 index = selectRenderTarget(srcBuffer);
    if (index < 0 || !dstData || !lfbResourcesReady()) return FXFALSE;
    LfbRegion region = readbackRegion(srcX, srcY, srcWidth, srcHeight);
    if (region.width == 0 || region.height == 0) return FXTRUE;
    // Must run before keptReduction: a change of index clears readbackKept, so the picture of
    // another buffer is not served. The NULL texts make a failure silent.
    if (!reduceRenderTarget(index, NULL, NULL)) return FXFALSE;
    const FxU8 *picture = keptReduction();
    if (!picture) return FXFALSE;
    // The kept picture is packed at two bytes a pixel, whatever the surface's pitch: 640 pixels
    // make rows of 1280 bytes.
    lfbCopyRegionOut(picture, (int64_t)display.glideWidth * 2, region, (FxU8 *)dstData, dstStride);
    return FXTRUE;
}

extern "C" FxBool FX_CALL grLfbWriteRegion(GrBuffer_t dstBuffer, FxU32 dstX, FxU32 dstY, GrLfbSrcFmt_t srcFormat,
                                           FxU32 srcWidth, FxU32 srcHeight, FxI32 srcStride, const void *srcData)
{
    logApiCall("grLfbWriteRegion()");
    FxI32 index = selectRenderTarget(dstBuffer);
    if (index < 0 || !srcData || !lfbResourcesReady()) return FXFALSE;
    FxU32 h = display.glideHeight;
    LfbRegion region = lfbClipRegion(dstX, dstY, srcWidth, srcHeight, display.glideWidth, h);
    LfbRows rows = lfbRegionRows(dstY, srcHeight, h);
    bool ok = true;
    if (rows.first < rows.end) {
        D3DLOCKED_RECT locked;
        HRESULT hr = lockStagingRows(rows, true, &locked);
        if (hr == D3DERR_INVALIDCALL) showLfbMessage("lfbwriteregion lockbuf INVALIDCALL");
        if (FAILED(hr)) {
            ok = false;
            rows = LfbRows{0, 0};
        } else {
            // The rows follow from the vertical extent alone, so a rectangle beyond the right edge
            // can have rows but no width.
            if (region.width > 0 && region.height > 0) {
                int64_t step = lfbRegionRowStep(srcStride, lfbPixelSize(srcFormat));
                lfbConvertRegion(srcFormat, (const FxU8 *)srcData, step, region, (FxU8 *)locked.pBits,
                                 locked.Pitch, rows.first);
            }
            overlayStagingTexture->UnlockRect(0);
        }
    }
    mergeOverlay(index, rows);
    // The front buffer is the target that is not the back one: backBufferIndex 0 gives 1, and 1
    // gives 0. A write there is presented without waiting for a swap.
    if (index == ((glideState.backBufferIndex & 1) ^ 1)) presentFrontBuffer();
    return ok ? FXTRUE : FXFALSE;
}
