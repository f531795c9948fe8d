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
// shown over 1050), a 128th or more for all but a few.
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

// The texture coordinate, 0 to 1 over the texture, at pixel-edge position
// `at` (0 at the output's first edge), from the exact ratio: the rounding
// of the float scale, carried over 1600 texels, would take a tenth of the
// narrowest margin.
static float coordinateAt(double at, FxU32 glideSize, FxU32 outputSize, double nudge)
{
    return (float)((at * glideSize / outputSize + nudge) / glideSize);
}

LfbOverlayQuad lfbOverlayQuad(FxU32 glideWidth, FxU32 glideHeight, FxU32 outputWidth, FxU32 outputHeight,
                              LfbRows rows)
{
    double nudgeX = lfbTexelNudge(glideWidth, outputWidth), nudgeY = lfbTexelNudge(glideHeight, outputHeight);
    // Rounded once to the positions the device is handed; the coordinates
    // are worked out from those, so the rounding moves no centre relative
    // to its coordinate.
    float top = (float)((double)rows.first * outputHeight / glideHeight);
    float bottom = (float)((double)rows.end * outputHeight / glideHeight);
    LfbOverlayQuad quad;
    quad.left = -0.5f;
    quad.right = (float)outputWidth - 0.5f;
    quad.top = top - 0.5f;
    quad.bottom = bottom - 0.5f;
    quad.u0 = coordinateAt(0.0, glideWidth, outputWidth, nudgeX);
    quad.u1 = coordinateAt(outputWidth, glideWidth, outputWidth, nudgeX);
    quad.v0 = coordinateAt(top, glideHeight, outputHeight, nudgeY);
    quad.v1 = coordinateAt(bottom, glideHeight, outputHeight, nudgeY);
    return quad;
}
