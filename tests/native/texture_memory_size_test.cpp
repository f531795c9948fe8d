// The room a mipmap needs in texture memory, over the level masks, LOD
// ranges, aspect ratios and texel sizes, and over values outside every range.
#include <limits.h>
#include <gtest/gtest.h>
#include "texture_memory_size.h"

TEST(TextureMemoryRequired, MasksRangesAspectsAndFormats)
{
    const FxU32 EVEN = GR_MIPMAPLEVELMASK_EVEN, ODD = GR_MIPMAPLEVELMASK_ODD, BOTH = GR_MIPMAPLEVELMASK_BOTH;
    static const struct {
        FxU32 evenOdd;
        GrLOD_t smallLod, largeLod;
        GrAspectRatio_t aspect;
        GrTextureFormat_t format;
        FxU32 expected;
    } cases[] = {
        // 256x256 RGB_565, all levels: 174,762 rounded up.
        {BOTH, 8, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 174768},
        {EVEN, 8, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 139816},
        {ODD, 8, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 34952},
        // Masks other than one parity keep every level.
        {0, 8, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 174768},
        {4, 8, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 174768},
        {0xFFFFFFFF, 8, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 174768},
        // The levels below 16x2 count one row each.
        {BOTH, 8, 0, GR_ASPECT_8x1, GR_TEXFMT_RGB_332, 10928},
        {BOTH, 8, 0, GR_ASPECT_1x8, GR_TEXFMT_ARGB_4444, 21856},
        {BOTH, 5, 2, GR_ASPECT_1x2, GR_TEXFMT_P_8, 2720},
        {BOTH, 5, 2, GR_ASPECT_2x1, GR_TEXFMT_P_8, 2720},
        {BOTH, 0, 0, GR_ASPECT_4x1, GR_TEXFMT_AP_88, 32768},
        {BOTH, 0, 0, GR_ASPECT_1x4, GR_TEXFMT_AP_88, 32768},
        {BOTH, 0, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 65536},
        {BOTH, 8, 8, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 8},
        {BOTH, 8, 8, GR_ASPECT_8x1, GR_TEXFMT_ARGB_1555, 8},
        // A smaller level named as the large one: nothing.
        {BOTH, 0, 8, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 0},
        {BOTH, 1, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 81920},
        // A single level of the parity the mask drops.
        {ODD, 0, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 0},
        {EVEN, 1, 1, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 0},
        {ODD, 1, 1, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 16384},
        // 32x32 down to 2x2, 16-bit: 2048 + 512 + 128 + 32 + 8.
        {BOTH, 7, 3, GR_ASPECT_1x1, GR_TEXFMT_ALPHA_INTENSITY_88, 2728},
        // 1 + 2 + 4 + 8 texels of an 8x1 mipmap up to 8 wide, one row each.
        {BOTH, 8, 5, GR_ASPECT_8x1, GR_TEXFMT_ALPHA_8, 16},
        // Formats from 8 up are 16-bit, all below one byte.
        {BOTH, 4, 4, GR_ASPECT_1x1, 7, 256},
        {BOTH, 4, 4, GR_ASPECT_1x1, 8, 512},
        {BOTH, 4, 4, GR_ASPECT_1x1, 15, 512},
        {BOTH, 4, 4, GR_ASPECT_1x1, INT_MAX, 512},
        {BOTH, 4, 4, GR_ASPECT_1x1, -1, 256},
        {BOTH, 4, 4, GR_ASPECT_1x1, INT_MIN, 256},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textureMemoryRequired(c.evenOdd, c.smallLod, c.largeLod, c.aspect, c.format), c.expected)
            << "mask " << c.evenOdd << " lods " << c.smallLod << " to " << c.largeLod << " aspect " << c.aspect
            << " format " << c.format;
}

TEST(TextureMemoryRequired, UnknownLodsAreOneTexelAndUnknownAspectsSquare)
{
    static const struct {
        FxU32 evenOdd;
        GrLOD_t smallLod, largeLod;
        GrAspectRatio_t aspect;
        FxU32 expected;
    } cases[] = {
        // Every LOD outside 0 to 7 is the one-texel level, index 0.
        {GR_MIPMAPLEVELMASK_BOTH, 9, 9, GR_ASPECT_1x1, 8},
        {GR_MIPMAPLEVELMASK_BOTH, -1, -1, GR_ASPECT_1x1, 8},
        {GR_MIPMAPLEVELMASK_BOTH, INT_MIN, INT_MAX, GR_ASPECT_1x1, 8},
        // From one texel up to 256: the whole chain.
        {GR_MIPMAPLEVELMASK_BOTH, -5, 0, GR_ASPECT_1x1, 87384},
        // Up to an unknown LOD: the one-texel level only.
        {GR_MIPMAPLEVELMASK_BOTH, 8, 100, GR_ASPECT_1x1, 8},
        {GR_MIPMAPLEVELMASK_BOTH, 4, 100, GR_ASPECT_1x1, 0},
        // Index 0 is even, whatever parity the unknown LOD has.
        {GR_MIPMAPLEVELMASK_EVEN, 9, 9, GR_ASPECT_1x1, 8},
        {GR_MIPMAPLEVELMASK_ODD, 9, 9, GR_ASPECT_1x1, 0},
        {GR_MIPMAPLEVELMASK_BOTH, 0, 0, 7, 65536},
        {GR_MIPMAPLEVELMASK_BOTH, 0, 0, -1, 65536},
        {GR_MIPMAPLEVELMASK_BOTH, 0, 0, INT_MAX, 65536},
        {GR_MIPMAPLEVELMASK_BOTH, 0, 0, INT_MIN, 65536},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textureMemoryRequired(c.evenOdd, c.smallLod, c.largeLod, c.aspect, GR_TEXFMT_P_8), c.expected)
            << "mask " << c.evenOdd << " lods " << c.smallLod << " to " << c.largeLod << " aspect " << c.aspect;
}
