#include "texture_memory_size.h"

namespace {

struct AspectDivisors { FxU32 width, height; };

// Indexed by GrAspectRatio_t, 8x1 to 1x8.
const AspectDivisors ASPECT_DIVISORS[] = {
    {1, 8}, {1, 4}, {1, 2}, {1, 1}, {2, 1}, {4, 1}, {8, 1},
};
const int ASPECT_COUNT = sizeof(ASPECT_DIVISORS) / sizeof(ASPECT_DIVISORS[0]);

// The level of size 1 << index: LOD 0 (256) is index 8, LOD 8 and every
// value outside 0 to 8 is index 0 (one texel).
int levelIndex(GrLOD_t lod)
{
    return lod >= GR_LOD_256 && lod < GR_LOD_1 ? 8 - lod : 0;
}

bool levelSkipped(int index, FxU32 evenOdd)
{
    // The index has the parity of its LOD.
    bool odd = index & 1;
    return (odd && evenOdd == GR_MIPMAPLEVELMASK_EVEN) || (!odd && evenOdd == GR_MIPMAPLEVELMASK_ODD);
}

} // namespace

FxU32 textureMemoryRequired(FxU32 evenOdd, GrLOD_t smallLod, GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                            GrTextureFormat_t format)
{
    const AspectDivisors &divisors =
        aspectRatio >= 0 && aspectRatio < ASPECT_COUNT ? ASPECT_DIVISORS[aspectRatio] : ASPECT_DIVISORS[GR_ASPECT_1x1];
    const FxU32 bytesPerTexel = format >= GR_TEXFMT_ARGB_8332 ? 2 : 1;
    FxU32 sum = 0;
    for (int index = levelIndex(smallLod); index <= levelIndex(largeLod); index++) {
        if (levelSkipped(index, evenOdd)) continue;
        const FxU32 size = 1u << index;
        // Unlike the download's geometry, the thin levels of a long mipmap
        // keep one row or column.
        FxU32 width = size / divisors.width, height = size / divisors.height;
        if (width == 0) width = 1;
        if (height == 0) height = 1;
        sum += width * height * bytesPerTexel;
    }
    return (sum + 7) & ~7u;
}
