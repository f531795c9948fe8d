// The w of the fog-table entries and the three generators, against values
// worked out from their formulas and the edge cases programs can pass.
#include <gtest/gtest.h>
#include <math.h>
#include "glide.h"
#include "fog_cases.h"

namespace {

// W(i) worked out independently: 2^(3 + floor(i / 4)) / (8 - i mod 4).
float expectedW(int i)
{
    // For negative i the C++ remainder is negative, so 4 is added and the remainder taken again,
    // and floor rounds down where an integer division would round toward 0. For i = -1 this gives
    // 2^2 / (8 - 3) = 0.8, and for i = 63 it gives 2^18 / 5 = 52428.8.
    return (float)(ldexp(1.0, 3 + (int)floor(i / 4.0)) / (8 - (((i % 4) + 4) % 4)));
}

// Wrapping the array in a struct lets the helpers return a table by value and lets a test case
// hold one.
struct Table { GrFog_t e[GR_FOG_TABLE_SIZE]; };

// Expected table for cases in which every entry is the same.
Table filledWith(int value)
{
    Table t;
    for (GrFog_t &e : t.e) e = (GrFog_t)value;
    return t;
}

// Entries below `first` hold `low`, the rest `high`.
Table stepTable(int first, int low, int high)
{
    // With first = 63 only the last entry is high, which is the shape of the exponential tables
    // without any density.
    Table t;
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) t.e[i] = (GrFog_t)(i < first ? low : high);
    return t;
}

// Returns one text for all entries that differ and an empty string for equal tables. Comparing it
// with "" therefore reports every wrong entry in a single failure.
std::string differences(const Table &expected, const GrFog_t *got)
{
    std::string text;
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++)
        if (expected.e[i] != got[i])
            text += " [" + std::to_string(i) + "] expected " + std::to_string(expected.e[i]) + " got " +
                    std::to_string(got[i]);
    return text;
}

} // namespace

