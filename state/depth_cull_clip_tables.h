// Culling, depth compare, depth bias and clip window as the device takes them.
// Portable: no platform call.
#ifndef GLIDE2X_DEPTH_CULL_CLIP_TABLES_H
#define GLIDE2X_DEPTH_CULL_CLIP_TABLES_H

#include "glide.h"

// D3DRS_CULLMODE for a Glide cull mode; unknown modes cull nothing.
FxU32 cullModeToD3d(GrCullMode_t mode);

// D3DRS_ZFUNC for a Glide compare function; unknown functions never pass.
FxU32 depthFunctionToD3d(GrCmpFnc_t function);

// The level kept for drawing: -37 is stored as -250.
FxI16 storedDepthBias(FxI16 level);

struct ClipViewport { FxU32 x, y, width, height; };

// The viewport of a clip window, in output pixels, always inside the
// outputWidth x outputHeight render target (an empty window gives an empty
// viewport). Origin 0 measures y from the top, any other from the bottom.
ClipViewport clipWindowViewport(FxU32 minx, FxU32 miny, FxU32 maxx, FxU32 maxy,
                                FxI32 originLocation, float scaleX, float scaleY,
                                FxU32 outputWidth, FxU32 outputHeight);

#endif
