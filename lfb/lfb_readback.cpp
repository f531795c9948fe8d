// The rendered picture reduced to the Glide size in R5G6B5 and brought into
// system memory. A program that reads the picture row by row pays for one
// reduction: it is kept until a draw, clear, merge, swap or render-buffer
// change may have changed a target.
#include "lfb_internal.h"
#include "display.h"

bool reduceRenderTarget(FxI32 index, const char *reduceFailure, const char *readbackFailure)
{
    if (readbackIndex == index) return true;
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
