// Conversion of Glide vertices into screen vertices.
//
// Every step is 32-bit float arithmetic in a fixed order (the DLL is built
// with SSE arithmetic, so results match the native build bit for bit).

#include <math.h>
#include <stdint.h>
#include "screen_vertex.h"
#include "fog_lookup.h"

namespace {

// Glide programs may add 3 * 2^18 to x and y so the float's fraction bits
// hold fixed-point pixels; the last sixteenth below it still counts as biased.
const float SNAP_THRESHOLD = 786431.9375f;
const float SNAP_BIAS = 786432.0f;
const float HALF_PIXEL = 0.5f;

const float Z_DEPTH_SCALE = 1.5259022e-05f;        // 65537 * 2^-32, nearest to 1/65535
const float W_DEPTH_FACTOR = 1.0000152587890625f;  // 65537 / 65536
const float W_DEPTH_SCALE = 0.60240966f;           // nearest to 1 / 1.66
const float W_DEPTH_BIAS_SCALE = 1.8310828e-05f;
const float W_FIXED_DEPTH_OOW = 65536.0f;
const float W_FIXED_DEPTH = 0.999984f;

const float TEXEL_COORDINATE_SCALE = 0.00390625f;  // Glide s and t run to 256
const float FOG_INDEX_SCALE = 10.0f;               // the fog lookup steps w by 0.1

// s and t scales by GrAspectRatio_t: the longer side runs to 256.
const struct { float s, t; } ASPECT_SCALES[] = {
    {1, 8},  // 0: 8x1
    {1, 4},  // 1: 4x1
    {1, 2},  // 2: 2x1
    {1, 1},  // 3: 1x1
    {2, 1},  // 4: 1x2
    {4, 1},  // 5: 1x4
    {8, 1},  // 6: 1x8
};
const int ASPECT_COUNT = sizeof(ASPECT_SCALES) / sizeof(ASPECT_SCALES[0]);

bool isNumber(float value)
{
    return value == value;
}

float finiteOr(float value, float fallback)
{
    return isfinite(value) ? value : fallback;
}

FxI32 clampInt(FxI32 value, FxI32 low, FxI32 high)
{
    return value < low ? low : value > high ? high : value;
}

// The same as clamping the saturated truncation to 0..255, without its
// branches: NaN and everything up to 0 give 0, 255 and above give 255.
FxU32 colorByte(float component)
{
    if (!(component > 0.0f)) return 0;
    if (component >= 255.0f) return 255;
    return (FxU32)(FxI32)component;
}

FxU32 fogFactor(const GrVertex &v, const GlideState &state, const FogLookupTables &fog)
{
    if (state.fogMode & GR_FOG_WITH_TABLE) {
        // A w past the table's end (or one-over-w of 0, negative or NaN)
        // takes the nearest entry instead of indexing outside the lookup.
        FxI32 k = FOG_LOOKUP_FIRST;
        if (v.oow != 0.0f && isNumber(v.oow)) k = truncateSaturated((1.0f / v.oow) * FOG_INDEX_SCALE);
        k = clampInt(k, FOG_LOOKUP_FIRST, FOG_LOOKUP_LAST);
        FxI32 i = clampInt(fog.indexTable[k], 0, GR_FOG_TABLE_SIZE - 1);
        FxI32 j = i < GR_FOG_TABLE_SIZE - 1 ? i + 1 : i;
        FxI32 below = state.fogTable[i];
        FxI32 step = (FxI32)state.fogTable[j] - below;
        FxI32 t = clampInt(below + truncateSaturated((float)step * fog.fractionTable[k]), 0, 255);
        return (FxU32)(255 - t);
    }
    if (state.fogMode & GR_FOG_WITH_ITERATED_ALPHA) {
        // Only the low byte counts, as the hardware's 8-bit alpha would wrap.
        return (255u - (FxU32)truncateSaturated(v.a)) & 0xFFu;
    }
    return 0;
}

} // namespace

