// The frame-buffer arithmetic with any write mode, rules, page list, screen
// size, region and stride: buffers of exactly their size with guard texels
// around the locked rows, so nothing outside the screen's buffer, the rows
// the page list covers, the clipped region or the application's rows is
// read or written.
#include <stdint.h>
#include <string.h>
#include <vector>
#include "lfb_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    struct Header {
        int32_t mode;
        uint8_t pipeline, keyMode, writeColorFormat, origin;
        uint8_t width, height, pageShift, pageCount;
        uint32_t regionX, regionY, regionWidth, regionHeight;
        int32_t stride;
        uint8_t keyRgb[3];
    } h;
    memset(&h, 0, sizeof(h));
    size_t used = size < sizeof(h) ? size : sizeof(h);
    if (size) memcpy(&h, data, used);

    const FxU32 w = h.width % 40 + 1, ht = h.height % 40 + 1;
    const FxU32 pageSize = 4u << (h.pageShift % 8);
    const FxU32 bytes = w * ht * 4;
    std::vector<FxU8> buffer(data + used, data + size);
    buffer.resize(bytes);

    // Ascending pages inside the buffer, from the input.
    std::vector<uint64_t> pages;
    uint64_t at = 0;
    for (FxU32 n = 0; n < h.pageCount % 16 && n + used < size; n++) {
        at += (uint64_t)data[used + n] * pageSize;
        if (at >= bytes) break;
        pages.push_back(at);
        at += pageSize;
    }
    LfbWriteRules rules = {h.mode, h.pipeline, h.writeColorFormat, h.keyMode % 2,
                           {h.keyRgb[0], h.keyRgb[1], h.keyRgb[2]}};
    FxI32 origin = h.origin % 2;
    FxU32 b = lfbPixelSize(h.mode);
    LfbRows rows = lfbDirtyRows(pages.data(), pages.size(), pageSize, b, w, ht, origin);
    if (rows.first > rows.end || rows.end > ht) __builtin_trap();
    const FxU32 guard = 0xA5A5A5A5;
    FxU32 lockedRows = rows.end - rows.first;
    std::vector<FxU32> texels((size_t)(lockedRows + 2) * w, guard);
    LfbTexels out = {(FxU8 *)&texels[w], (int64_t)w * 4, rows};
    LfbConversion conversion =
        lfbConvertWrittenPages(rules, buffer.data(), pages.data(), pages.size(), pageSize, w, ht, origin, out);
    size_t written = conversion.texels;
    if (conversion.touchedPages > pages.size()) __builtin_trap();
    size_t changed = 0;
    for (size_t i = 0; i < texels.size(); i++) {
        bool inside = i >= w && i < (size_t)(lockedRows + 1) * w;
        if (!inside && texels[i] != guard) __builtin_trap();
        if (inside && texels[i] != guard) changed++;
    }
    if (changed > written) __builtin_trap();
    // Written whole, the rows are what clearing them and converting gives.
    std::vector<FxU32> cleared(texels.size(), guard), whole(texels.size(), guard);
    memset(&cleared[w], 0, (size_t)lockedRows * w * 4);
    LfbTexels clearedOut = {(FxU8 *)&cleared[w], (int64_t)w * 4, rows};
    LfbTexels wholeOut = {(FxU8 *)&whole[w], (int64_t)w * 4, rows};
    LfbConversion want =
        lfbConvertWrittenPages(rules, buffer.data(), pages.data(), pages.size(), pageSize, w, ht, origin, clearedOut);
    LfbConversion got =
        lfbConvertWrittenRows(rules, buffer.data(), pages.data(), pages.size(), pageSize, w, ht, origin, wholeOut);
    if (got.texels != want.texels || got.touchedPages != want.touchedPages || whole != cleared) __builtin_trap();

    // A region write from rows of exactly the region's bytes.
    LfbRegion region = lfbClipRegion(h.regionX, h.regionY, h.regionWidth, h.regionHeight, w, ht);
    LfbRows regionRows = lfbRegionRows(h.regionY, h.regionHeight, ht);
    if (regionRows.first > regionRows.end || regionRows.end > ht) __builtin_trap();
    if (region.width > 0 && region.height > 0) {
        if (region.x + region.width > w || region.y + region.height > ht) __builtin_trap();
        if (region.y < regionRows.first || region.y + region.height > regionRows.end) __builtin_trap();
        FxU32 s = lfbPixelSize(h.mode);
        int64_t step = lfbRegionRowStep(h.stride % 512, s);
        int64_t span = (step < 0 ? -step : step);
        int64_t rowBytes = (int64_t)region.width * s;
        if (span < rowBytes) span = rowBytes, step = step < 0 ? -rowBytes : rowBytes;
        std::vector<FxU8> source((size_t)(span * (region.height - 1) + rowBytes));
        const FxU8 *first = step < 0 ? source.data() + (size_t)(span * (region.height - 1)) : source.data();
        FxU32 regionLocked = regionRows.end - regionRows.first;
        std::vector<FxU32> target((size_t)(regionLocked + 2) * w, guard);
        lfbConvertRegion(h.mode, first, step, region, (FxU8 *)&target[w], (int64_t)w * 4, regionRows.first);
        for (size_t i = 0; i < target.size(); i++)
            if ((i < w || i >= (size_t)(regionLocked + 1) * w) && target[i] != guard) __builtin_trap();
        // The same region read out of a 16-bit surface into rows of exactly
        // the width asked for.
        std::vector<FxU8> surface((size_t)w * ht * 2);
        FxU32 dstStride = region.width * 2 + (h.pageShift & 1);
        std::vector<FxU8> destination((size_t)(dstStride / 2 * 2) * (region.height - 1) + region.width * 2);
        lfbCopyRegionOut(surface.data(), (int64_t)w * 2, region, destination.data(), dstStride);
    }
    return 0;
}
