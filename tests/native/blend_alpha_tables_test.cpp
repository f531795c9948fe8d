// Blend factors, alpha test and dithering, as pure values.
#include <gtest/gtest.h>
#include "blend_alpha_tables.h"

// Passing one value in all four positions checks each output column with a single call. Colour and
// alpha can differ: value 2 gives 9 as colour source but 3 as alpha source, and value 15 gives 11
// everywhere except 3 as colour destination. Values outside the handled set, extremes included,
// give 1 in every position.
TEST(BlendFactors, EveryGlideValueInEveryPosition)
{
    // Glide value; colour source, colour destination, alpha source, alpha destination.
    static const struct { GrAlphaBlendFnc_t glide; BlendFactors want; } cases[] = {
        {0, {1, 1, 1, 1}},     {1, {5, 5, 5, 5}},  {2, {9, 3, 3, 9}},   {3, {7, 7, 7, 7}},
        {4, {2, 2, 2, 2}},     {5, {6, 6, 6, 6}},  {6, {10, 4, 4, 10}}, {7, {8, 8, 8, 8}},
        {15, {11, 3, 11, 11}}, {8, {1, 1, 1, 1}},  {9, {1, 1, 1, 1}},   {14, {1, 1, 1, 1}},
        {16, {1, 1, 1, 1}},    {-1, {1, 1, 1, 1}}, {INT32_MIN, {1, 1, 1, 1}}, {INT32_MAX, {1, 1, 1, 1}},
    };
    for (const auto &c : cases) {
        BlendFactors f = blendFactorsToD3d(c.glide, c.glide, c.glide, c.glide);
        EXPECT_EQ(f.rgbSource, c.want.rgbSource) << "value " << c.glide;
        EXPECT_EQ(f.rgbDestination, c.want.rgbDestination) << "value " << c.glide;
        EXPECT_EQ(f.alphaSource, c.want.alphaSource) << "value " << c.glide;
        EXPECT_EQ(f.alphaDestination, c.want.alphaDestination) << "value " << c.glide;
    }
    // Four different inputs give four different results, 5, 6, 2 and 1, so two swapped positions
    // cannot go unnoticed as they would above.
    BlendFactors mixed = blendFactorsToD3d(1, 5, 4, 0);
    EXPECT_EQ(mixed.rgbSource, 5u);
    EXPECT_EQ(mixed.rgbDestination, 6u);
    EXPECT_EQ(mixed.alphaSource, 2u);
    EXPECT_EQ(mixed.alphaDestination, 1u);
}

TEST(BlendFactors, OffOnlyForOneZeroOneZero)
{
    static const struct { GrAlphaBlendFnc_t a, b, c, d; FxBool enabled; } cases[] = {
        {4, 0, 4, 0, 0}, {4, 0, 0, 0, 1}, {4, 0, 4, 5, 1}, {1, 5, 1, 5, 1}, {0, 4, 0, 4, 1}, {9, 9, 9, 9, 1},
    };
    // All four factors count: 4, 0, 0, 0 differs from the off case only in the alpha source, yet
    // blending stays on.
    for (const auto &c : cases)
        EXPECT_EQ(blendingEnabled(c.a, c.b, c.c, c.d), c.enabled) << c.a << "," << c.b << "," << c.c << "," << c.d;
}

TEST(AlphaTest, NeverAndUnknownPassEverythingOnlyAlwaysTurnsItOff)
{
    static const struct { GrCmpFnc_t function; FxU32 enable, d3d; } cases[] = {
        {0, 1, 8}, {1, 1, 2}, {2, 1, 3}, {3, 1, 4}, {4, 1, 5}, {5, 1, 6}, {6, 1, 7}, {7, 0, 8},
        {8, 1, 8}, {12, 1, 8}, {-1, 1, 8}, {INT32_MIN, 1, 8},
    };
    for (const auto &c : cases) {
        // Functions 0 to 6 are checked with the test enabled; 7 disables it but still sets
        // function 8.
        AlphaTest t = alphaTestToD3d(c.function);
        EXPECT_EQ(t.enable, c.enable) << "function " << c.function;
        EXPECT_EQ(t.function, c.d3d) << "function " << c.function;
    }
}

TEST(Dither, OnFor2x2And4x4Only)
{
    // Mode 3 expects 0, so a plain non-zero check would not do.
    static const struct { GrDitherMode_t mode; FxU32 enable; } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {-1, 0}};
    for (const auto &c : cases) EXPECT_EQ(ditherEnableToD3d(c.mode), c.enable) << "mode " << c.mode;
}
