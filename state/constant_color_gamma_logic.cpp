// Constant colour bytes and the gamma ramp.
#include <math.h>
#include "constant_color_gamma_logic.h"

namespace {

// x87 code may otherwise carry extra precision past a float conversion.
float roundToFloat(double value)
{
    volatile float rounded = (float)value;
    return rounded;
}

} // namespace

FxU8 colorComponentByte(float value)
{
    FxI32 whole;
    if (value != value) whole = 0;
    else if (value >= 2147483648.0f) whole = INT32_MAX;
    else if (value <= -2147483648.0f) whole = INT32_MIN;
    else whole = (FxI32)value;
    return (FxU8)(whole & 0xFF);
}

GrColor_t packGrColor(FxU8 a, FxU8 r, FxU8 g, FxU8 b, FxI32 colorFormat)
{
    FxU8 b3, b2, b1, b0;
    switch (colorFormat) {
    case GR_COLORFORMAT_ARGB: b3 = a; b2 = r; b1 = g; b0 = b; break;
    case GR_COLORFORMAT_ABGR: b3 = a; b2 = b; b1 = g; b0 = r; break;
    case GR_COLORFORMAT_BGRA: b3 = b; b2 = g; b1 = r; b0 = a; break;
    default: b3 = r; b2 = g; b1 = b; b0 = a; break;
    }
    return ((GrColor_t)b3 << 24) | ((GrColor_t)b2 << 16) | ((GrColor_t)b1 << 8) | b0;
}

float combinedGamma(float gammaSetting, float gamma)
{
    // The setting lies near 1, so its difference to 1 is exact and one
    // rounding of the sum gives the float result.
    float v = roundToFloat((double)gammaSetting - 1.0 + (double)gamma);
    if (!(v >= 0.0f)) v = gammaSetting;
    if (v > 20.0f) v = 20.0f;
    return v;
}

void buildGammaRamp(float v, FxU16 ramp[GAMMA_RAMP_SIZE])
{
    const float step = 0.003921569f; // 1/255 as a float
    double exponent = roundToFloat(1.0 / (double)v);
    for (int i = 0; i < GAMMA_RAMP_SIZE; i++) {
        double entry = pow((double)i * step, exponent) * 65535.0;
        // A gamma near 0 drives the top entries past 16 bits or to infinity.
        if (!(entry > 0.0)) ramp[i] = 0;
        else if (entry >= 65535.0) ramp[i] = 65535;
        else ramp[i] = (FxU16)entry;
    }
}
