// The in-memory DDS image D3DX9 turns into a texture: a header for an
// uncompressed A8R8G8B8 image of the wanted size, then its zeroed pixels.
#ifndef GLIDE2X_DDS_IMAGE_H
#define GLIDE2X_DDS_IMAGE_H

#include "glide.h"

enum { DDS_HEADER_SIZE = 128 };

// Bytes of a whole image: header plus width x height pixels of 4 bytes.
inline FxU32 ddsImageSize(FxU32 width, FxU32 height)
{
    return width * height * 4 + DDS_HEADER_SIZE;
}

// Writes the 128 header bytes; the pixel area behind them is left alone.
void makeDdsHeader(FxU8 *buffer, FxU32 width, FxU32 height);

#endif
