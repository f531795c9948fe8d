// The download's arithmetic. No platform call: this builds natively too.
#include <string.h>
#include "texture_download.h"

namespace {

struct AspectDivisors { FxU32 width, height; };

// Indexed by GrAspectRatio_t, 8x1 to 1x8.
const AspectDivisors ASPECT_DIVISORS[] = {
    {1, 8}, {1, 4}, {1, 2}, {1, 1}, {2, 1}, {4, 1}, {8, 1},
};
const int ASPECT_COUNT = sizeof(ASPECT_DIVISORS) / sizeof(ASPECT_DIVISORS[0]);

const FxU32 LAST_ADDRESS = 0x7FFFFF;

} // namespace

FxU32 downloadBytesPerTexel(GrTextureFormat_t format)
{
    return format < GR_TEXFMT_ARGB_8332 ? 1 : 2;
}

LevelGeometry levelGeometry(GrLOD_t lod, GrAspectRatio_t aspectRatio, GrTextureFormat_t format)
{
    const FxU32 size = lod >= GR_LOD_256 && lod < GR_LOD_1 ? 256u >> lod : 1u;
    const AspectDivisors &divisors =
        aspectRatio >= 0 && aspectRatio < ASPECT_COUNT ? ASPECT_DIVISORS[aspectRatio] : ASPECT_DIVISORS[GR_ASPECT_1x1];
    LevelGeometry level;
    level.width = size / divisors.width;
    level.height = size / divisors.height;
    level.bytesPerTexel = downloadBytesPerTexel(format);
    return level;
}

FxU32 downloadAddress(FxU32 startAddress)
{
    FxU32 address = startAddress;
    if (address >= 0x80000000u && address <= 0xBFFFFFFFu) address -= 0x80000000u;
    return address > LAST_ADDRESS ? LAST_ADDRESS : address;
}

DownloadSpan downloadSpan(FxU32 address, FxI32 startRow, FxI32 endRow, const LevelGeometry &level)
{
    const long long rowBytes = (long long)level.width * level.bytesPerTexel;
    DownloadSpan span;
    span.start = (long long)address + startRow * rowBytes;
    span.end = (long long)address + ((long long)endRow + 1) * rowBytes;
    return span;
}

void copyDownloadSpan(FxU8 *memory, size_t memorySize, const DownloadSpan &span, const FxU8 *data,
                      size_t dataSize)
{
    long long first = span.start < 0 ? 0 : span.start;
    long long last = span.end;
    if (last > (long long)memorySize) last = (long long)memorySize;
    // A span longer than the level (an end row past the last) would read past
    // the bytes the caller vouched for.
    if (last > span.start + (long long)dataSize) last = span.start + (long long)dataSize;
    // A re-conversion hands in the very bytes it would copy.
    if (first >= last || data + (first - span.start) == memory + first) return;
    memmove(memory + first, data + (first - span.start), (size_t)(last - first));
}
