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