TEST(FogTableIndexToW, TableOfIndices)
{
    // Index 511 is the last one that fits a float: 2^130 / 5 lies just below 2^128. The comparison
    // is exact, so the generator has to round to the same float as these constants.
    static const struct { FxI32 i; float w; } cases[] = {
        {0, 1.0f},          {1, 8.0f / 7.0f},   {2, 4.0f / 3.0f}, {3, 1.6f},      {4, 2.0f},
        {5, 16.0f / 7.0f},  {7, 3.2f},          {31, 204.8f},     {62, 262144.0f / 6.0f},
        {63, 52428.8f},     {-1, 0.8f},         {-4, 0.5f},       {-5, 0.4f},     {500, 0x1p125f},
        {511, (float)(0x1p130 / 5.0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(guFogTableIndexToW(c.i), c.w) << "W(" << c.i << ")";
    // The sweep runs 64 entries past both ends of the table, since the function accepts indices
    // outside it.
    for (int i = -64; i < 128; i++) EXPECT_EQ(guFogTableIndexToW(i), expectedW(i)) << "W(" << i << ")";
}

TEST(FogTableIndexToW, FarOutOfRangeIsInfinityOrZero)
{
    // W(512) would be 2^131 / 8 = 2^128, the first value too large for a float. At the other end
    // W(-1000) is 2^-250, too small for even a denormal float, and becomes 0.
    EXPECT_EQ(guFogTableIndexToW(512), INFINITY);
    EXPECT_EQ(guFogTableIndexToW(0x7FFFFFFF), INFINITY);
    EXPECT_EQ(guFogTableIndexToW(-1000), 0.0f);
    EXPECT_EQ(guFogTableIndexToW((FxI32)0x80000000), 0.0f);
}

TEST(FogGenerateExp, EntriesFollowTheFormula)
{
    for (float density : {0.001f, 0.01f, 0.05f, 0.3f, 1.0f, 2.5f}) {
        GrFog_t got[GR_FOG_TABLE_SIZE];
        guFogGenerateExp(got, density);
        Table expected;
        // The cast drops the fraction instead of rounding, so 254.9 is stored as 254. The expected
        // value is worked out in double precision from the float w.
        for (int i = 0; i < GR_FOG_TABLE_SIZE; i++)
            expected.e[i] = (GrFog_t)((1.0 - exp(-(double)density * expectedW(i))) * 255.0);
        // The last entry is full fog whatever the density. The formula gives that anyway for the
        // densities here, but not for density 0, which the edge cases below cover.
        expected.e[63] = 255;
        EXPECT_EQ(differences(expected, got), "") << "density " << density;
    }
    // Worked by hand: 255 (1 - e^-W) for W = 1, 8/7, 4/3, 1.6, 2.
    GrFog_t got[GR_FOG_TABLE_SIZE];
    guFogGenerateExp(got, 1.0f);
    // For W = 1 the value is 255 x 0.6321 = 161.19, and for W = 2 it is 255 x 0.8647 = 220.49,
    // both cut to the integer.
    const int first[] = {161, 173, 187, 203, 220};
    for (int i = 0; i < 5; i++) EXPECT_EQ(got[i], first[i]) << "entry " << i;
}

TEST(FogGenerateExp2, EntriesFollowTheFormula)
{
    for (float density : {0.001f, 0.01f, 0.05f, 0.3f, 1.0f}) {
        GrFog_t got[GR_FOG_TABLE_SIZE];
        guFogGenerateExp2(got, density);
        Table expected;
        for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) {
            // The product is squared, so the sign of the density has no effect, unlike in the
            // plain exponential.
            double x = (double)density * expectedW(i);
            expected.e[i] = (GrFog_t)((1.0 - exp(-x * x)) * 255.0);
        }
        expected.e[63] = 255;
        EXPECT_EQ(differences(expected, got), "") << "density " << density;
    }
    // Worked by hand: 255 (1 - e^-(W/2)^2) for W = 1, 2 (entries 0 and 4).
    GrFog_t got[GR_FOG_TABLE_SIZE];
    guFogGenerateExp2(got, 0.5f);
    // Density times W is 0.5 here, and 255 (1 - e^-0.25) is 56.4. For entry 4 the product is 1,
    // which gives the same 161 as the plain exponential with density 1 at W = 1.
    EXPECT_EQ(got[0], 56);
    EXPECT_EQ(got[4], 161);
}

TEST(FogGenerateLinear, EntriesFollowTheFormula)
{
    // With near 1000 and far 1 the divisor is negative and the fog runs backwards: W = 1 gives
    // -999 / -999, full fog, and any W above 1000 gives none.
    static const struct { float nearW, farW; } cases[] = {
        {1.0f, 1000.0f}, {0.0f, 100000.0f}, {10.0f, 300.0f}, {-50.0f, 50.0f}, {1000.0f, 1.0f},
    };
    for (const auto &c : cases) {
        GrFog_t got[GR_FOG_TABLE_SIZE];
        guFogGenerateLinear(got, c.nearW, c.farW);
        Table expected;
        for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) {
            double f = ((double)expectedW(i) - c.nearW) / (double)(c.farW - c.nearW);
            // Values outside 0 to 1 are cut before the cast, because converting a number that does
            // not fit the entry type would not give a usable result.
            expected.e[i] = (GrFog_t)(f > 1.0 ? 255.0 : f < 0.0 ? 0.0 : f * 255.0);
        }
        EXPECT_EQ(differences(expected, got), "") << "near " << c.nearW << " far " << c.farW;
    }
    // Entry 63 is not forced to 255: W(63) / 100000 of the way.
    GrFog_t got[GR_FOG_TABLE_SIZE];
    guFogGenerateLinear(got, 0.0f, 100000.0f);
    // 52428.8 / 100000 x 255 is 133.7, cut to 133.
    EXPECT_EQ(got[63], 133);
    EXPECT_EQ(got[40], 2) << "W(40) = 1024 is 1024 / 100000 of the way";
}

// Densities and ranges programs may pass, sound or not: every entry stays a
// value of 0 to 255 and not-a-number counts as no fog.
TEST(FogGenerators, EdgeCases)
{
    const float nan = NAN, inf = INFINITY;
    // Kind 0 is linear with a as near and b as far, kind 1 is exp and kind 2 is exp2, both with a
    // as density and b unused. With near = far = 2, entry 4 computes 0 / 0, which is NaN and gives
    // 0, while later entries divide a positive number by 0 and become 255. With density -inf, exp
    // yields minus infinity, cut to 0, and only the forced last entry is 255.
    static const struct { int kind; float a, b; Table expected; const char *name; } cases[] = {
        {0, 0.0f, 1.0f, filledWith(255), "linear 0..1: full fog from W(0) = 1 on"},
        {0, 2.0f, 2.0f, stepTable(5, 0, 255), "linear near = far = W(4): fog only beyond it"},
        {0, 100.0f, 100.0f, stepTable(27, 0, 255), "linear near = far between W(26) and W(27)"},
        {0, nan, 1.0f, filledWith(0), "linear near NaN"},
        {0, 0.0f, nan, filledWith(0), "linear far NaN"},
        {0, -inf, inf, filledWith(0), "linear infinite range"},
        {0, 0.0f, -1.0f, filledWith(0), "linear far behind the eye"},
        {0, -inf, 0.0f, filledWith(0), "linear near -inf"},
        {1, 0.0f, 0, stepTable(63, 0, 255), "exp density 0"},
        {1, -0.5f, 0, stepTable(63, 0, 255), "exp negative density"},
        {1, -inf, 0, stepTable(63, 0, 255), "exp density -inf"},
        {1, nan, 0, stepTable(63, 0, 255), "exp density NaN"},
        {1, inf, 0, filledWith(255), "exp density inf"},
        {1, 1e30f, 0, filledWith(255), "exp huge density"},
        {2, 0.0f, 0, stepTable(63, 0, 255), "exp2 density 0"},
        {2, nan, 0, stepTable(63, 0, 255), "exp2 density NaN"},
        {2, inf, 0, filledWith(255), "exp2 density inf"},
        {2, -inf, 0, filledWith(255), "exp2 density -inf: squared"},
        {2, 1e30f, 0, filledWith(255), "exp2 huge density"},
    };
    for (const auto &c : cases) {
        GrFog_t got[GR_FOG_TABLE_SIZE];
        // The expected tables hold only 0 and 255, so an entry still at 0xA5 is reported as a
        // difference.
        memset(got, 0xA5, sizeof(got));
        if (c.kind == 0) guFogGenerateLinear(got, c.a, c.b);
        if (c.kind == 1) guFogGenerateExp(got, c.a);
        if (c.kind == 2) guFogGenerateExp2(got, c.a);
        EXPECT_EQ(differences(c.expected, got), "") << c.name;
    }
    // A negative density squared is the positive one.
    GrFog_t positive[GR_FOG_TABLE_SIZE], negative[GR_FOG_TABLE_SIZE];
    guFogGenerateExp2(positive, 0.01f);
    guFogGenerateExp2(negative, -0.01f);
    EXPECT_EQ(memcmp(positive, negative, sizeof(positive)), 0);
}

// A write through the null pointer would stop the process under the sanitizer.
TEST(FogGenerators, NullTableIsIgnored)
{
    guFogGenerateLinear(nullptr, 0.0f, 1.0f);
    guFogGenerateExp(nullptr, 1.0f);
    guFogGenerateExp2(nullptr, 1.0f);
}

// Pins the bits the Windows build must reproduce.
TEST(FogGenerators, ChecksumOverManyArguments)
{
    // A mismatch here says only that some byte of some table changed. The formula tests above are
    // the ones that name the entry.
    EXPECT_EQ(fogGeneratorsChecksum(), FOG_GENERATORS_CHECKSUM);
}
