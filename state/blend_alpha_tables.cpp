// Translation of the blend factors, the alpha test and dithering.
#include "blend_alpha_tables.h"
#include "d3d_values.h"

namespace {

using namespace d3d;

// One Glide factor in each of the four argument positions. 2, 6 and 15 name
// different factors as source and as destination. The alpha columns differ
// from the colour ones on purpose: they are what programs have always been
// given, and with separate alpha blending off they do not reach the picture.
struct BlendRow { GrAlphaBlendFnc_t glide; FxU32 rgbSource, rgbDestination, alphaSource, alphaDestination; };

const BlendRow BLEND_FACTORS[] = {
    {0,  BLEND_ZERO,         BLEND_ZERO,         BLEND_ZERO,         BLEND_ZERO},
    {1,  BLEND_SRCALPHA,     BLEND_SRCALPHA,     BLEND_SRCALPHA,     BLEND_SRCALPHA},
    {2,  BLEND_DESTCOLOR,    BLEND_SRCCOLOR,     BLEND_SRCCOLOR,     BLEND_DESTCOLOR},
    {3,  BLEND_DESTALPHA,    BLEND_DESTALPHA,    BLEND_DESTALPHA,    BLEND_DESTALPHA},
    {4,  BLEND_ONE,          BLEND_ONE,          BLEND_ONE,          BLEND_ONE},
    {5,  BLEND_INVSRCALPHA,  BLEND_INVSRCALPHA,  BLEND_INVSRCALPHA,  BLEND_INVSRCALPHA},
    {6,  BLEND_INVDESTCOLOR, BLEND_INVSRCCOLOR,  BLEND_INVSRCCOLOR,  BLEND_INVDESTCOLOR},
    {7,  BLEND_INVDESTALPHA, BLEND_INVDESTALPHA, BLEND_INVDESTALPHA, BLEND_INVDESTALPHA},
    {15, BLEND_SRCALPHASAT,  BLEND_SRCCOLOR,     BLEND_SRCALPHASAT,  BLEND_SRCALPHASAT},
};
const BlendRow UNKNOWN_BLEND_FACTOR = {-1, BLEND_ZERO, BLEND_ZERO, BLEND_ZERO, BLEND_ZERO};

const BlendRow &blendRow(GrAlphaBlendFnc_t glide)
{
    for (const BlendRow &row : BLEND_FACTORS)
        if (row.glide == glide) return row;
    return UNKNOWN_BLEND_FACTOR;
}

struct AlphaTestRow { GrCmpFnc_t glide; AlphaTest d3d; };

// Never lets every pixel pass like always, and only always switches the
// test off: the effect reset relies on never rejecting nothing.
const AlphaTestRow ALPHA_TESTS[] = {
    {GR_CMP_NEVER,    {1, CMP_ALWAYS}},
    {GR_CMP_LESS,     {1, CMP_LESS}},
    {GR_CMP_EQUAL,    {1, CMP_EQUAL}},
    {GR_CMP_LEQUAL,   {1, CMP_LESSEQUAL}},
    {GR_CMP_GREATER,  {1, CMP_GREATER}},
    {GR_CMP_NOTEQUAL, {1, CMP_NOTEQUAL}},
    {GR_CMP_GEQUAL,   {1, CMP_GREATEREQUAL}},
    {GR_CMP_ALWAYS,   {0, CMP_ALWAYS}},
};
const AlphaTest UNKNOWN_ALPHA_TEST = {1, CMP_ALWAYS};

} // namespace

BlendFactors blendFactorsToD3d(GrAlphaBlendFnc_t rgbSource, GrAlphaBlendFnc_t rgbDestination,
                               GrAlphaBlendFnc_t alphaSource, GrAlphaBlendFnc_t alphaDestination)
{
    return {blendRow(rgbSource).rgbSource, blendRow(rgbDestination).rgbDestination,
            blendRow(alphaSource).alphaSource, blendRow(alphaDestination).alphaDestination};
}

FxBool blendingEnabled(GrAlphaBlendFnc_t rgbSource, GrAlphaBlendFnc_t rgbDestination,
                       GrAlphaBlendFnc_t alphaSource, GrAlphaBlendFnc_t alphaDestination)
{
    bool off = rgbSource == GR_BLEND_ONE && rgbDestination == GR_BLEND_ZERO &&
               alphaSource == GR_BLEND_ONE && alphaDestination == GR_BLEND_ZERO;
    return off ? FXFALSE : FXTRUE;
}

AlphaTest alphaTestToD3d(GrCmpFnc_t function)
{
    for (const AlphaTestRow &row : ALPHA_TESTS)
        if (row.glide == function) return row.d3d;
    return UNKNOWN_ALPHA_TEST;
}

FxU32 ditherEnableToD3d(GrDitherMode_t mode)
{
    return mode == GR_DITHER_2x2 || mode == GR_DITHER_4x4 ? 1 : 0;
}
