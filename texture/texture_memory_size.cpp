#include "texture_memory_size.h"
#include "texture_download.h"

namespace {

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
    FxU32 sum = 0;
    for (int index = levelIndex(smallLod); index <= levelIndex(largeLod); index++) {
        if (levelSkipped(index, evenOdd)) continue;
        // Unlike the download, the thin levels of a long mipmap keep one row
        // or column.
        const LevelGeometry level = levelGeometry(8 - index, aspectRatio, format);
        const FxU32 width = level.width ? level.width : 1, height = level.height ? level.height : 1;
        sum += width * height * level.bytesPerTexel;
    }
    return (sum + 7) & ~7u;
}
