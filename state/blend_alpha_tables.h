// Blend factors, alpha test and dithering as the device takes them.
// Portable: no platform call.
#ifndef GLIDE2X_BLEND_ALPHA_TABLES_H
#define GLIDE2X_BLEND_ALPHA_TABLES_H

#include "glide.h"

// The four D3DBLEND values of one grAlphaBlendFunction call.
struct BlendFactors { FxU32 rgbSource, rgbDestination, alphaSource, alphaDestination; };

BlendFactors blendFactorsToD3d(GrAlphaBlendFnc_t rgbSource, GrAlphaBlendFnc_t rgbDestination,
                               GrAlphaBlendFnc_t alphaSource, GrAlphaBlendFnc_t alphaDestination);

// Blending is off only for one, zero, one, zero.
FxBool blendingEnabled(GrAlphaBlendFnc_t rgbSource, GrAlphaBlendFnc_t rgbDestination,
                       GrAlphaBlendFnc_t alphaSource, GrAlphaBlendFnc_t alphaDestination);

struct AlphaTest { FxU32 enable, function; };

// D3DRS_ALPHATESTENABLE and D3DRS_ALPHAFUNC for a Glide compare function.
AlphaTest alphaTestToD3d(GrCmpFnc_t function);

// D3DRS_DITHERENABLE for a Glide dither mode.
FxU32 ditherEnableToD3d(GrDitherMode_t mode);

#endif
