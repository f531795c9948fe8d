// Packed colours the application passes are read in the byte order it chose
// at window open.
#ifndef GLIDE2X_COLOR_FORMAT_H
#define GLIDE2X_COLOR_FORMAT_H

#include "glide.h"

struct UnpackedColor { FxU8 a, r, g, b; };

// Format 0 ARGB, 1 ABGR, 2 RGBA, 3 BGRA; any other value reads as RGBA.
UnpackedColor unpackGrColor(GrColor_t value, FxI32 colorFormat);

// The device's A8R8G8B8 form.
inline FxU32 packArgb(FxU8 a, FxU8 r, FxU8 g, FxU8 b)
{
    return ((FxU32)a << 24) | ((FxU32)r << 16) | ((FxU32)g << 8) | b;
}

#endif
