/*
 * Splits a packed 32-bit colour into channels by format: 0x11223344 has red 0x22 under format 0.
 */
#include "color_format.h"

UnpackedColor unpackGrColor(GrColor_t value, FxI32 colorFormat)
{
    FxU8 b3 = (FxU8)(value >> 24), b2 = (FxU8)(value >> 16), b1 = (FxU8)(value >> 8), b0 = (FxU8)value;
    UnpackedColor c;
    switch (colorFormat) {
    case 0: c.a = b3; c.r = b2; c.g = b1; c.b = b0; break;
    case 1: c.a = b3; c.b = b2; c.g = b1; c.r = b0; break;
    case 3: c.b = b3; c.g = b2; c.r = b1; c.a = b0; break;
    // Takes 2 and any unlisted value, so no channel stays unset.
    default: c.r = b3; c.g = b2; c.b = b1; c.a = b0; break;
    }
    return c;
}
