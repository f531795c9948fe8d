// The frame-buffer emulation's arithmetic: which staging rows a set of written
// pages covers, the conversion of written pixels into 32-bit texels, and the
// clipping of regions to the screen. No platform call: built natively and
// fuzzed.
#ifndef GLIDE2X_LFB_CONVERT_H
#define GLIDE2X_LFB_CONVERT_H

#include <stddef.h>
#include <stdint.h>
#include "glide.h"

enum { LFB_MARKER = 0x1002 };

// Bytes per pixel of a write mode (the region source formats use the same
// numbers).
FxU32 lfbPixelSize(FxI32 writeMode);

// What decides the fate of a written pixel at unlock.
struct LfbWriteRules {
    FxI32 writeMode;
    FxU8 pixelPipeline;
    FxI32 writeColorFormat;
    FxI32 chromaKeyMode;
    FxU8 chromaKeyRgb[3];
};

// One written pixel (its first bytes as in the buffer): true with the texel
// (A8R8G8B8, alpha 255) when it is merged, false when it is skipped.
bool lfbConvertWrittenPixel(const LfbWriteRules &rules, const FxU8 *pixel, FxU32 *texel);

// Rows [first, end) of the staging texture, 0 <= first <= end <= height.
struct LfbRows {
    FxU32 first, end;
};

// The rows that the written pages, byte offsets from the buffer start in
// ascending order, can touch. An empty list gives an empty range.
LfbRows lfbDirtyRows(const uint64_t *pageOffsets, size_t count, FxU32 pageSize, FxU32 bytesPerPixel,
                     FxU32 width, FxU32 height, FxI32 origin);

// The staging rows [rows.first, rows.end); `texels` points at row rows.first.
struct LfbTexels {
    FxU8 *texels;
    int64_t pitch;
    LfbRows rows;
};

// What one conversion found: texels written, and pages that held at least
// one pixel other than the marker.
struct LfbConversion {
    size_t texels;
    size_t touchedPages;
};

// Converts the unmarked pixels of the written pages of `buffer` (width x
// height pixels of the rules' size) into the texels; a pixel beyond the
// screen ends its page, and a row outside the texels' range is never written.
LfbConversion lfbConvertWrittenPages(const LfbWriteRules &rules, const FxU8 *buffer, const uint64_t *pageOffsets,
                                     size_t count, FxU32 pageSize, FxU32 width, FxU32 height, FxI32 origin,
                                     const LfbTexels &out);

// As lfbConvertWrittenPages, but every texel of the rows is written: a pixel
// that is not merged, and every pixel no page covers, gives 0. Spares
// clearing the rows first.
LfbConversion lfbConvertWrittenRows(const LfbWriteRules &rules, const FxU8 *buffer, const uint64_t *pageOffsets,
                                    size_t count, FxU32 pageSize, FxU32 width, FxU32 height, FxI32 origin,
                                    const LfbTexels &out);

// Whether watching a buffer's pages pays: on this platform the first write
// to a watched page costs a fault of some 15 to 30 microseconds, so a program
// that rewrote more than half of the screen's bytes gets its pages left
// unwatched (every page filled and scanned, no faults) until it writes less.
bool lfbWatchPays(size_t touchedPages, FxU32 pageSize, FxU32 width, FxU32 height, FxU32 bytesPerPixel);

// A region clipped to the screen; empty when it lies wholly outside.
struct LfbRegion {
    FxU32 x, y, width, height;
};
LfbRegion lfbClipRegion(FxU32 x, FxU32 y, FxU32 width, FxU32 height, FxU32 screenWidth, FxU32 screenHeight);

// The staging rows a region write locks and draws: from its first row to
// one past its last, within the screen.
LfbRows lfbRegionRows(FxU32 y, FxU32 height, FxU32 screenHeight);

// Whether a region source format converts anything.
bool lfbRegionFormatKnown(FxI32 format);

// Converts a clipped region from the application's rows (`source` is its
// first pixel, rows `sourceStride` bytes apart, may be negative) into the
// texels at (region.x, region.y); texels point at row `firstRow`.
void lfbConvertRegion(FxI32 format, const FxU8 *source, int64_t sourceStride, const LfbRegion &region,
                      FxU8 *texels, int64_t pitch, FxU32 firstRow);

// The byte step between the application's rows: the stride truncated to
// whole pixels, toward zero.
int64_t lfbRegionRowStep(FxI32 stride, FxU32 pixelSize);

// Copies a clipped region of 16-bit pixels out of a surface whose row 0 is
// `surface` into the destination, rows `destinationStride` / 2 pixels apart.
void lfbCopyRegionOut(const FxU8 *surface, int64_t surfacePitch, const LfbRegion &region, FxU8 *destination,
                      FxU32 destinationStride);

#endif
