// The texture memory queries as a program calls them: the bounds per unit,
// the room for the mipmaps of the edge cases through both exports, a null
// description, and the log lines, the size calculation logging the call it
// makes through the other export.
#include <limits.h>
#include "glide_test.h"
#include "glide.h"

namespace {

typedef FxU32(__stdcall *UnitQuery)(GrChipID_t);
typedef FxU32(__stdcall *CalcMemRequired)(GrLOD_t, GrLOD_t, GrAspectRatio_t, GrTextureFormat_t);
typedef FxU32(__stdcall *TextureMemRequired)(FxU32, const GrTexInfo *);

// The function pointers stay valid only while the library is loaded, so each test calls
// FreeLibrary as its last step.
struct Queries {
    HMODULE dll;
    UnitQuery minAddress, maxAddress;
    CalcMemRequired calc;
    TextureMemRequired required;
};

Queries loadQueries()
{
    // The log folder is prepared before the library loads. Missing exports are not reported here;
    // the tests assert the pointers they use before calling them.
    prepareLogFolder();
    Queries q;
    q.dll = loadGlide(true);
    q.minAddress = glideFunction<UnitQuery>(q.dll, "_grTexMinAddress@4");
    q.maxAddress = glideFunction<UnitQuery>(q.dll, "_grTexMaxAddress@4");
    q.calc = glideFunction<CalcMemRequired>(q.dll, "_grTexCalcMemRequired@16");
    q.required = glideFunction<TextureMemRequired>(q.dll, "_grTexTextureMemRequired@8");
    return q;
}

} // namespace

TEST(TextureMemoryQueries, OnlyUnitZeroHasMemory)
{
    Queries q = loadQueries();
    ASSERT_TRUE(q.minAddress && q.maxAddress);
    // The maximum is the last usable address, 8 MB - 1 = 0x7FFFFF, not the size. Units other than
    // 0, negative ones included, get 0 for both bounds.
    static const struct { GrChipID_t tmu; FxU32 min, max; } cases[] = {
        {0, 0, 0x7FFFFF}, {1, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {INT_MIN, 0, 0}, {INT_MAX, 0, 0},
    };
    for (const auto &c : cases) {
        removeLog();
        EXPECT_EQ(q.minAddress(c.tmu), c.min) << "unit " << c.tmu;
        EXPECT_EQ(q.maxAddress(c.tmu), c.max) << "unit " << c.tmu;
        EXPECT_EQ(readLogLines(), (std::vector<std::string>{"grTexMinAddress()", "grTexMaxAddress()"}))
            << "unit " << c.tmu;
    }
    FreeLibrary(q.dll);
}

TEST(TextureMemoryQueries, TheCalculationAsksForAllLevelsThroughTheExport)
{
    Queries q = loadQueries();
    ASSERT_TRUE(q.calc && q.required);
    static const struct { GrLOD_t smallLod, largeLod; GrAspectRatio_t aspect; GrTextureFormat_t format; FxU32 bytes; }
        // Sizes add up over all levels and then round up to a multiple of 8. In the first case
        // 256x256 down to 1x1 makes 87381 texels, 174762 bytes, rounded to 174768. Narrow levels
        // keep at least one row: 8x1 gives 10920 + 4 + 2 + 1 = 10927, rounded to 10928. A smallest
        // level larger than the largest one selects nothing and needs 0.
        cases[] = {
            {8, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 174768}, {8, 0, GR_ASPECT_8x1, GR_TEXFMT_RGB_332, 10928},
            {8, 0, GR_ASPECT_1x8, GR_TEXFMT_ARGB_4444, 21856}, {5, 2, GR_ASPECT_1x2, GR_TEXFMT_P_8, 2720},
            {0, 0, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 65536}, {8, 8, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 8},
            {0, 8, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 0},
        };
    for (const auto &c : cases) {
        removeLog();
        EXPECT_EQ(q.calc(c.smallLod, c.largeLod, c.aspect, c.format), c.bytes)
            << "lods " << c.smallLod << " to " << c.largeLod << " aspect " << c.aspect << " format " << c.format;
        EXPECT_EQ(readLogLines(), (std::vector<std::string>{"grTexCalcMemRequired()", "grTexTextureMemRequired()"}));
    }
    FreeLibrary(q.dll);
}

TEST(TextureMemoryQueries, TheMaskSelectsLevelsAndANullDescriptionNeedsNothing)
{
    Queries q = loadQueries();
    ASSERT_TRUE(q.required);
    // The data is never read.
    const GrTexInfo info = {GR_LOD_1, GR_LOD_256, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, (void *)1};
    // Even and odd refer to the level number, where 256 is 0. The even levels 256, 64, 16, 4 and 1
    // hold 69905 texels, 139810 bytes, rounded to 139816; the odd ones hold 17476 texels, 34952
    // bytes. A mask of 0 counts all levels, just as both bits do.
    static const struct { FxU32 evenOdd; FxU32 bytes; } cases[] = {
        {GR_MIPMAPLEVELMASK_EVEN, 139816}, {GR_MIPMAPLEVELMASK_ODD, 34952}, {GR_MIPMAPLEVELMASK_BOTH, 174768},
        {0, 174768},
    };
    for (const auto &c : cases) {
        // Clearing the log for each case lets the check below demand exactly one line.
        removeLog();
        EXPECT_EQ(q.required(c.evenOdd, &info), c.bytes) << "mask " << c.evenOdd;
        EXPECT_EQ(readLogLines(), std::vector<std::string>{"grTexTextureMemRequired()"});
    }
    removeLog();
    // A null description needs 0 bytes, and the call is still logged.
    EXPECT_EQ(q.required(GR_MIPMAPLEVELMASK_BOTH, NULL), 0u);
    EXPECT_EQ(readLogLines(), std::vector<std::string>{"grTexTextureMemRequired()"});
    FreeLibrary(q.dll);
}
