// The texture combine unit. The one texture is sampled unaltered on stage 0,
// whose operations belong to the colour and alpha combine units: only the
// invert flags act, on the texture arguments those units have set.
#include "call_log.h"
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "texture_combine_tables.h"

namespace {

// Both arguments are read before either changes; ARG1 goes out first.
void flipTextureArguments(IDirect3DDevice9 *device, D3DTEXTURESTAGESTATETYPE first,
                          D3DTEXTURESTAGESTATETYPE second, FxBool invert)
{
    // A failed read leaves the value of a source that is never flipped.
    DWORD a = D3DTA_DIFFUSE, b = D3DTA_DIFFUSE;
    device->GetTextureStageState(0, first, &a);
    device->GetTextureStageState(0, second, &b);
    DWORD newA = textureArgumentForInvert(a, invert), newB = textureArgumentForInvert(b, invert);
    if (newA != a) sendDeviceStageState(0, first, newA);
    if (newB != b) sendDeviceStageState(0, second, newB);
}

} // namespace

extern "C" void FX_CALL grTexCombine(GrChipID_t tmu, GrCombineFunction_t rgb_function, GrCombineFactor_t rgb_factor,
                                     GrCombineFunction_t alpha_function, GrCombineFactor_t alpha_factor,
                                     FxBool rgb_invert, FxBool alpha_invert)
{
    logApiCall("grTexCombine()");
    // Only unit 0 exists; a negative unit counts as it.
    if (tmu > 0) return;
    if (IDirect3DDevice9 *device = display.d3dDevice) {
        flipTextureArguments(device, D3DTSS_COLORARG1, D3DTSS_COLORARG2, rgb_invert);
        flipTextureArguments(device, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, alpha_invert);
    }
    glideState.texCombineRgbFunction = rgb_function;
    glideState.texCombineRgbFactor = rgb_factor;
    glideState.texCombineAlphaFunction = alpha_function;
    glideState.texCombineAlphaFactor = alpha_factor;
    glideState.texCombineRgbInvert = rgb_invert;
    glideState.texCombineAlphaInvert = alpha_invert;
}

extern "C" void FX_CALL grTexCombineFunction(GrChipID_t tmu, GrTextureCombineFnc_t function)
{
    logApiCall("grTexCombineFunction()");
    TexCombineArguments a;
    // Whatever unit is named, unit 0 is the one there is.
    if (texCombineFunctionArguments(function, &a))
        grTexCombine(GR_TMU0, a.rgbFunction, a.rgbFactor, a.alphaFunction, a.alphaFactor, a.rgbInvert,
                     a.alphaInvert);
}

extern "C" void FX_CALL guTexCombineFunction(GrChipID_t tmu, GrTextureCombineFnc_t function)
{
    logApiCall("guTexCombineFunction()");
    grTexCombineFunction(GR_TMU0, function);
}
