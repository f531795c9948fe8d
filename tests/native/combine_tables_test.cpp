// The combine tables: row data, lookup, fallbacks, texture argument and the
// utility argument sets.
#include <gtest/gtest.h>
#include "combine_tables.h"

using namespace combine;

namespace {

const FxU32 SELECTARG1 = 2, MODULATE = 4, ADD = 7;
const FxU32 DIFFUSE = 0, TEXTURE = 2, TFACTOR = 3, COMPLEMENT = 0x10;

::testing::AssertionResult stageIs(const StageSetting &s, FxU32 op, FxU32 arg1, FxU32 arg2)
{
    if (s.operation == op && s.arg1 == arg1 && s.arg2 == arg2 && !s.setsArg0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected op " << op << " (" << arg1 << ", " << arg2 << ") got op "
                                         << s.operation << " (" << s.arg1 << ", " << s.arg2 << ")"
                                         << (s.setsArg0 ? " with ARG0" : "");
}

bool sameMatch(const CombineArguments &a, const CombineArguments &b)
{
    return a.function == b.function && a.factor == b.factor && a.local == b.local && a.other == b.other &&
           a.invert == b.invert;
}

} // namespace

TEST(CombineTables, RowCounts)
{
    EXPECT_EQ(COLOR_COMBINE_ROW_COUNT, 52);
    EXPECT_EQ(ALPHA_COMBINE_ROW_COUNT, 39);
    for (int i = 0; i < ALPHA_COMBINE_ROW_COUNT; i++) EXPECT_EQ(ALPHA_COMBINE_ROWS[i].arg0, (FxU32)NO_ARG0) << i;
    int colorArg0 = 0;
    for (int i = 0; i < COLOR_COMBINE_ROW_COUNT; i++) colorArg0 += COLOR_COMBINE_ROWS[i].arg0 != NO_ARG0;
    EXPECT_EQ(colorArg0, 4) << "only the lerp and multiply-add rows set ARG0";
}

TEST(CombineTables, EveryKnownRowIsReachedByItsArguments)
{
    const struct { const CombineRow *rows; int count; bool color; } tables[] = {
        {COLOR_COMBINE_ROWS, COLOR_COMBINE_ROW_COUNT, true}, {ALPHA_COMBINE_ROWS, ALPHA_COMBINE_ROW_COUNT, false}};
    for (const auto &t : tables) {
        int known = 0;
        for (int i = 0; i < t.count; i++) {
            const CombineRow &row = t.rows[i];
            if (!combineArgumentsKnown(row.match)) continue;
            known++;
            for (int j = 0; j < i; j++)
                EXPECT_FALSE(sameMatch(t.rows[j].match, row.match)) << "rows " << j << " and " << i << " collide";
            StageSetting s = t.color ? colorCombineStage(row.match, 0) : alphaCombineStage(row.match, 0);
            EXPECT_EQ(s.operation, row.operation) << (t.color ? "colour" : "alpha") << " row " << i;
            EXPECT_EQ(s.arg1, row.arg1) << "row " << i;
            EXPECT_EQ(s.arg2, row.arg2) << "row " << i;
        }
        EXPECT_GT(known, 0);
    }
}

TEST(CombineTables, RowsFallbacksAndTextureInvert)
{
    const CombineValue SO = fn::SCALE_OTHER, LO = fn::LOCAL, ONE = factor::ONE;
    const CombineValue LIT = local::ITERATED, LCO = local::CONSTANT;
    const CombineValue OIT = other::ITERATED, OTX = other::TEXTURE, OCO = other::CONSTANT;
    static const struct {
        const char *name;
        bool color;
        CombineArguments args;
        FxBool textureInvert;
        FxU32 op, arg1, arg2;
    } cases[] = {
        {"colour default", true, {SO, ONE, LIT, OIT, 0}, 0, SELECTARG1, DIFFUSE, TFACTOR},
        {"colour decal", true, {SO, ONE, LIT, OTX, 0}, 0, SELECTARG1, TEXTURE, TFACTOR},
        {"colour decal, texture inverted", true, {SO, ONE, LIT, OTX, 0}, 1, SELECTARG1, TEXTURE | COMPLEMENT, TFACTOR},
        {"colour decal, flag 2 is not 1", true, {SO, ONE, LIT, OTX, 0}, 2, SELECTARG1, TEXTURE, TFACTOR},
        {"colour inverted row", true, {SO, ONE, LCO, OTX, 1}, 0, SELECTARG1, TEXTURE | COMPLEMENT, TFACTOR},
        {"colour inverted row, complemented once", true, {SO, ONE, LCO, OTX, 1}, 1, SELECTARG1, TEXTURE | COMPLEMENT,
         TFACTOR},
        {"colour local one", true, {LO, ONE, LIT, OTX, 0}, 1, SELECTARG1, DIFFUSE, TFACTOR},
        {"colour invert 2 falls back", true, {SO, ONE, LIT, OIT, 2}, 0, ADD, DIFFUSE, TFACTOR},
        {"colour local 2 falls back", true, {SO, ONE, 2, OIT, 0}, 0, ADD, DIFFUSE, TFACTOR},
        {"colour other 3 falls back", true, {SO, ONE, LIT, 3, 0}, 0, ADD, DIFFUSE, TFACTOR},
        {"colour negative function falls back", true, {-1, ONE, LIT, OIT, 0}, 0, ADD, DIFFUSE, TFACTOR},
        {"alpha default", false, {SO, ONE, LCO, OCO, 0}, 0, SELECTARG1, TFACTOR, TFACTOR},
        {"alpha inverted constant", false, {SO, ONE, LIT, OCO, 1}, 1, SELECTARG1, TFACTOR | COMPLEMENT, TFACTOR},
        {"alpha texture", false, {SO, ONE, LIT, OTX, 0}, 1, SELECTARG1, TEXTURE | COMPLEMENT, TFACTOR},
        {"alpha not in the table", false, {SO, ONE, LIT, OIT, 0}, 0, SELECTARG1, DIFFUSE, TFACTOR},
        {"alpha local 2 falls back", false, {SO, ONE, 2, OCO, 0}, 0, SELECTARG1, DIFFUSE, TFACTOR},
        {"alpha local constant one", false, {LO, ONE, LCO, OCO, 0}, 0, SELECTARG1, TFACTOR, TFACTOR},
    };
    for (const auto &c : cases) {
        StageSetting s = c.color ? colorCombineStage(c.args, c.textureInvert) : alphaCombineStage(c.args, c.textureInvert);
        EXPECT_TRUE(stageIs(s, c.op, c.arg1, c.arg2)) << c.name;
    }
}

TEST(CombineTables, TextureArgument)
{
    static const struct { FxU32 argument; FxBool flag; FxU32 want; } cases[] = {
        {0x02, 1, 0x12}, {0x12, 1, 0x12}, {0x22, 1, 0x32}, {0x32, 1, 0x32}, {0x02, 0, 0x02}, {0x12, 0, 0x12},
        {0x02, 2, 0x02}, {0x02, -1, 0x02}, {0x03, 1, 0x03}, {0x00, 1, 0x00}, {0x23, 1, 0x23},
    };
    for (const auto &c : cases)
        EXPECT_EQ(combineTextureArgument(c.argument, c.flag), c.want) << std::hex << c.argument << " flag " << c.flag;
}

TEST(CombineTables, UtilityArgumentSets)
{
    ColorCombineCalls decal = colorCombineFunctionCalls(GR_COLORCOMBINE_DECAL_TEXTURE);
    ASSERT_EQ(decal.count, 1);
    EXPECT_TRUE(sameMatch(decal.calls[0], {fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::TEXTURE, 0}));
    ColorCombineCalls specB = colorCombineFunctionCalls(GR_COLORCOMBINE_DIFF_SPEC_B);
    ASSERT_EQ(specB.count, 2);
    EXPECT_TRUE(sameMatch(specB.calls[0], {fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::TEXTURE, 0}));
    ColorCombineCalls one = colorCombineFunctionCalls(GR_COLORCOMBINE_ONE);
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(one.calls[0].invert, 1);
    for (GrColorCombineFnc_t f : {17, 100, -1, INT32_MIN, INT32_MAX}) {
        ColorCombineCalls got = colorCombineFunctionCalls(f);
        ASSERT_EQ(got.count, 1) << "function " << f;
        EXPECT_TRUE(sameMatch(got.calls[0], one.calls[0])) << "function " << f << " is not ONE";
    }
    for (GrColorCombineFnc_t f = 0; f < 15; f++) EXPECT_EQ(colorCombineFunctionCalls(f).count, 1) << f;

    EXPECT_TRUE(sameMatch(alphaSourceArguments(GR_ALPHASOURCE_TEXTURE_ALPHA),
                          {fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::TEXTURE, 0}));
    CombineArguments last = alphaSourceArguments(GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA);
    EXPECT_EQ(last.function, fn::SCALE_OTHER);
    EXPECT_EQ(last.local, local::ITERATED);
    EXPECT_EQ(last.other, other::TEXTURE);
    for (GrAlphaSource_t m : {4, -1, INT32_MIN, INT32_MAX})
        EXPECT_TRUE(sameMatch(alphaSourceArguments(m), last)) << "mode " << m;
}

TEST(CombineTables, ArgumentsFromTheApplicationAreAlwaysKnown)
{
    EXPECT_TRUE(combineArgumentsKnown({INT32_MIN, INT32_MAX, 0, -1, 2}));
    EXPECT_FALSE(combineArgumentsKnown({NO_VALUE, 0, 0, 0, 0}));
    // No 32-bit argument reaches a row through a name without a number.
    StageSetting s = colorCombineStage({(FxI32)NO_VALUE, (FxI32)NO_VALUE, 1, 2, 0}, 0);
    EXPECT_TRUE(stageIs(s, ADD, DIFFUSE, TFACTOR));
}
