// The drawing hint, the chroma-key state and the reset of all effects. The
// device has no chroma-key state: texture conversion, drawing and the
// frame-buffer merge read these fields.
#include "call_log.h"
#include "color_format.h"
#include "display.h"
#include "glide_state.h"
#include "hints_logic.h"
#include "texture_state.h"

extern "C" void FX_CALL grHints(GrHint_t type, FxU32 hintMask)
{
    logApiCall("grHints()");
    glideState.stwHint = stwHintFor(type, hintMask);
}

extern "C" void FX_CALL grChromakeyValue(GrColor_t value)
{
    logApiCall("grChromakeyValue()");
    UnpackedColor c = unpackGrColor(value, display.colorFormat);
    glideState.chromaKeyValue = value;
    // Textures converted with the old key are checked again at the next triangle.
    textureTablesDirty = 1;
    glideState.chromaKeyRgb[0] = c.r;
    glideState.chromaKeyRgb[1] = c.g;
    glideState.chromaKeyRgb[2] = c.b;
}

extern "C" void FX_CALL grChromakeyMode(GrChromakeyMode_t mode)
{
    logApiCall("grChromakeyMode()");
    textureTablesDirty = 1;
    glideState.chromaKeyMode = mode;
}

extern "C" void FX_CALL grDisableAllEffects(void)
{
    logApiCall("grDisableAllEffects()");
    // One, zero for both switches blending off; the never function leaves
    // the device's alpha test passing every pixel.
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    grAlphaTestFunction(GR_CMP_NEVER);
    grChromakeyMode(GR_CHROMAKEY_DISABLE);
    grFogMode(GR_FOG_DISABLE);
    grDepthBufferMode(GR_DEPTHBUFFER_DISABLE);
}
