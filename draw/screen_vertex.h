// Glide vertices become pre-transformed Direct3D vertices in output pixels.
// Pure arithmetic over plain inputs: no device, no Windows header.
#ifndef GLIDE2X_SCREEN_VERTEX_H
#define GLIDE2X_SCREEN_VERTEX_H

#include <stddef.h>
#include "glide.h"
#include "glide_state.h"

// The vertex layout handed to DrawPrimitiveUP; fog rides in specular alpha.
struct ScreenVertex {
    float x, y, z, rhw;
    FxU32 diffuse;
    FxU32 specular;
    float u, v;
};

static_assert(sizeof(ScreenVertex) == 32, "the device reads 32-byte vertices");
static_assert(offsetof(ScreenVertex, diffuse) == 16, "layout");
static_assert(offsetof(ScreenVertex, u) == 24, "layout");

// XYZRHW | DIFFUSE | SPECULAR, with TEX1 when a texture is sampled.
enum : FxU32 { SCREEN_VERTEX_FVF = 0xC4, SCREEN_VERTEX_FVF_TEXTURED = 0x1C4 };

// Stands for "no texture record": the aspect table's any-other row.
enum { NO_TEXTURE_ASPECT = -1 };

// Where Glide pixels land on the output.
struct ScreenMapping {
    float scaleX, scaleY;
    FxU32 glideHeight;
};

// The fog lookup built at open, FOG_LOOKUP_ENTRIES entries each.
struct FogLookupTables {
    const FxI32 *indexTable;
    const float *fractionTable;
};

// Float to int towards zero, defined for every input: NaN gives 0, values
// outside the int range give its nearer bound.
FxI32 truncateSaturated(float value);

// The combine state samples the texture: the vertex carries u, v, and its rhw
// is the vertex's one-over-w.
bool textureUsed(const GlideState &state);

// Direct3D depth of one vertex for a Glide depth-buffer mode.
float screenDepth(float ooz, float oow, FxI32 depthBufferMode, FxI16 depthBias);

// Position, depth and rhw of a primitive of `count` (1 to 3) vertices.
void convertVertexPositions(const GrVertex *const vertices[], int count, const GlideState &state,
                            const ScreenMapping &mapping, ScreenVertex out[]);

// Texture coordinates, colour and fog of the same vertices; the texture
// aspect is that of the selected texture's record, or NO_TEXTURE_ASPECT.
void convertVertexShading(const GrVertex *const vertices[], int count, const GlideState &state,
                          FxI32 textureAspect, const FogLookupTables &fog, ScreenVertex out[]);

// Copies of a point or line along one axis at an output scale: one per whole
// output pixel of a Glide pixel, and never none.
int outputCopies(float scale);

#endif
