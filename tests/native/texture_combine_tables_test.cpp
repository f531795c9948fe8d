// The texture invert flags on stage-0 arguments, and grTexCombineFunction's
// argument sets over the whole 32-bit range of function values.
#include <limits.h>
#include <gtest/gtest.h>
#include "texture_combine_tables.h"

// The complement is the bit 0x10 on the texture argument 0x02. The flag sets or clears it and does
// not toggle it: 0x12 with invert 1 stays 0x12, and 0x12 with invert 0 goes back to 0x02.
TEST(TextureInvert, OnlyThePlainAndTheComplementedTextureChange)
{
    // 0xFFFFFFFF contains the bits of 0x02 and must still pass unchanged, so the argument has to
    // be compared as a whole and not by a mask.
    static const struct { FxU32 argument; FxBool invert; FxU32 expected; } cases[] = {
        {0x02, 1, 0x12}, {0x12, 1, 0x12}, {0x02, 0, 0x02}, {0x12, 0, 0x02},
        // Only exactly 1 inverts.
        {0x02, 2, 0x02}, {0x12, 2, 0x02}, {0x02, -1, 0x02}, {0x12, -1, 0x02},
        // Alpha-replicated textures and the other sources stay.
        {0x22, 1, 0x22}, {0x32, 0, 0x32}, {0x22, 0, 0x22}, {0x32, 1, 0x32},
        {0x00, 1, 0x00}, {0x03, 1, 0x03}, {0x13, 0, 0x13}, {0x10, 0, 0x10}, {0x01, 1, 0x01},
        {0xFFFFFFFF, 0, 0xFFFFFFFF}, {0xFFFFFFFF, 1, 0xFFFFFFFF},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textureArgumentForInvert(c.argument, c.invert), c.expected)
            << "argument 0x" << std::hex << c.argument << " invert " << std::dec << c.invert;
}

TEST(TexCombineFunction, ArgumentSetsAndTheValuesThatMakeNoCall)
{
    const int Z = GR_COMBINE_FUNCTION_ZERO, L = GR_COMBINE_FUNCTION_LOCAL, SO = GR_COMBINE_FUNCTION_SCALE_OTHER,
              SOAL = GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL, SOML = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL;
    const int FZ = GR_COMBINE_FACTOR_ZERO, FL = GR_COMBINE_FACTOR_LOCAL, F1 = GR_COMBINE_FACTOR_ONE;
    // ONE has the same functions and factors as ZERO, but both invert flags are 1, which turns the
    // zero into one. Rows with calls false leave expected empty because it is not compared.
    static const struct { GrTextureCombineFnc_t function; bool calls; TexCombineArguments expected; } cases[] = {
        {GR_TEXTURECOMBINE_ZERO, true, {Z, FZ, Z, FZ, 0, 0}},
        {GR_TEXTURECOMBINE_DECAL, true, {L, FZ, L, FZ, 0, 0}},
        {GR_TEXTURECOMBINE_OTHER, true, {SO, F1, SO, F1, 0, 0}},
        {GR_TEXTURECOMBINE_ADD, true, {SOAL, F1, SOAL, F1, 0, 0}},
        {GR_TEXTURECOMBINE_MULTIPLY, true, {SO, FL, SO, FL, 0, 0}},
        {GR_TEXTURECOMBINE_SUBTRACT, true, {SOML, F1, SOML, F1, 0, 0}},
        {GR_TEXTURECOMBINE_DETAIL, false, {}},
        {GR_TEXTURECOMBINE_DETAIL_OTHER, false, {}},
        {GR_TEXTURECOMBINE_TRILINEAR_ODD, false, {}},
        {GR_TEXTURECOMBINE_TRILINEAR_EVEN, false, {}},
        {GR_TEXTURECOMBINE_ONE, true, {Z, FZ, Z, FZ, 1, 1}},
        {11, false, {}}, {-1, false, {}}, {INT_MAX, false, {}}, {INT_MIN, false, {}},
    };
    for (const auto &c : cases) {
        // The fill shows whether a function value that makes no call wrote to the result anyway.
        const TexCombineArguments untouched = {-7, -7, -7, -7, -7, -7};
        TexCombineArguments got = untouched;
        // The return value is checked first and stops the test, since the comparison below depends
        // on which of the two outcomes applies.
        ASSERT_EQ(texCombineFunctionArguments(c.function, &got), c.calls) << "function " << c.function;
        const TexCombineArguments &e = c.calls ? c.expected : untouched;
        // All six fields are compared in one check, so a failure prints both complete sets side by
        // side.
        EXPECT_TRUE(got.rgbFunction == e.rgbFunction && got.rgbFactor == e.rgbFactor &&
                    got.alphaFunction == e.alphaFunction && got.alphaFactor == e.alphaFactor &&
                    got.rgbInvert == e.rgbInvert && got.alphaInvert == e.alphaInvert)
            << "function " << c.function << ": expected " << e.rgbFunction << " " << e.rgbFactor << " "
            << e.alphaFunction << " " << e.alphaFactor << " " << e.rgbInvert << " " << e.alphaInvert << " got "
            << got.rgbFunction << " " << got.rgbFactor << " " << got.alphaFunction << " " << got.alphaFactor << " "
            << got.rgbInvert << " " << got.alphaInvert;
    }
}
