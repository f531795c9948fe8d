// The frame-buffer unlock: the pixels written through a write lock are found
// by the write watch, converted into the staging texture and merged into the
// locked buffer's render target. The front buffer is presented at once, so
// front-buffer writes appear without a swap.
#include "lfb_internal.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"

static LfbWriteRules currentWriteRules()
{
    LfbWriteRules rules;
    rules.writeMode = glideState.lfbWriteMode;
    rules.pixelPipeline = glideState.lfbPixelPipeline;
    rules.writeColorFormat = lfbWriteColorFormat;
    rules.chromaKeyMode = glideState.chromaKeyMode;
    memcpy(rules.chromaKeyRgb, glideState.chromaKeyRgb, 3);
    return rules;
}

// False when the pages cannot be known or the staging texture not locked:
// nothing is merged then.
static bool mergeWrittenPixels(FxI32 index)
{
    static LfbWrittenPages pages;
    if (!queryWrittenPages(index, &pages)) {
        mergeOverlay(index, LfbRows{0, 0});
        return false;
    }
    LfbWriteRules rules = currentWriteRules();
    FxU32 w = display.glideWidth, h = display.glideHeight, b = lfbPixelSize(rules.writeMode);
    LfbRows rows = lfbDirtyRows(pages.offsets, pages.count, pages.pageSize, b, w, h, glideState.lfbOrigin);
    bool ok = true;
    if (rows.first < rows.end) {
        D3DLOCKED_RECT locked;
        HRESULT hr = lockStagingRows(rows, false, &locked);
        if (hr == D3DERR_INVALIDCALL) showLfbMessage("lfbunlock lockbuf INVALIDCALL");
        if (FAILED(hr)) {
            ok = false;
            rows = LfbRows{0, 0};
        } else {
            LfbTexels out = {(FxU8 *)locked.pBits, locked.Pitch, rows};
            LfbConversion found = lfbConvertWrittenRows(rules, lfbBuffers[index], pages.offsets, pages.count,
                                                        pages.pageSize, w, h, glideState.lfbOrigin, out);
            overlayStagingTexture->UnlockRect(0);
            lfbWatchUnreset[index] = !lfbWatchPays(found.touchedPages, pages.pageSize, w, h, b);
            // Nothing to show: no upload and no draw.
            if (found.texels == 0) rows = LfbRows{0, 0};
        }
    }
    mergeOverlay(index, rows);
    return ok;
}

extern "C" FxBool FX_CALL grLfbUnlock(GrLock_t type, GrBuffer_t buffer)
{
    logApiCall("grLfbUnlock()");
    FxI32 index = selectRenderTarget(buffer);
    if (index < 0) return FXFALSE;
    if (!lfbResourcesReady()) {
        lfbLocked = 0;
        return FXFALSE;
    }
    bool ok = true;
    // The type passed here decides, not the one recorded at the lock.
    if (type == GR_LFB_WRITE_ONLY || type == (GR_LFB_WRITE_ONLY | GR_LFB_NOIDLE)) ok = mergeWrittenPixels(index);
    if (index == ((glideState.backBufferIndex & 1) ^ 1)) presentFrontBuffer();
    lfbLocked = 0;
    return ok ? FXTRUE : FXFALSE;
}
