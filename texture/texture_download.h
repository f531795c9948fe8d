// The download's arithmetic: level geometry, address mapping, the span of
// rows in texture memory and the bounded copy into it. Portable: no
// platform call.
#ifndef GLIDE2X_TEXTURE_DOWNLOAD_H
#define GLIDE2X_TEXTURE_DOWNLOAD_H

#include <stddef.h>
#include "glide.h"

struct LevelGeometry {
    // Integer division of the level size by the aspect ratio's divisors, so
    // the thin levels of a long mipmap may have no rows or no columns.
    FxU32 width;
    FxU32 height;
    FxU32 bytesPerTexel;
};

// Any LOD, aspect ratio and format is safe: unknown LODs give one texel,
// unknown aspect ratios 1x1, formats from 8 up two bytes per texel.
LevelGeometry levelGeometry(GrLOD_t lod, GrAspectRatio_t aspectRatio, GrTextureFormat_t format);

// 1 for formats below 8, compared as signed numbers, 2 for all others.
FxU32 downloadBytesPerTexel(GrTextureFormat_t format);

// 0x80000000 to 0xBFFFFFFF lose their top bit; whatever then lies outside
// the texture memory becomes its last address.
FxU32 downloadAddress(FxU32 startAddress);

// Bytes spanStart up to spanEnd hold rows start to end; 64-bit so that no
// row number can wrap the span back into the memory.
struct DownloadSpan {
    long long start;
    long long end;
};

DownloadSpan downloadSpan(FxU32 address, FxI32 startRow, FxI32 endRow, const LevelGeometry &level);

// Byte i of memory becomes byte i - span.start of data, for the bytes of the
// span that lie in memory and come from the first dataSize bytes of data.
void copyDownloadSpan(FxU8 *memory, size_t memorySize, const DownloadSpan &span, const FxU8 *data,
                      size_t dataSize);

#endif
