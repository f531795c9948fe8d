// Constant colour bytes and packing, the combined gamma and the ramp.
#include <math.h>
#include <gtest/gtest.h>
#include "constant_color_gamma_logic.h"
#include "color_format.h"

// A colour component keeps the low byte of the float truncated to a 32-bit integer, so it wraps
// instead of saturating at 255.
TEST(ConstantColor, ComponentTruncatesKeepsLowByteAndIsDefinedEverywhere)
{
    // 511 is 0x1FF and keeps 0xFF, 256 keeps 0, and -1 is 0xFFFFFFFF and gives 255. -0.5 truncates
    // toward zero. Beyond the range the bounds 0x7FFFFFFF and 0x80000000 supply the low bytes 255
    // and 0.
    static const struct { float value; FxU8 byte; } cases[] = {
        {0.0f, 0}, {128.7f, 128}, {255.0f, 255}, {255.9f, 255}, {256.0f, 0}, {511.0f, 255}, {-0.5f, 0},
        {-1.0f, 255}, {-256.0f, 0},
        // Past the 32-bit range the bounds count; NaN is 0.
        {2147483648.0f, 255}, {1e10f, 255}, {INFINITY, 255}, {-2147483648.0f, 0}, {-1e10f, 0},
        {-INFINITY, 0}, {NAN, 0}, {-NAN, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(colorComponentByte(c.value), c.byte) << "value " << c.value;
}

TEST(ConstantColor, PackedInTheApplicationsOrder)
{
    // The four components differ, so a swapped pair changes the packed value. Formats 9 and -1
    // fall back to the layout of format 2.
    static const struct { FxI32 format; GrColor_t packed; } cases[] = {
        {0, 0xFF008040}, {1, 0xFF408000}, {2, 0x008040FF}, {3, 0x408000FF}, {9, 0x008040FF}, {-1, 0x008040FF},
    };
    for (const auto &c : cases) {
        GrColor_t packed = packGrColor(0xFF, 0x00, 0x80, 0x40, c.format);
        EXPECT_EQ(packed, c.packed) << "format " << c.format;
        // Unpacking with the same format must undo the packing, which also holds for the fallback
        // formats.
        UnpackedColor back = unpackGrColor(packed, c.format);
        EXPECT_EQ(packArgb(back.a, back.r, back.g, back.b), 0xFF008040u) << "format " << c.format;
    }
}

TEST(Gamma, CombinedWithTheSetting)
{
    // The result is setting + gamma - 1, capped at 20: 1.4 + 0.6 - 1 is 1.0, and 1.2 with 30 would
    // be 30.2. A negative or NaN gamma counts as 1, which leaves the setting unchanged.
    static const struct { float setting, gamma, v; } cases[] = {
        {1.2f, 1.0f, 1.2f}, {1.0f, 1.0f, 1.0f}, {1.4f, 0.6f, 1.0f}, {1.2f, -5.0f, 1.2f}, {1.2f, 30.0f, 20.0f},
        {1.0f, 20.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, NAN, 1.0f}, {1.0f, INFINITY, 20.0f},
        {1.3f, -INFINITY, 1.3f},
    };
    for (const auto &c : cases)
        EXPECT_EQ(combinedGamma(c.setting, c.gamma), c.v) << "setting " << c.setting << " gamma " << c.gamma;
}

TEST(Gamma, RampEntries)
{
    FxU16 ramp[GAMMA_RAMP_SIZE];
    buildGammaRamp(1.2f, ramp);
    // An entry is 65535 (i / 255)^(1 / v), rounded to an integer. For i = 128, 0.50196^(1 / 1.2)
    // is about 0.5631, which gives 36900.
    static const struct { int i; FxU16 entry; } at12[] = {
        {0, 0}, {1, 647}, {2, 1153}, {64, 20709}, {128, 36900}, {255, 65535},
    };
    for (const auto &c : at12) EXPECT_EQ(ramp[c.i], c.entry) << "v 1.2 entry " << c.i;
    buildGammaRamp(1.0f, ramp);
    // 65535 / 255 is exactly 257, so gamma 1 has no rounding to allow for.
    for (int i = 0; i < GAMMA_RAMP_SIZE; i++) ASSERT_EQ(ramp[i], 257 * i) << "identity entry " << i;
}

TEST(Gamma, RampStaysInRangeAndRisingForAnyGamma)
{
    // Near 0 the formula's top entries leave 16 bits or become infinite.
    static const float vs[] = {0.0f, 1e-30f, 0.001f, 0.004f, 0.05f, 20.0f, NAN, -1.0f};
    for (float v : vs) {
        FxU16 ramp[GAMMA_RAMP_SIZE];
        // The filler makes an entry that the builder leaves unwritten show up as 0xABAB.
        memset(ramp, 0xAB, sizeof(ramp));
        buildGammaRamp(v, ramp);
        // v == v is false for NaN only. NaN, 0 and negative values are still built here, but
        // without the checks on the end points and the order.
        if (v == v && v > 0.0f) {
            EXPECT_EQ(ramp[0], 0) << "v " << v;
            EXPECT_EQ(ramp[255], 65535) << "v " << v;
            for (int i = 1; i < GAMMA_RAMP_SIZE; i++) ASSERT_GE(ramp[i], ramp[i - 1]) << "v " << v << " entry " << i;
        }
    }
    FxU16 ramp[GAMMA_RAMP_SIZE];
    // The exponent 1 / v is so large that even 254 / 255 raised to it is 0, while 1 stays 1: the
    // ramp becomes a step at its last entry.
    buildGammaRamp(1e-30f, ramp);
    EXPECT_EQ(ramp[254], 0);
    buildGammaRamp(0.0f, ramp);
    EXPECT_EQ(ramp[254], 0);
    buildGammaRamp(NAN, ramp);
    for (int i = 0; i < GAMMA_RAMP_SIZE; i++) ASSERT_EQ(ramp[i], 0) << "NaN entry " << i;
}
