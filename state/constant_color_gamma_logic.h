// Constant colour conversion and the gamma ramp. Portable: no platform call.
#ifndef GLIDE2X_CONSTANT_COLOR_GAMMA_LOGIC_H
#define GLIDE2X_CONSTANT_COLOR_GAMMA_LOGIC_H

#include "glide.h"

// A colour component of grConstantColorValue4: truncated toward zero, low 8
// bits kept (256 gives 0). Values beyond the 32-bit integer range count as
// its bounds, NaN as 0.
FxU8 colorComponentByte(float value);

// Four bytes packed in the application's colour format (the inverse of
// unpackGrColor).
GrColor_t packGrColor(FxU8 a, FxU8 r, FxU8 g, FxU8 b, FxI32 colorFormat);

// The gamma in force: the settings gamma plus the application's minus one,
// the settings gamma alone when that is negative or not a number, at most 20.
float combinedGamma(float gammaSetting, float gamma);

enum { GAMMA_RAMP_SIZE = 256 };

// Entry i = (i/255)^(1/v) x 65535, kept within 0..65535 for every v.
void buildGammaRamp(float v, FxU16 ramp[GAMMA_RAMP_SIZE]);

#endif
