// Texel conversion with any format value, geometry, row range, offset, key
// state and tables, over source bytes held in a buffer of exactly their
// size, on any path of vector code the processor runs: nothing outside the
// source, palette, NCC table or the level's rows of the destination is
// touched, the count is what keying allows, and the bytes and the count are
// those of the tables alone. Rows reach 511 texels, and the source the
// level's length, from a few bytes of header, so the widest loops and their
// tails run under the 1024 bytes an input may have; a level stays at most
// 2048 texels, which bounds a run's work.
#include <algorithm>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "texel_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    struct Header {
        int32_t format;
        uint8_t width, height, extraPitch, opaque;
        int8_t firstRow, lastRow, keyMode, selector;
        int16_t spanStart;
        uint8_t keyRgb[3];
        uint8_t path;       // any TexelPath; one the processor lacks is the widest
        uint8_t wide;       // bit 0: the width byte whole, bit 1: 256 more
        uint16_t sourceBytes;  // the tail repeated up to this length
    } h;
    memset(&h, 0, sizeof(h));
    if (size) memcpy(&h, data, size < sizeof(h) ? size : sizeof(h));
    size_t used = size < sizeof(h) ? size : sizeof(h);

    const FxU32 width = (h.wide & 1) ? h.width + ((h.wide & 2) ? 256 : 0) : h.width % 33;
    const FxU32 height = std::min<FxU32>(h.height % 33, width ? 2048 / width : 32);
    if (!selectTexelPath((TexelPath)(h.path % TEXEL_PATH_COUNT))) selectTexelPath(TEXEL_PATH_WIDEST);

    // Tables on the heap at their exact sizes, filled from the input's tail.
    std::vector<FxU32> palette(256);
    std::vector<GuNccTable> ncc(2);
    std::vector<FxU8> source(data + used, data + size);
    if (!source.empty()) {
        memcpy(ncc.data(), source.data(), source.size() < sizeof(GuNccTable) * 2 ? source.size() : sizeof(GuNccTable) * 2);
        memcpy(palette.data(), source.data(), source.size() < 1024 ? source.size() : 1024);
        // Each repeat of the tail a step apart, so long rows do not repeat
        // their texels every few hundred bytes; made at its exact size too,
        // and no longer than the level's texels and an offset's worth.
        const size_t tail = source.size();
        const size_t length = std::min<size_t>(h.sourceBytes, 2 * (size_t)width * height + 512);
        if (length > tail) {
            std::vector<FxU8> longer(length);
            for (size_t i = 0; i < length; i++) longer[i] = (FxU8)(source[i % tail] + i / tail);
            source.swap(longer);
        }
    }

    const FxI32 pitch = (FxI32)(4 * width + h.extraPitch % 8);
    const FxU8 canary = 0xA5;
    std::vector<FxU8> out((size_t)pitch * height + 1, canary);

    TexelConversion c;
    memset(&c, 0, sizeof(c));
    c.format = h.format;
    c.source = source.empty() ? nullptr : source.data();
    c.sourceSize = source.size();
    c.spanStart = h.spanStart;
    c.levelWidth = width;
    c.levelHeight = height;
    c.firstRow = h.firstRow;
    c.lastRow = h.lastRow;
    c.palette = palette.data();
    c.nccTable = nccTableInUse(ncc.data(), h.selector);
    c.chromaKeyMode = h.keyMode;
    memcpy(c.chromaKeyRgb, h.keyRgb, 3);
    c.opaquePass = h.opaque & 1;
    c.destination = out.data();
    c.pitch = pitch;
    FxU32 count = convertTexels(c);

    std::vector<FxU8> tablesOut(out.size(), canary);
    c.destination = tablesOut.data();
    if (!selectTexelPath(TEXEL_PATH_TABLES)) abort();
    if (convertTexels(c) != count || tablesOut != out) abort();

    FxI32 first = c.firstRow < 0 ? 0 : c.firstRow;
    FxI32 last = c.lastRow < (FxI32)height - 1 ? c.lastRow : (FxI32)height - 1;
    FxU32 rows = last >= first ? (FxU32)(last - first + 1) : 0;
    if (count > rows * width) abort();
    if (count != 0 && (c.chromaKeyMode != 1 || c.opaquePass)) abort();
    for (size_t i = 0; i < out.size(); i++) {
        FxI32 r = pitch ? (FxI32)(i / (size_t)pitch) : 0;
        bool written = i < out.size() - 1 && r >= first && r <= last && i % (size_t)pitch < 4 * width;
        if (!written && out[i] != canary) abort();
    }
    if (needsOpaquePass(count, width, height, GR_TEXFMT_ALPHA_8)) abort();
    needsOpaquePass(count, width, height, h.format);
    return 0;
}
