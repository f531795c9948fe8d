/*
 * Unpacks one colour whose four bytes all differ under each listed format, so a misplaced channel
 * shows; formats 7 and -1 expect the order of format 2.
 */
#include <gtest/gtest.h>
#include "color_format.h"

TEST(ColorFormat, EveryByteOrder)
{
    static const struct { FxI32 format; FxU8 a, r, g, b; } cases[] = {
        {0, 0x11, 0x22, 0x33, 0x44}, {1, 0x11, 0x44, 0x33, 0x22}, {2, 0x44, 0x11, 0x22, 0x33},
        {3, 0x44, 0x33, 0x22, 0x11}, {7, 0x44, 0x11, 0x22, 0x33}, {-1, 0x44, 0x11, 0x22, 0x33},
    };
    for (const auto &c : cases) {
        UnpackedColor u = unpackGrColor(0x11223344u, c.format);
        EXPECT_EQ(packArgb(u.a, u.r, u.g, u.b), packArgb(c.a, c.r, c.g, c.b)) << "format " << c.format;
    }
}
