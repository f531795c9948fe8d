// The combine tables: row data, lookup, fallbacks, texture argument and the
// utility argument sets. Expected rows are typed here from the Glide names
// and the Direct3D numbers, not taken from the library's tables; the tables
// themselves are only used to check that each of their rows is reachable.
#include <gtest/gtest.h>
#include "combine_tables.h"

namespace {

// Direct3D stage operations and arguments, by number.
const FxU32 SELECTARG1 = 2, MODULATE = 4, ADD = 7, SUBTRACT = 10, BLENDDIFFUSEALPHA = 12, BLENDTEXTUREALPHA = 13,
            MODULATECOLOR_ADDALPHA = 19, MULTIPLYADD = 25, LERP = 26;
// The first three values pick a source; COMPLEMENT and ALPHAREPLICATE are modifier bits ORed onto
// it. TEXTURE | COMPLEMENT is 0x12, TEXTURE | ALPHAREPLICATE is 0x22, and with both modifiers it
// is 0x32.
const FxU32 DIFFUSE = 0, TEXTURE = 2, TFACTOR = 3, COMPLEMENT = 0x10, ALPHAREPLICATE = 0x20;
// Two tests copy a table row's arg0 straight into Expected, so this must equal the library's
// NO_ARG0. Otherwise rows that leave ARG0 alone would be expected to set it.
const FxU32 NONE = 0xFFFFFFFF; // no ARG0 expected

namespace fn {
// ZERO, LOCAL and LOCAL_ALPHA each name both a function and a factor, so the two families sit in
// separate namespaces. All of them are plain FxI32 values, so the compiler does not catch a factor
// written in the function column.
const FxI32 ZERO = GR_COMBINE_FUNCTION_ZERO, LOCAL = GR_COMBINE_FUNCTION_LOCAL,
            LOCAL_ALPHA = GR_COMBINE_FUNCTION_LOCAL_ALPHA, SO = GR_COMBINE_FUNCTION_SCALE_OTHER,
            SO_ADD_L = GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL,
            SO_ADD_LA = GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL_ALPHA,
            SO_MINUS_L = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL,
            SO_MINUS_L_ADD_L = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL,
            SO_MINUS_L_ADD_LA = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL_ALPHA;
} // namespace fn
namespace factor {
const FxI32 ZERO = GR_COMBINE_FACTOR_ZERO, LOCAL = GR_COMBINE_FACTOR_LOCAL, OTHER_ALPHA = GR_COMBINE_FACTOR_OTHER_ALPHA,
            LOCAL_ALPHA = GR_COMBINE_FACTOR_LOCAL_ALPHA, TEXTURE_ALPHA = GR_COMBINE_FACTOR_TEXTURE_ALPHA,
            LOD_FRACTION = GR_COMBINE_FACTOR_LOD_FRACTION, ONE = GR_COMBINE_FACTOR_ONE,
            ONE_MINUS_LOCAL = GR_COMBINE_FACTOR_ONE_MINUS_LOCAL,
            ONE_MINUS_LOCAL_ALPHA = GR_COMBINE_FACTOR_ONE_MINUS_LOCAL_ALPHA;
} // namespace factor
const FxI32 LIT = GR_COMBINE_LOCAL_ITERATED, LCO = GR_COMBINE_LOCAL_CONSTANT, DEPTH = GR_COMBINE_LOCAL_DEPTH;
const FxI32 OIT = GR_COMBINE_OTHER_ITERATED, OTX = GR_COMBINE_OTHER_TEXTURE, OCO = GR_COMBINE_OTHER_CONSTANT;

// The order is operation, ARG1, ARG2, then ARG0. Always write the fourth value: leaving it out
// would make it 0, which means DIFFUSE, not NONE.
struct Expected { FxU32 op, arg1, arg2, arg0; };

// The colour fallback adds the iterated colour and the constant. Neither fallback reads TEXTURE,
// so the texture invert flag must leave both unchanged.
const Expected COLOR_FALLBACK = {ADD, DIFFUSE, TFACTOR, NONE};
// Unlike the colour fallback, this one selects DIFFUSE alone. SELECTARG1 ignores its second
// argument, but stageIs still compares it, so TFACTOR has to be given.
const Expected ALPHA_FALLBACK = {SELECTARG1, DIFFUSE, TFACTOR, NONE};

::testing::AssertionResult stageIs(const StageSetting &s, const Expected &e)
{
    // With NONE expected, only the setsArg0 flag matters and whatever s.arg0 holds is ignored.
    // Otherwise the flag must be set and the value must agree.
    bool arg0Right = e.arg0 == NONE ? !s.setsArg0 : s.setsArg0 && s.arg0 == e.arg0;
    if (s.operation == e.op && s.arg1 == e.arg1 && s.arg2 == e.arg2 && arg0Right)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << std::hex << "expected op " << e.op << " (0x" << e.arg1 << ", 0x" << e.arg2 << ")";
    if (e.arg0 != NONE) failure << " ARG0 0x" << e.arg0;
    failure << " got op " << s.operation << " (0x" << s.arg1 << ", 0x" << s.arg2 << ")";
    if (s.setsArg0) failure << " ARG0 0x" << s.arg0;
    return failure;
}

// Declared ahead of its definition because argumentsAre calls it first.
bool sameMatch(const CombineArguments &a, const CombineArguments &b);

::testing::AssertionResult argumentsAre(const CombineArguments &got, const CombineArguments &want)
{
    if (sameMatch(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << want.function << ", " << want.factor << ", " << want.local
                                         << ", " << want.other << ", " << want.invert << ") got (" << got.function
                                         << ", " << got.factor << ", " << got.local << ", " << got.other << ", "
                                         << got.invert << ")";
}

// Compares all five fields exactly. Besides checking argument sets, it serves as the tests' own
// table search, so the sweep over all arguments does not depend on the library's lookup to decide
// what to expect.
bool sameMatch(const CombineArguments &a, const CombineArguments &b)
{
    return a.function == b.function && a.factor == b.factor && a.local == b.local && a.other == b.other &&
           a.invert == b.invert;
}

// Lets one list of cases drive both combine units: the flag picks the function, and the arguments
// and texture invert flag pass through unchanged.
StageSetting stageOf(bool color, const CombineArguments &a, FxBool textureInvert)
{
    return color ? colorCombineStage(a, textureInvert) : alphaCombineStage(a, textureInvert);
}

} // namespace

TEST(CombineTables, RowCounts)
{
    // The counts are written out so that adding or dropping a row fails here until the number is
    // changed on purpose. The other tests loop up to the library's own counts and would not notice
    // a missing row by themselves.
    EXPECT_EQ(COLOR_COMBINE_ROW_COUNT, 52);
    EXPECT_EQ(ALPHA_COMBINE_ROW_COUNT, 39);
    for (int i = 0; i < ALPHA_COMBINE_ROW_COUNT; i++) EXPECT_EQ(ALPHA_COMBINE_ROWS[i].arg0, (FxU32)NO_ARG0) << i;
    int colorArg0 = 0;
    // Each comparison adds 0 or 1, so the sum is the number of colour rows that set ARG0. The four
    // are typed out in RowsByTheirGlideNames: two LERP rows and two MULTIPLYADD rows.
    for (int i = 0; i < COLOR_COMBINE_ROW_COUNT; i++) colorArg0 += COLOR_COMBINE_ROWS[i].arg0 != NO_ARG0;
    EXPECT_EQ(colorArg0, 4) << "only the lerp and multiply-add rows set ARG0";
}

// Rows typed from the Glide combine tables: every function and factor name of
// the tables appears at least once, so each name's number is checked, and
// every operation and every ARG0 row.
TEST(CombineTables, RowsByTheirGlideNames)
{
    // Some rows build a value from the constant whatever it holds: TFACTOR minus itself gives 0,
    // and TFACTOR plus its complement gives 1. LERP computes ARG0 * ARG1 + (1 - ARG0) * ARG2. With
    // factor ONE_MINUS_LOCAL_ALPHA the weight is the local alpha itself, so the constant comes
    // first and the texture second. MULTIPLYADD computes ARG0 + ARG1 * ARG2, so the local colour
    // goes in ARG0, which is DIFFUSE for LIT and TFACTOR for LCO.
    static const struct { bool color; CombineArguments args; Expected want; } rows[] = {
        {true, {fn::ZERO, factor::ZERO, LCO, OTX, 1}, {ADD, TFACTOR, TFACTOR | COMPLEMENT, NONE}},
        {true, {fn::ZERO, factor::ZERO, LCO, OCO, 0}, {SUBTRACT, TFACTOR, TFACTOR, NONE}},
        {true, {fn::LOCAL, factor::LOCAL, LIT, OCO, 0}, {SELECTARG1, DIFFUSE, TFACTOR, NONE}},
        {true, {fn::LOCAL, factor::ONE_MINUS_LOCAL, LCO, OTX, 0}, {SELECTARG1, TFACTOR, TFACTOR, NONE}},
        {true, {fn::SO, factor::LOCAL, LCO, OIT, 0}, {MODULATE, TFACTOR, DIFFUSE, NONE}},
        {true, {fn::SO, factor::LOCAL_ALPHA, LCO, OTX, 0}, {BLENDDIFFUSEALPHA, TFACTOR | ALPHAREPLICATE, TEXTURE, NONE}},
        {true, {fn::SO, factor::TEXTURE_ALPHA, LCO, OIT, 0}, {MODULATE, TEXTURE | ALPHAREPLICATE, DIFFUSE, NONE}},
        {true, {fn::SO, factor::ONE, LIT, OCO, 0}, {SELECTARG1, TFACTOR, TFACTOR, NONE}},
        {true, {fn::SO, factor::ONE_MINUS_LOCAL, LIT, OTX, 0}, {MODULATE, TEXTURE, DIFFUSE | COMPLEMENT, NONE}},
        {true, {fn::SO, factor::ONE_MINUS_LOCAL_ALPHA, LCO, OTX, 0}, {MODULATE, TEXTURE, TFACTOR | ALPHAREPLICATE, NONE}},
        {true, {fn::SO_ADD_L, factor::LOCAL_ALPHA, LIT, OTX, 0}, {BLENDDIFFUSEALPHA, TEXTURE, DIFFUSE, NONE}},
        {true, {fn::SO_ADD_L, factor::ONE, LCO, OTX, 0}, {ADD, TEXTURE, TFACTOR, NONE}},
        {true, {fn::SO_ADD_LA, factor::LOCAL, LIT, OCO, 0}, {MODULATECOLOR_ADDALPHA, DIFFUSE, TFACTOR, NONE}},
        {true, {fn::SO_MINUS_L, factor::ONE, LIT, OTX, 0}, {SUBTRACT, TEXTURE, DIFFUSE, NONE}},
        {true, {fn::SO_MINUS_L_ADD_L, factor::OTHER_ALPHA, LCO, OCO, 0}, {BLENDDIFFUSEALPHA, TFACTOR, TFACTOR, NONE}},
        {true, {fn::SO_MINUS_L_ADD_L, factor::TEXTURE_ALPHA, LIT, OTX, 0},
         {LERP, TEXTURE, DIFFUSE, TEXTURE | ALPHAREPLICATE}},
        {true, {fn::SO_MINUS_L_ADD_L, factor::TEXTURE_ALPHA, LCO, OIT, 0}, {BLENDTEXTUREALPHA, DIFFUSE, TFACTOR, NONE}},
        {true, {fn::SO_MINUS_L_ADD_L, factor::LOD_FRACTION, LIT, OCO, 0}, {MULTIPLYADD, TEXTURE, TFACTOR, DIFFUSE}},
        {true, {fn::SO_MINUS_L_ADD_L, factor::LOD_FRACTION, LCO, OIT, 0}, {MULTIPLYADD, TEXTURE, DIFFUSE, TFACTOR}},
        {true, {fn::SO_MINUS_L_ADD_L, factor::ONE_MINUS_LOCAL_ALPHA, LCO, OTX, 0},
         {LERP, TFACTOR, TEXTURE, TFACTOR | ALPHAREPLICATE}},
        {true, {fn::SO_MINUS_L_ADD_LA, factor::ONE, LIT, OTX, 0}, {ADD, TEXTURE, DIFFUSE | ALPHAREPLICATE, NONE}},
        {false, {fn::ZERO, factor::LOCAL, LIT, OCO, 0}, {SUBTRACT, TFACTOR, TFACTOR, NONE}},
        {false, {fn::ZERO, factor::ONE, LCO, OCO, 0}, {SUBTRACT, TFACTOR, TFACTOR, NONE}},
        {false, {fn::LOCAL, factor::ZERO, LCO, OCO, 0}, {SELECTARG1, TFACTOR, TFACTOR, NONE}},
        {false, {fn::LOCAL_ALPHA, factor::ZERO, LIT, OCO, 0}, {SELECTARG1, DIFFUSE | ALPHAREPLICATE, TFACTOR, NONE}},
        {false, {fn::LOCAL_ALPHA, factor::LOCAL_ALPHA, LCO, OCO, 0}, {SELECTARG1, TFACTOR | ALPHAREPLICATE, TFACTOR, NONE}},
        {false, {fn::LOCAL_ALPHA, factor::ONE, LIT, OTX, 0}, {SELECTARG1, DIFFUSE | ALPHAREPLICATE, TFACTOR, NONE}},
        {false, {fn::SO, factor::LOCAL_ALPHA, LIT, OCO, 0}, {MODULATE, DIFFUSE | ALPHAREPLICATE, TFACTOR, NONE}},
        {false, {fn::SO, factor::TEXTURE_ALPHA, LIT, OCO, 0}, {MODULATE, TEXTURE, TFACTOR, NONE}},
        {false, {fn::SO, factor::TEXTURE_ALPHA, LCO, OTX, 0}, {MODULATE, TEXTURE | ALPHAREPLICATE, TEXTURE, NONE}},
        {false, {fn::SO, factor::ONE, LIT, OCO, 1}, {SELECTARG1, TFACTOR | COMPLEMENT, TFACTOR, NONE}},
        {false, {fn::SO, factor::ONE_MINUS_LOCAL, LIT, OIT, 0}, {MODULATE, DIFFUSE | COMPLEMENT, DIFFUSE, NONE}},
        {false, {fn::SO_ADD_L, factor::ONE, LCO, OTX, 1}, {MODULATE, TEXTURE | COMPLEMENT, TFACTOR | COMPLEMENT, NONE}},
        {false, {fn::SO_MINUS_L, factor::ONE, LCO, OTX, 0}, {SUBTRACT, TEXTURE, TFACTOR, NONE}},
    };
    // The texture invert flag is 0 here, so any COMPLEMENT in a result must come from the row
    // itself.
    for (const auto &r : rows)
        EXPECT_TRUE(stageIs(stageOf(r.color, r.args, 0), r.want))
            << (r.color ? "colour" : "alpha") << " row (" << r.args.function << ", " << r.args.factor << ", "
            << r.args.local << ", " << r.args.other << ", " << r.args.invert << ")";
}

TEST(CombineTables, EveryRowIsReachedByItsArguments)
{
    // The expected stage is taken from the row under test, so this checks the lookup and not the
    // row data, which the typed rows above cover.
    const struct { const CombineRow *rows; int count; bool color; } tables[] = {
        {COLOR_COMBINE_ROWS, COLOR_COMBINE_ROW_COUNT, true}, {ALPHA_COMBINE_ROWS, ALPHA_COMBINE_ROW_COUNT, false}};
    for (const auto &t : tables) {
        for (int i = 0; i < t.count; i++) {
            const CombineRow &row = t.rows[i];
            // Comparing with earlier rows only visits each pair once. Two rows with the same match
            // would leave one of them unreachable, and the stage check below would miss that if
            // both held the same operation and arguments.
            for (int j = 0; j < i; j++)
                EXPECT_FALSE(sameMatch(t.rows[j].match, row.match)) << "rows " << j << " and " << i << " collide";
            EXPECT_TRUE(stageIs(stageOf(t.color, row.match, 0), {row.operation, row.arg1, row.arg2, row.arg0}))
                << (t.color ? "colour" : "alpha") << " row " << i;
        }
    }
}

// Every argument set around the Glide ranges: exactly the rows match, and
// everything else, the local source DEPTH always, gets the fallback.
TEST(CombineTables, EverythingElseFallsBack)
{
    const struct { const CombineRow *rows; int count; bool color; Expected fallback; } tables[] = {
        {COLOR_COMBINE_ROWS, COLOR_COMBINE_ROW_COUNT, true, COLOR_FALLBACK},
        {ALPHA_COMBINE_ROWS, ALPHA_COMBINE_ROW_COUNT, false, ALPHA_FALLBACK}};
    for (const auto &t : tables) {
        // Both counters start again for each table: matched counts row hits, failures counts wrong
        // stages.
        int matched = 0, failures = 0;
        // The ranges give 19 * 16 * 5 * 5 * 4 = 30400 argument sets per table. They begin at -1 so
        // that negative values are tried in every position, and invert runs to 2 because only 0
        // and 1 appear in the typed rows.
        for (FxI32 f = -1; f <= 17; f++)
            for (FxI32 k = -1; k <= 14; k++)
                for (FxI32 l = -1; l <= 3; l++)
                    for (FxI32 o = -1; o <= 3; o++)
                        for (FxI32 inv = -1; inv <= 2; inv++) {
                            CombineArguments a = {f, k, l, o, inv};
                            // The fallback is assumed first and replaced only when a row matches.
                            Expected want = t.fallback;
                            // The DEPTH condition skips the search altogether, so those sets keep
                            // the fallback. The loop does not stop at a hit, so a duplicated row
                            // would raise matched above the row count.
                            for (int i = 0; i < t.count && l != DEPTH; i++)
                                if (sameMatch(t.rows[i].match, a)) {
                                    const CombineRow &r = t.rows[i];
                                    want = {r.operation, r.arg1, r.arg2, r.arg0};
                                    matched++;
                                }
                            ::testing::AssertionResult ok = stageIs(stageOf(t.color, a, 0), want);
                            // The counter moves only on a mismatch, since && stops early when ok
                            // is true. The first five are described in full and the rest are just
                            // counted, which keeps a broken table from printing thousands of
                            // messages.
                            if (!ok && failures++ < 5)
                                ADD_FAILURE() << (t.color ? "colour (" : "alpha (") << f << ", " << k << ", " << l
                                              << ", " << o << ", " << inv << "): " << ok.message();
                        }
        // Equality shows that each row was hit inside the ranges. A new row with, say, function 18
        // would never be visited, leaving matched one short; widen the loops in that case.
        EXPECT_EQ(matched, t.count) << (t.color ? "colour" : "alpha") << " rows inside the swept ranges";
        // Reports the total, including mismatches beyond the five that were printed.
        EXPECT_EQ(failures, 0);
    }
}

TEST(CombineTables, RowsFallbacksAndTextureInvert)
{
    const FxI32 SO = fn::SO, LO = fn::LOCAL, ONE = factor::ONE, SOMLAL = fn::SO_MINUS_L_ADD_L;
    const FxU32 TEXC = TEXTURE | COMPLEMENT;
    // args.invert is part of the row lookup, while textureInvert changes TEXTURE arguments in the
    // stage that was found. Only the value 1 acts; 2 is expected to do nothing. When the row
    // already holds a complemented texture, flag 1 leaves it at 0x12 and does not toggle it back
    // to 0x02. ARG0 is affected too: in the lerp row 0x22 becomes 0x32. DIFFUSE and TFACTOR stay
    // as they are. The extreme values make sure that arguments far outside the tables still end in
    // the fallback.
    static const struct {
        const char *name;
        bool color;
        CombineArguments args;
        FxBool textureInvert;
        Expected want;
    } cases[] = {
        {"colour default", true, {SO, ONE, LIT, OIT, 0}, 0, {SELECTARG1, DIFFUSE, TFACTOR, NONE}},
        {"colour decal", true, {SO, ONE, LIT, OTX, 0}, 0, {SELECTARG1, TEXTURE, TFACTOR, NONE}},
        {"colour decal, texture inverted", true, {SO, ONE, LIT, OTX, 0}, 1, {SELECTARG1, TEXC, TFACTOR, NONE}},
        {"colour decal, flag 2 is not 1", true, {SO, ONE, LIT, OTX, 0}, 2, {SELECTARG1, TEXTURE, TFACTOR, NONE}},
        {"colour inverted row", true, {SO, ONE, LCO, OTX, 1}, 0, {SELECTARG1, TEXC, TFACTOR, NONE}},
        {"colour inverted row, complemented once", true, {SO, ONE, LCO, OTX, 1}, 1, {SELECTARG1, TEXC, TFACTOR, NONE}},
        {"colour local one", true, {LO, ONE, LIT, OTX, 0}, 1, {SELECTARG1, DIFFUSE, TFACTOR, NONE}},
        {"colour texture times iterated, inverted", true, {SO, factor::LOCAL, LIT, OTX, 0}, 1,
         {MODULATE, DIFFUSE, TEXC, NONE}},
        {"colour texture times iterated, flag 2", true, {SO, factor::LOCAL, LIT, OTX, 0}, 2,
         {MODULATE, DIFFUSE, TEXTURE, NONE}},
        {"colour lerp, inverted: ARG0 with both modifiers", true, {SOMLAL, factor::TEXTURE_ALPHA, LIT, OTX, 0}, 1,
         {LERP, TEXC, DIFFUSE, TEXC | ALPHAREPLICATE}},
        {"colour lerp on the constant, inverted", true, {SOMLAL, factor::ONE_MINUS_LOCAL_ALPHA, LCO, OTX, 0}, 1,
         {LERP, TFACTOR, TEXC, TFACTOR | ALPHAREPLICATE}},
        {"colour multiply-add, inverted", true, {SOMLAL, factor::LOD_FRACTION, LIT, OCO, 0}, 1,
         {MULTIPLYADD, TEXC, TFACTOR, DIFFUSE}},
        {"colour ZERO inverted row, flag 1", true, {fn::ZERO, factor::ZERO, LCO, OTX, 1}, 1,
         {ADD, TFACTOR, TFACTOR | COMPLEMENT, NONE}},
        {"colour invert 2 falls back", true, {SO, ONE, LIT, OIT, 2}, 0, COLOR_FALLBACK},
        {"colour lerp row with invert 2 falls back", true, {SOMLAL, factor::TEXTURE_ALPHA, LIT, OTX, 2}, 0,
         COLOR_FALLBACK},
        {"colour local 2 falls back", true, {SO, ONE, 2, OIT, 0}, 0, COLOR_FALLBACK},
        {"colour local DEPTH, decal", true, {SO, ONE, DEPTH, OTX, 0}, 1, COLOR_FALLBACK},
        {"colour other 3 falls back", true, {SO, ONE, LIT, 3, 0}, 0, COLOR_FALLBACK},
        {"colour negative function falls back", true, {-1, ONE, LIT, OIT, 0}, 0, COLOR_FALLBACK},
        {"colour extreme values fall back", true, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}, 1,
         COLOR_FALLBACK},
        {"alpha default", false, {SO, ONE, LCO, OCO, 0}, 0, {SELECTARG1, TFACTOR, TFACTOR, NONE}},
        {"alpha inverted constant", false, {SO, ONE, LIT, OCO, 1}, 1, {SELECTARG1, TFACTOR | COMPLEMENT, TFACTOR, NONE}},
        {"alpha texture", false, {SO, ONE, LIT, OTX, 0}, 1, {SELECTARG1, TEXC, TFACTOR, NONE}},
        {"alpha inverted texture row, complemented once", false, {SO, ONE, LIT, OTX, 1}, 1,
         {SELECTARG1, TEXC, TFACTOR, NONE}},
        {"alpha inverted add row, flag 1", false, {fn::SO_ADD_L, ONE, LCO, OTX, 1}, 1,
         {MODULATE, TEXC, TFACTOR | COMPLEMENT, NONE}},
        {"alpha not in the table", false, {SO, ONE, LIT, OIT, 0}, 0, ALPHA_FALLBACK},
        {"alpha local 2 falls back", false, {SO, ONE, 2, OCO, 0}, 0, ALPHA_FALLBACK},
        {"alpha local DEPTH", false, {LO, factor::ZERO, DEPTH, OCO, 0}, 0, ALPHA_FALLBACK},
        {"alpha local constant one", false, {LO, ONE, LCO, OCO, 0}, 0, {SELECTARG1, TFACTOR, TFACTOR, NONE}},
    };
    for (const auto &c : cases) EXPECT_TRUE(stageIs(stageOf(c.color, c.args, c.textureInvert), c.want)) << c.name;
}

TEST(CombineTables, TextureArgument)
{
    // Flag 1 sets bit 0x10 when the source is TEXTURE, whatever modifiers are present: 0x02
    // becomes 0x12 and 0x22 becomes 0x32. Arguments with the bit already set stay the same, so
    // applying it twice does no harm. Source 3 is left alone even with a modifier, as 0x23 shows,
    // and flags 2 and -1 count as off.
    static const struct { FxU32 argument; FxBool flag; FxU32 want; } cases[] = {
        {0x02, 1, 0x12}, {0x12, 1, 0x12}, {0x22, 1, 0x32}, {0x32, 1, 0x32}, {0x02, 0, 0x02}, {0x12, 0, 0x12},
        {0x02, 2, 0x02}, {0x02, -1, 0x02}, {0x03, 1, 0x03}, {0x00, 1, 0x00}, {0x23, 1, 0x23},
    };
    for (const auto &c : cases)
        EXPECT_EQ(combineTextureArgument(c.argument, c.flag), c.want) << std::hex << c.argument << " flag " << c.flag;
}

// guColorCombineFunction and guAlphaSource: the argument sets passed, in
// order, and the stage-0 setting the last one gives.
TEST(CombineTables, UtilityArgumentSets)
{
    const FxI32 SO = fn::SO, LO = fn::LOCAL;
    // Expected for GR_COLORCOMBINE_ONE and for the unlisted values 17, 100, -1 and both extremes.
    // It leads to TFACTOR plus its complement, so the result is full white for any constant
    // colour.
    constexpr CombineArguments ONE_ARGS = {fn::ZERO, factor::ZERO, LCO, OTX, 1};
    // Only the first count entries of calls are compared; where one set is given, the second is
    // zero-filled and unused. GR_COLORCOMBINE_DIFF_SPEC_B is the case with two: a plain texture
    // set, then the set that multiplies and adds alpha.
    static const struct {
        GrColorCombineFnc_t value;
        int count;
        CombineArguments calls[2];
        Expected stage;
    } functions[] = {
        {GR_COLORCOMBINE_ZERO, 1, {{fn::ZERO, factor::ZERO, LCO, OCO, 0}}, {SUBTRACT, TFACTOR, TFACTOR, NONE}},
        {GR_COLORCOMBINE_CCRGB, 1, {{LO, factor::ZERO, LCO, OCO, 0}}, {SELECTARG1, TFACTOR, TFACTOR, NONE}},
        {GR_COLORCOMBINE_ITRGB, 1, {{LO, factor::ZERO, LIT, OCO, 0}}, {SELECTARG1, DIFFUSE, TFACTOR, NONE}},
        {GR_COLORCOMBINE_ITRGB_DELTA0, 1, {{LO, factor::ZERO, LCO, OCO, 0}}, {SELECTARG1, TFACTOR, TFACTOR, NONE}},
        {GR_COLORCOMBINE_DECAL_TEXTURE, 1, {{SO, factor::ONE, LIT, OTX, 0}}, {SELECTARG1, TEXTURE, TFACTOR, NONE}},
        {GR_COLORCOMBINE_TEXTURE_TIMES_CCRGB, 1, {{SO, factor::LOCAL, LCO, OTX, 0}}, {MODULATE, TFACTOR, TEXTURE, NONE}},
        {GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB, 1, {{SO, factor::LOCAL, LIT, OTX, 0}}, {MODULATE, DIFFUSE, TEXTURE, NONE}},
        {GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_DELTA0, 1, {{SO, factor::LOCAL, LCO, OTX, 0}},
         {MODULATE, TFACTOR, TEXTURE, NONE}},
        {GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA, 1, {{fn::SO_ADD_LA, factor::LOCAL, LIT, OTX, 0}},
         {MODULATECOLOR_ADDALPHA, DIFFUSE, TEXTURE, NONE}},
        {GR_COLORCOMBINE_TEXTURE_TIMES_ALPHA, 1, {{SO, factor::LOCAL_ALPHA, LIT, OTX, 0}},
         {MODULATE, DIFFUSE | ALPHAREPLICATE, TEXTURE, NONE}},
        {GR_COLORCOMBINE_TEXTURE_TIMES_ALPHA_ADD_ITRGB, 1, {{fn::SO_ADD_L, factor::LOCAL_ALPHA, LIT, OTX, 0}},
         {BLENDDIFFUSEALPHA, TEXTURE, DIFFUSE, NONE}},
        {GR_COLORCOMBINE_TEXTURE_ADD_ITRGB, 1, {{fn::SO_ADD_L, factor::ONE, LIT, OTX, 0}},
         {ADD, TEXTURE, DIFFUSE, NONE}},
        {GR_COLORCOMBINE_TEXTURE_SUB_ITRGB, 1, {{fn::SO_MINUS_L, factor::ONE, LIT, OTX, 0}},
         {SUBTRACT, TEXTURE, DIFFUSE, NONE}},
        {GR_COLORCOMBINE_CCRGB_BLEND_ITRGB_ON_TEXALPHA, 1, {{fn::SO_MINUS_L_ADD_L, factor::TEXTURE_ALPHA, LCO, OIT, 0}},
         {BLENDTEXTUREALPHA, DIFFUSE, TFACTOR, NONE}},
        {GR_COLORCOMBINE_DIFF_SPEC_A, 1, {{fn::SO_ADD_L, factor::LOCAL_ALPHA, LIT, OTX, 0}},
         {BLENDDIFFUSEALPHA, TEXTURE, DIFFUSE, NONE}},
        {GR_COLORCOMBINE_DIFF_SPEC_B, 2, {{SO, factor::ONE, LIT, OTX, 0}, {fn::SO_ADD_LA, factor::LOCAL, LIT, OTX, 0}},
         {MODULATECOLOR_ADDALPHA, DIFFUSE, TEXTURE, NONE}},
        {GR_COLORCOMBINE_ONE, 1, {ONE_ARGS}, {ADD, TFACTOR, TFACTOR | COMPLEMENT, NONE}},
        {17, 1, {ONE_ARGS}, {ADD, TFACTOR, TFACTOR | COMPLEMENT, NONE}},
        {100, 1, {ONE_ARGS}, {ADD, TFACTOR, TFACTOR | COMPLEMENT, NONE}},
        {-1, 1, {ONE_ARGS}, {ADD, TFACTOR, TFACTOR | COMPLEMENT, NONE}},
        {INT32_MIN, 1, {ONE_ARGS}, {ADD, TFACTOR, TFACTOR | COMPLEMENT, NONE}},
        {INT32_MAX, 1, {ONE_ARGS}, {ADD, TFACTOR, TFACTOR | COMPLEMENT, NONE}},
    };
    for (const auto &f : functions) {
        ColorCombineCalls got = colorCombineFunctionCalls(f.value);
        // This has to be an ASSERT, because the count is used to index calls below: a count of 0
        // would read calls[-1]. A mismatch ends the whole test, including the alpha source checks
        // further down.
        ASSERT_EQ(got.count, f.count) << "function " << f.value;
        for (int i = 0; i < f.count; i++)
            EXPECT_TRUE(argumentsAre(got.calls[i], f.calls[i])) << "function " << f.value << " call " << i;
        // Each set replaces the stage setting of the one before, so only the last decides the
        // result. For GR_COLORCOMBINE_DIFF_SPEC_B that is MODULATECOLOR_ADDALPHA, not the
        // SELECTARG1 of its first set.
        EXPECT_TRUE(stageIs(colorCombineStage(got.calls[got.count - 1], 0), f.stage)) << "function " << f.value;
    }

    // Texture alpha times iterated alpha, which is also what modes outside the named four are
    // expected to give.
    constexpr CombineArguments LAST = {SO, factor::LOCAL, LIT, OTX, 0};
    // ALPHA_FALLBACK serves as the expected stage for iterated alpha because it selects DIFFUSE,
    // which carries the iterated value.
    static const struct { GrAlphaSource_t mode; CombineArguments args; Expected stage; } sources[] = {
        {GR_ALPHASOURCE_CC_ALPHA, {LO, factor::ZERO, LCO, OCO, 0}, {SELECTARG1, TFACTOR, TFACTOR, NONE}},
        {GR_ALPHASOURCE_ITERATED_ALPHA, {LO, factor::ZERO, LIT, OCO, 0}, ALPHA_FALLBACK},
        {GR_ALPHASOURCE_TEXTURE_ALPHA, {SO, factor::ONE, LCO, OTX, 0}, {SELECTARG1, TEXTURE, TFACTOR, NONE}},
        {GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA, LAST, {MODULATE, DIFFUSE, TEXTURE, NONE}},
        {4, LAST, {MODULATE, DIFFUSE, TEXTURE, NONE}},
        {-1, LAST, {MODULATE, DIFFUSE, TEXTURE, NONE}},
        {INT32_MIN, LAST, {MODULATE, DIFFUSE, TEXTURE, NONE}},
        {INT32_MAX, LAST, {MODULATE, DIFFUSE, TEXTURE, NONE}},
    };
    for (const auto &s : sources) {
        CombineArguments got = alphaSourceArguments(s.mode);
        // Arguments and stage are checked separately, so a failure shows whether the mode mapping
        // or the alpha combine lookup is at fault.
        EXPECT_TRUE(argumentsAre(got, s.args)) << "mode " << s.mode;
        EXPECT_TRUE(stageIs(alphaCombineStage(got, 0), s.stage)) << "mode " << s.mode;
    }
}
