// The overlay is point sampled: output pixel i along an axis shows the texel
// under its centre, (i + 1/2) * G / O texels in (G texels over O pixels).
// Each Glide pixel must own the output pixels whose centres fall in its
// block, a centre exactly on an edge going to the block below or to the
// right; an interpolated coordinate that lands exactly on an edge is left to
// the device's rounding, so the coordinates carry a small offset.
//
// In units of 1 / (2 O) of a texel, centre i lies (2i + 1) G mod 2O past the
// edge below it, and over all i these take every value congruent to G
// modulo 2c (c = gcd(G, O)). When G / c is odd they are the odd multiples of
// c: no centre on an edge and every one at least c units from both, so no
// offset is best. When G / c is even they are the multiples of 2c, some on
// an edge: half a step, c units, moves those into the block below or to the
// right and leaves every centre c units from both edges. A single offset for
// all sizes cannot do as well: 400x300 shown at 1280x1024 puts centres a
// 512th of a texel below an edge, 1280x1024 shown at 1680x1050 a 525th, and
// the second also has centres on edges.
//
// Either way every sampled coordinate lies c / (2O) of a texel or more from
// an edge, and the device's interpolated coordinate must be closer than
// that to the exact one. For the Glide sizes the open offers at the output
// sizes of the settings that is a 1050th of a texel at worst (1024 rows
// shown over 1050), and a 128th or more on 168 of the 180 axes.
#include "lfb_overlay_quad.h"

static FxU32 greatestCommonDivisor(FxU32 a, FxU32 b)
{
    while (b != 0) {
        FxU32 rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

double lfbTexelNudge(FxU32 glideSize, FxU32 outputSize)
{
    if (glideSize == 0 || outputSize == 0) return 0.0;
    FxU32 common = greatestCommonDivisor(glideSize, outputSize);
    return (glideSize / common) % 2 == 0 ? common / (2.0 * outputSize) : 0.0;
}

// The first output pixel along an axis whose centre lies in `texel` or
// beyond: (2i + 1) G >= 2 O texel.
static FxU32 firstPixelOf(FxU32 texel, FxU32 glideSize, FxU32 outputSize)
{
    int64_t beyond = 2 * (int64_t)outputSize * texel - glideSize;
    if (beyond <= 0) return 0;
    return (FxU32)((beyond + 2 * (int64_t)glideSize - 1) / (2 * (int64_t)glideSize));
}

// The texture coordinate, 0 to 1 over the texture, at pixel-edge position
// `at` (0 at the output's first edge), from the exact ratio: the rounding
// of the float scale, carried over 1600 texels, would take a tenth of the
// narrowest margin.
static float coordinateAt(FxU32 at, FxU32 glideSize, FxU32 outputSize, double nudge)
{
    return (float)(((double)at * glideSize / outputSize + nudge) / glideSize);
}

// The quad's top and bottom lie between output rows, not on the band's
// texel edges: the rasterizer snaps vertices to a grid (a 256th of a pixel
// on Mesa's), and at 1280x1024 shown over 1050 rows some centres lie a
// 512th of a pixel above a texel edge, so a band ending there loses its
// last output row when the snap moves the edge onto the centre. Half a
// pixel from every centre, the edges cover exactly the output rows the
// band's texels own, snapped or not.
LfbOverlayQuad lfbOverlayQuad(FxU32 glideWidth, FxU32 glideHeight, FxU32 outputWidth, FxU32 outputHeight,
                              LfbRows rows)
{
    double nudgeX = lfbTexelNudge(glideWidth, outputWidth), nudgeY = lfbTexelNudge(glideHeight, outputHeight);
    FxU32 top = firstPixelOf(rows.first, glideHeight, outputHeight);
    FxU32 bottom = firstPixelOf(rows.end, glideHeight, outputHeight);
    LfbOverlayQuad quad;
    quad.left = -0.5f;
    quad.right = (float)outputWidth - 0.5f;
    quad.top = (float)top - 0.5f;
    quad.bottom = (float)bottom - 0.5f;
    quad.u0 = coordinateAt(0, glideWidth, outputWidth, nudgeX);
    quad.u1 = coordinateAt(outputWidth, glideWidth, outputWidth, nudgeX);
    quad.v0 = coordinateAt(top, glideHeight, outputHeight, nudgeY);
    quad.v1 = coordinateAt(bottom, glideHeight, outputHeight, nudgeY);
    return quad;
}
