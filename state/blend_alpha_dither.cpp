// Blend factors, alpha test and dithering.
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "call_log.h"
#include "blend_alpha_tables.h"

// The Glide arguments are recorded even when there is no device to send to, and they are recorded
// as passed, not as the D3DBLEND values the device gets.
extern "C" void FX_CALL grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_sf, GrAlphaBlendFnc_t rgb_df,
                                             GrAlphaBlendFnc_t alpha_sf, GrAlphaBlendFnc_t alpha_df)
{
    logApiCall("grAlphaBlendFunction()");
    // Worked out ahead of the device check because glideState keeps the result too. A set that
    // differs from one, zero, one, zero in an alpha factor alone still counts as enabled.
    FxBool enabled = blendingEnabled(rgb_sf, rgb_df, alpha_sf, alpha_df);
    if (display.d3dDevice) {
        BlendFactors f = blendFactorsToD3d(rgb_sf, rgb_df, alpha_sf, alpha_df);
        sendDeviceRenderState(D3DRS_ALPHABLENDENABLE, enabled);
        // The factors go out with blending off as well.
        sendDeviceRenderState(D3DRS_SRCBLEND, f.rgbSource);
        sendDeviceRenderState(D3DRS_DESTBLEND, f.rgbDestination);
        sendDeviceRenderState(D3DRS_SRCBLENDALPHA, f.alphaSource);
        sendDeviceRenderState(D3DRS_DESTBLENDALPHA, f.alphaDestination);
    }
    glideState.alphaBlendEnabled = enabled;
    glideState.blendRgbSource = rgb_sf;
    glideState.blendRgbDestination = rgb_df;
    glideState.blendAlphaSource = alpha_sf;
    glideState.blendAlphaDestination = alpha_df;
}

extern "C" void FX_CALL grAlphaTestFunction(GrCmpFnc_t function)
{
    logApiCall("grAlphaTestFunction()");
    // Without a device nothing is recorded either, so alphaTestFunction keeps its earlier value;
    // the other setters here record regardless.
    if (!display.d3dDevice) return;
    AlphaTest test = alphaTestToD3d(function);
    sendDeviceRenderState(D3DRS_ALPHATESTENABLE, test.enable);
    sendDeviceRenderState(D3DRS_ALPHAFUNC, test.function);
    glideState.alphaTestFunction = function;
}

extern "C" void FX_CALL grAlphaTestReferenceValue(GrAlpha_t value)
{
    logApiCall("grAlphaTestReferenceValue()");
    // Only the low eight bits count: 0x1FF becomes 0xFF.
    FxU8 reference = (FxU8)(value & 0xFF);
    // Drawing puts the stored reference back through here after every keyed
    // triangle, point and line; the record skips the unchanged ones.
    if (display.d3dDevice) setDeviceRenderState(D3DRS_ALPHAREF, reference);
    glideState.alphaTestReference = reference;
}

extern "C" void FX_CALL grDitherMode(GrDitherMode_t mode)
{
    logApiCall("grDitherMode()");
    // 2x2 and 4x4 both become 1 on the device, so only glideState still tells them apart.
    if (display.d3dDevice) sendDeviceRenderState(D3DRS_DITHERENABLE, ditherEnableToD3d(mode));
    glideState.ditherMode = mode;
}
