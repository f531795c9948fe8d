// Translation of culling, depth compare and the clip window.
#include <math.h>
#include "depth_cull_clip_tables.h"
#include "d3d_values.h"

namespace {

struct CullRow { GrCullMode_t glide; FxU32 d3d; };

// Glide's negative and positive signed areas correspond to Direct3D's
// counter-clockwise and clockwise windings on screen.
const CullRow CULL_MODES[] = {
    {GR_CULL_DISABLE, d3d::CULL_NONE},
    {GR_CULL_NEGATIVE, d3d::CULL_CCW},
    {GR_CULL_POSITIVE, d3d::CULL_CW},
};

// Indexed by GrCmpFnc_t.
const FxU32 DEPTH_FUNCTIONS[] = {
    d3d::CMP_NEVER,     // GR_CMP_NEVER
    d3d::CMP_LESS,      // GR_CMP_LESS
    d3d::CMP_EQUAL,     // GR_CMP_EQUAL
    d3d::CMP_LESSEQUAL, // GR_CMP_LEQUAL
    d3d::CMP_GREATER,   // GR_CMP_GREATER
    d3d::CMP_NOTEQUAL,  // GR_CMP_NOTEQUAL
    d3d::CMP_GREATEREQUAL, // GR_CMP_GEQUAL
    d3d::CMP_ALWAYS,    // GR_CMP_ALWAYS
};

// Truncates toward zero and keeps the result in lo..hi; NaN counts as lo.
double truncClamped(double value, double lo, double hi)
{
    if (!(value > lo)) return lo;
    if (value > hi) return hi;
    return trunc(value);
}

// One axis of the window: start and extent as the unclamped formulas give
// them, then cut to the target. An inverted window has no extent.
void placeSpan(double start, double extent, FxU32 limit, FxU32 *outStart, FxU32 *outExtent)
{
    double end = start + extent;
    double first = truncClamped(start, 0.0, limit);
    double last = truncClamped(end, first, limit);
    *outStart = (FxU32)first;
    *outExtent = (FxU32)(last - first);
}

} // namespace

FxU32 cullModeToD3d(GrCullMode_t mode)
{
    for (const CullRow &row : CULL_MODES)
        if (row.glide == mode) return row.d3d;
    return d3d::CULL_NONE;
}

FxU32 depthFunctionToD3d(GrCmpFnc_t function)
{
    if ((FxU32)function < sizeof(DEPTH_FUNCTIONS) / sizeof(DEPTH_FUNCTIONS[0]))
        return DEPTH_FUNCTIONS[function];
    return d3d::CMP_NEVER;
}

FxI16 storedDepthBias(FxI16 level)
{
    return level == -37 ? (FxI16)-250 : level;
}

ClipViewport clipWindowViewport(FxU32 minx, FxU32 miny, FxU32 maxx, FxU32 maxy,
                                FxI32 originLocation, float scaleX, float scaleY,
                                FxU32 outputWidth, FxU32 outputHeight)
{
    double s = scaleX, t = scaleY;
    // Start and extent are truncated separately, as the window always has
    // been placed; only the cut to the target is new.
    double x = trunc(minx * s);
    double width = maxx >= minx ? trunc((double)(maxx - minx) * s) : 0.0;
    double height = maxy >= miny ? trunc((double)(maxy - miny) * t) : 0.0;
    // The lower-left placement goes through the output height over the float
    // scale, not the Glide height, which can put it one row higher.
    double y = originLocation == GR_ORIGIN_UPPER_LEFT ? trunc(miny * t)
                                                      : trunc(((double)outputHeight / t - maxy) * t);
    ClipViewport v;
    placeSpan(x, width, outputWidth, &v.x, &v.width);
    placeSpan(y, height, outputHeight, &v.y, &v.height);
    return v;
}
