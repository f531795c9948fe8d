// Triangles, and the chroma-key test emulated on texture stage 1.
//
// The converted texture carries alpha 0 in keyed texels. Stage 1 samples the
// same texture, passes stage 0's colour through and yields the texture's
// alpha, and the alpha test drops the keyed texels. Triangles that do not key
// give the application's alpha test back.
#include <utility>
#include "primitive_draw.h"
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "call_log.h"
#include "texture_state.h"
#include "lfb_state.h"

namespace {

// One device state: a render state, or a state of texture stage 1.
struct KeyStateRow {
    bool stage1;
    DWORD state;
    DWORD value;
};

// Unblended: the texture alpha alone, tested against the middle.
const KeyStateRow KEYED_OPAQUE[] = {
    {false, D3DRS_ALPHATESTENABLE, TRUE},
    {true, D3DTSS_TEXCOORDINDEX, 0},
    {true, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
    {true, D3DTSS_COLORARG1, D3DTA_CURRENT},
    {false, D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {false, D3DRS_ALPHAREF, 128},
    {true, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {true, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {true, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
};

// Blended: the application's alpha survives, only keyed texels (alpha 0
// after the modulation) are dropped.
const KeyStateRow KEYED_BLENDED[] = {
    {false, D3DRS_ALPHATESTENABLE, TRUE},
    {true, D3DTSS_TEXCOORDINDEX, 0},
    {true, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
    {true, D3DTSS_COLORARG1, D3DTA_CURRENT},
    {false, D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL},
    {false, D3DRS_ALPHAREF, 0},
    {true, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {true, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {true, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
};

const int KEY_STATE_ROWS = sizeof(KEYED_OPAQUE) / sizeof(KEYED_OPAQUE[0]);
static_assert(sizeof(KEYED_BLENDED) == sizeof(KEYED_OPAQUE), "both variants set the same states");

bool blendsKeyedTexels()
{
    const GlideState &s = glideState;
    bool plainFactors = s.blendRgbSource == GR_BLEND_ONE && s.blendRgbDestination == GR_BLEND_ZERO &&
                        s.blendAlphaSource == GR_BLEND_ZERO && s.blendAlphaDestination == GR_BLEND_ZERO;
    return s.alphaBlendEnabled == 1 && !plainFactors;
}

void emulateChromaKey()
{
    const KeyStateRow *rows = blendsKeyedTexels() ? KEYED_BLENDED : KEYED_OPAQUE;
    // The record answers for the device and sets only what differs: a run of
    // keyed triangles sets nothing after the first.
    for (int n = 0; n < KEY_STATE_ROWS; n++) {
        if (rows[n].stage1)
            setDeviceStageState(1, (D3DTEXTURESTAGESTATETYPE)rows[n].state, rows[n].value);
        else
            setDeviceRenderState((D3DRENDERSTATETYPE)rows[n].state, rows[n].value);
    }
}

void undoChromaKey()
{
    // The device values tell whether the emulation may have run; the setters
    // put the stored test back and reach the device even when unchanged.
    DWORD alphaFunction = deviceRenderStateValue(D3DRS_ALPHAFUNC);
    DWORD alphaReference = deviceRenderStateValue(D3DRS_ALPHAREF);
    if (alphaFunction == D3DCMP_NOTEQUAL || alphaFunction == D3DCMP_GREATER)
        grAlphaTestFunction(glideState.alphaTestFunction);
    if (alphaReference == 0 || alphaReference == 128) grAlphaTestReferenceValue(glideState.alphaTestReference);
    setDeviceStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    setDeviceStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

} // namespace

extern "C" void FX_CALL grDrawTriangle(const GrVertex *a, const GrVertex *b, const GrVertex *c)
{
    logApiCall("grDrawTriangle()");
    IDirect3DDevice9 *device = display.d3dDevice;
    if (!device || !a || !b || !c) return;

    const GrVertex *vertices[3] = {a, b, c};
    ScreenVertex screen[3];
    convertVertexPositions(vertices, 3, glideState, currentScreenMapping(), screen);
    bool textured = textureUsed(glideState);
    if (textured) revalidateBoundTexture();
    convertVertexShading(vertices, 3, glideState, selectedTextureAspect(), currentFogLookup(), screen);
    applyDrawFogState(screen, 3);
    // Mirroring y reversed the winding; culling must see the application's.
    if (glideState.originLocation == GR_ORIGIN_LOWER_LEFT) std::swap(screen[1], screen[2]);
    setScreenVertexFormat(textured);
    if (glideState.chromaKeyMode == GR_CHROMAKEY_ENABLE && textured)
        emulateChromaKey();
    else
        undoChromaKey();
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, screen, sizeof(ScreenVertex));
    invalidateReadback();
}
