// Parsing of 3DF texture files held in memory: the text header, the NCC
// table or palette, and the big-endian texels. Portable: no platform call.
#ifndef GLIDE2X_TDF_PARSE_H
#define GLIDE2X_TDF_PARSE_H

#include <stddef.h>
#include <vector>
#include "glide.h"

#define TEXTURE_FILE_HEADER_BYTES 60
// Above the 174,762 bytes of a full 16-bit chain from 256x256 down.
#define MAX_TEXTURE_FILE_BYTES 200000

struct TdfHeader {
    GrLOD_t smallLod, largeLod;
    GrAspectRatio_t aspectRatio;
    GrTextureFormat_t format;
    bool hasShape; // false when an aspect number is 0: width and height are unknown
    FxU32 width, height;
};

// Scans the header text in the first TEXTURE_FILE_HEADER_BYTES of the file.
// false when the text does not give all six values (version, format name,
// two level numbers, two aspect numbers).
bool tdfParseHeader(const FxU8 *file, size_t size, TdfHeader *header);

// The offset of the byte after the fourth line feed of the header bytes; 0
// when they hold fewer than four.
size_t tdfDataOffset(const FxU8 *file, size_t size);

// Takes the NCC table (formats 1 and 9: yRGB, iRGB, qRGB only) or the palette
// (5 and 14) into *table and every texel byte after it into *texels, 16-bit
// texels (formats 8 and up) exchanged into little-endian order through
// guEndianSwapBytes. Only the first MAX_TEXTURE_FILE_BYTES of the file count.
// false, with *table and *texels untouched, when the file has no data offset
// or ends inside its table.
bool tdfReadData(const FxU8 *file, size_t size, GrTextureFormat_t format, GuTexTable *table,
                 std::vector<FxU8> *texels);

#endif
