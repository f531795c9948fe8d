// Gamma ramp, constant colour and colour mask.
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "call_log.h"
#include "color_format.h"
#include "constant_color_gamma_logic.h"

extern "C" void FX_CALL grGammaCorrectionValue(float value)
{
    logApiCall("grGammaCorrectionValue()");
    if (!display.d3dDevice) return;
    FxU16 entries[GAMMA_RAMP_SIZE];
    buildGammaRamp(combinedGamma(display.gammaSetting, value), entries);
    D3DGAMMARAMP ramp;
    for (int i = 0; i < GAMMA_RAMP_SIZE; i++) ramp.red[i] = ramp.green[i] = ramp.blue[i] = entries[i];
    display.d3dDevice->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
}

extern "C" void FX_CALL grConstantColorValue(GrColor_t value)
{
    logApiCall("grConstantColorValue()");
    if (display.d3dDevice) {
        UnpackedColor c = unpackGrColor(value, display.colorFormat);
        sendDeviceRenderState(D3DRS_TEXTUREFACTOR, packArgb(c.a, c.r, c.g, c.b));
    }
    glideState.constantColor = value;
}

extern "C" void FX_CALL grConstantColorValue4(float a, float r, float g, float b)
{
    logApiCall("grConstantColorValue4()");
    FxU8 ba = colorComponentByte(a), br = colorComponentByte(r), bg = colorComponentByte(g),
         bb = colorComponentByte(b);
    if (display.d3dDevice) sendDeviceRenderState(D3DRS_TEXTUREFACTOR, packArgb(ba, br, bg, bb));
    // In the application's byte order, so a replay through grConstantColorValue
    // gives the device the same factor.
    glideState.constantColor = packGrColor(ba, br, bg, bb, display.colorFormat);
}

extern "C" void FX_CALL grColorMask(FxBool rgb, FxBool alpha)
{
    logApiCall("grColorMask()");
    // Only the buffer clear honours the mask; drawing writes every channel.
    glideState.colorMaskRgb = rgb;
    glideState.colorMaskAlpha = alpha;
}