FxI32 truncateSaturated(float value)
{
    if (!isNumber(value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return (FxI32)value;
}

// The combine rows read the texture through its colour (the "other"
// source), through its alpha (as a factor, an argument or the blend of
// BLENDTEXTUREALPHA) or through the LOD-fraction rows, which take it as an
// argument. Whatever reads it needs its coordinates, and their perspective:
// an unblended texture alpha still decides the alpha test.
bool textureUsed(const GlideState &s)
{
    return s.textureActive == 1 &&
           (s.colorCombineOther == GR_COMBINE_OTHER_TEXTURE ||
            s.colorCombineFactor == GR_COMBINE_FACTOR_TEXTURE_ALPHA ||
            s.colorCombineFactor == GR_COMBINE_FACTOR_LOD_FRACTION ||
            s.alphaCombineOther == GR_COMBINE_OTHER_TEXTURE ||
            s.alphaCombineFactor == GR_COMBINE_FACTOR_TEXTURE_ALPHA ||
            s.alphaCombineFactor == GR_COMBINE_FACTOR_LOD_FRACTION);
}

namespace {

// Kept in line in the vertex loop: as a call, its float result takes a trip
// through the x87 stack on this 32-bit target, once for every vertex.
inline __attribute__((always_inline)) float depthOf(float ooz, float oow, FxI32 depthBufferMode, FxI16 depthBias)
{
    float bias = (float)depthBias;
    if (depthBufferMode == GR_DEPTHBUFFER_DISABLE) return 0.0f;
    if (depthBufferMode == GR_DEPTHBUFFER_ZBUFFER || depthBufferMode == GR_DEPTHBUFFER_ZBUFFER_COMPARE_TO_BIAS) {
        // Out of range above goes to the near plane, below to the far one.
        float z = (bias + ooz) * Z_DEPTH_SCALE;
        if (z > 1.0f) z = 0.0f;
        if (z < 0.0f || !isNumber(z)) z = 1.0f;
        if (!isfinite(ooz)) z = 0.0f;
        return z;
    }
    float z = ((1.0f - oow) * W_DEPTH_FACTOR) * W_DEPTH_SCALE + (bias * oow) * W_DEPTH_BIAS_SCALE;
    if (oow == W_FIXED_DEPTH_OOW) z = W_FIXED_DEPTH;
    if (z > 1.0f) z = 1.0f;
    if (z < 0.0f || !isNumber(z)) z = 0.0f;
    if (!isfinite(oow)) z = 0.0f;
    return z;
}

} // namespace

float screenDepth(float ooz, float oow, FxI32 depthBufferMode, FxI16 depthBias)
{
    return depthOf(ooz, oow, depthBufferMode, depthBias);
}

void convertVertexPositions(const GrVertex *const vertices[], int count, const GlideState &state,
                            const ScreenMapping &mapping, ScreenVertex out[])
{
    bool biased = true;
    for (int n = 0; n < count; n++)
        biased = biased && vertices[n]->x >= SNAP_THRESHOLD && vertices[n]->y >= SNAP_THRESHOLD;
    bool perspective = textureUsed(state);

    for (int n = 0; n < count; n++) {
        const GrVertex &v = *vertices[n];
        ScreenVertex &o = out[n];
        float x = v.x, y = v.y;
        if (biased) {
            x -= SNAP_BIAS;
            y -= SNAP_BIAS;
        }
        if (state.originLocation == GR_ORIGIN_LOWER_LEFT) y = (float)mapping.glideHeight - y;
        o.x = x * mapping.scaleX - HALF_PIXEL;
        o.y = y * mapping.scaleY - HALF_PIXEL;
        o.z = depthOf(v.ooz, v.oow, state.depthBufferMode, state.depthBiasLevel);
        o.rhw = 1.0f;
        if (perspective) o.rhw = finiteOr(state.stwHint == 1 ? v.tmuvtx[0].oow : v.oow, 1.0f);
    }
}

void convertVertexShading(const GrVertex *const vertices[], int count, const GlideState &state,
                          FxI32 textureAspect, const FogLookupTables &fog, ScreenVertex out[])
{
    bool textured = textureUsed(state);
    float sScale = 1, tScale = 1;
    if (textureAspect >= 0 && textureAspect < ASPECT_COUNT) {
        sScale = ASPECT_SCALES[textureAspect].s;
        tScale = ASPECT_SCALES[textureAspect].t;
    }
    sScale *= TEXEL_COORDINATE_SCALE;
    tScale *= TEXEL_COORDINATE_SCALE;

    for (int n = 0; n < count; n++) {
        const GrVertex &v = *vertices[n];
        ScreenVertex &o = out[n];
        o.u = 0.0f;
        o.v = 0.0f;
        if (textured && o.rhw != 0.0f && isNumber(o.rhw)) {
            o.u = finiteOr((v.tmuvtx[0].sow / o.rhw) * sScale, 0.0f);
            o.v = finiteOr((v.tmuvtx[0].tow / o.rhw) * tScale, 0.0f);
        }
        o.diffuse = colorByte(v.a) << 24 | colorByte(v.r) << 16 | colorByte(v.g) << 8 | colorByte(v.b);
        o.specular = fogFactor(v, state, fog) << 24;
    }
}

int outputCopies(float scale)
{
    // An output smaller than the Glide screen still shows every point once.
    FxI32 copies = truncateSaturated(scale);
    return copies < 1 ? 1 : copies;
}
