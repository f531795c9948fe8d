// The rendered picture reduced to the Glide size in R5G6B5 and brought into
// system memory. A program that reads the picture row by row pays for one
// reduction: it is kept until a draw, clear, merge, swap or render-buffer
// change may have changed a target.
#include "lfb_internal.h"
#include "display.h"
#include <vector>

bool reduceRenderTarget(FxI32 index, const char *reduceFailure, const char *readbackFailure)
{
    if (readbackIndex == index) return true;
    // Either step may fail half way through its copy: until both have
    // succeeded the surfaces hold no picture that may be served.
    invalidateReadback();
    IDirect3DDevice9 *device = display.d3dDevice;
    if (FAILED(device->StretchRect(display.renderTargets[index], NULL, readbackTarget, NULL, D3DTEXF_NONE))) {
        if (reduceFailure) showLfbMessage(reduceFailure);
        return false;
    }
    if (FAILED(device->GetRenderTargetData(readbackTarget, readbackSurface))) {
        if (readbackFailure) showLfbMessage(readbackFailure);
        return false;
    }
    readbackIndex = index;
    return true;
}

LfbRegion readbackRegion(FxU32 x, FxU32 y, FxU32 width, FxU32 height)
{
    D3DSURFACE_DESC desc;
    FxU32 w = display.glideWidth, h = display.glideHeight;
    if (SUCCEEDED(readbackSurface->GetDesc(&desc))) {
        if (desc.Width < w) w = desc.Width;
        if (desc.Height < h) h = desc.Height;
    } else {
        w = h = 0;
    }
    return lfbClipRegion(x, y, width, height, w, h);
}

// A program reading row by row makes hundreds of region reads per picture;
// locking the surface for each would wait for Wine's worker thread every
// time, so the first read after a reduction copies the whole picture once.
static std::vector<FxU8> keptPicture;

const FxU8 *keptReduction()
{
    if (readbackKept) return keptPicture.data();
    D3DLOCKED_RECT locked;
    if (FAILED(readbackSurface->LockRect(&locked, NULL, D3DLOCK_READONLY))) return NULL;
    keptPicture.resize((size_t)display.glideWidth * display.glideHeight * 2);
    LfbRegion screen = readbackRegion(0, 0, display.glideWidth, display.glideHeight);
    lfbCopyRegionOut((const FxU8 *)locked.pBits, locked.Pitch, screen, keptPicture.data(), display.glideWidth * 2);
    readbackSurface->UnlockRect();
    readbackKept = true;
    return keptPicture.data();
}
