// Points and lines, drawn as a block of one-pixel copies so that they cover
// as many output pixels as a Glide pixel does.
//
// They do no chroma-key emulation: each one puts the application's alpha
// test back and switches texture stage 1 off, whatever a triangle left.
#include <string.h>
#include "primitive_draw.h"
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "call_log.h"
#include "lfb_state.h"

namespace {

void drawScaledCopies(D3DPRIMITIVETYPE type, const GrVertex *const vertices[], int count)
{
    IDirect3DDevice9 *device = display.d3dDevice;
    ScreenVertex screen[2];
    convertVertexPositions(vertices, count, glideState, currentScreenMapping(), screen);
    bool textured = textureUsed(glideState);
    convertVertexShading(vertices, count, glideState, selectedTextureAspect(), currentFogLookup(), screen);
    applyDrawFogState(screen, count);
    setScreenVertexFormat(textured);

    grAlphaTestFunction(glideState.alphaTestFunction);
    grAlphaTestReferenceValue(glideState.alphaTestReference);
    setDeviceStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    setDeviceStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);

    int columns = outputCopies(display.scaleX), rows = outputCopies(display.scaleY);
    for (int c = 0; c < columns; c++) {
        for (int r = 0; r < rows; r++) {
            ScreenVertex copy[2];
            memcpy(copy, screen, sizeof(ScreenVertex) * count);
            for (int n = 0; n < count; n++) {
                copy[n].x -= (float)c;
                copy[n].y -= (float)r;
            }
            device->DrawPrimitiveUP(type, 1, copy, sizeof(ScreenVertex));
            invalidateReadback();
        }
    }
}

} // namespace

extern "C" void FX_CALL grDrawPoint(const GrVertex *pt)
{
    logApiCall("grDrawPoint()");
    if (!display.d3dDevice || !pt) return;
    const GrVertex *vertices[1] = {pt};
    drawScaledCopies(D3DPT_POINTLIST, vertices, 1);
}

extern "C" void FX_CALL grDrawLine(const GrVertex *v1, const GrVertex *v2)
{
    logApiCall("grDrawLine()");
    if (!display.d3dDevice || !v1 || !v2) return;
    const GrVertex *vertices[2] = {v1, v2};
    drawScaledCopies(D3DPT_LINELIST, vertices, 2);
}

extern "C" void FX_CALL grAADrawPoint(const GrVertex *pt)
{
    logApiCall("grAADrawPoint()");
    grDrawPoint(pt);
}

extern "C" void FX_CALL grAADrawLine(const GrVertex *v1, const GrVertex *v2)
{
    logApiCall("grAADrawLine()");
    grDrawLine(v1, v2);
}
