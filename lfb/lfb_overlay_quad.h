// Where the overlay quad of a merge lies on the output, and the texture
// coordinates its corners carry. No platform call: built natively.
#ifndef GLIDE2X_LFB_OVERLAY_QUAD_H
#define GLIDE2X_LFB_OVERLAY_QUAD_H

#include "lfb_convert.h"

// Corners in the device's pixel coordinates (pixel centres on whole
// numbers); u and v run from the left and top corners to the right and
// bottom ones.
struct LfbOverlayQuad {
    float left, top, right, bottom;
    float u0, v0, u1, v1;
};

// The offset in texels added to every texture coordinate along an axis of
// glideSize texels drawn over outputSize pixels (both above 0).
double lfbTexelNudge(FxU32 glideSize, FxU32 outputSize);

// The quad that draws the staging rows [first, end) over the whole width:
// it covers the output rows whose centres lie in those texel rows, and no
// other.
LfbOverlayQuad lfbOverlayQuad(FxU32 glideWidth, FxU32 glideHeight, FxU32 outputWidth, FxU32 outputHeight,
                              LfbRows rows);

#endif
