// The Direct3D 9 numbers that the portable translation tables produce. They
// are spelled out here so the tables build without the platform headers;
// state/d3d_values_check.cpp holds each one against d3d9.h.
#ifndef GLIDE2X_D3D_VALUES_H
#define GLIDE2X_D3D_VALUES_H

#include "glide.h"

namespace d3d {

constexpr FxU32 CULL_NONE = 1,
                CULL_CW = 2,
                CULL_CCW = 3;

constexpr FxU32 CMP_NEVER = 1,
                CMP_LESS = 2,
                CMP_EQUAL = 3,
                CMP_LESSEQUAL = 4,
                CMP_GREATER = 5,
                CMP_NOTEQUAL = 6,
                CMP_GREATEREQUAL = 7,
                CMP_ALWAYS = 8;

constexpr FxU32 BLEND_ZERO = 1,
                BLEND_ONE = 2,
                BLEND_SRCCOLOR = 3,
                BLEND_INVSRCCOLOR = 4,
                BLEND_SRCALPHA = 5,
                BLEND_INVSRCALPHA = 6,
                BLEND_DESTALPHA = 7,
                BLEND_INVDESTALPHA = 8,
                BLEND_DESTCOLOR = 9,
                BLEND_INVDESTCOLOR = 10,
                BLEND_SRCALPHASAT = 11;

constexpr FxU32 TOP_SELECTARG1 = 2,
                TOP_MODULATE = 4,
                TOP_ADD = 7,
                TOP_SUBTRACT = 10,
                TOP_BLENDDIFFUSEALPHA = 12,
                TOP_BLENDTEXTUREALPHA = 13,
                TOP_MODULATECOLOR_ADDALPHA = 19,
                TOP_MULTIPLYADD = 25,
                TOP_LERP = 26;

constexpr FxU32 TA_SELECTMASK = 0x0F,
                TA_DIFFUSE = 0x00,
                TA_TEXTURE = 0x02,
                TA_TFACTOR = 0x03,
                TA_COMPLEMENT = 0x10,
                TA_ALPHAREPLICATE = 0x20;

} // namespace d3d

#endif
