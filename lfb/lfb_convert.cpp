// Pixel conversion and row arithmetic of the frame-buffer emulation. Every
// sum of positions and sizes is done in 64 bits: applications pass regions
// partly off the screen, and sums of 32-bit values can wrap.
#include "lfb_convert.h"
#include <string.h>

namespace {

struct Rgb {
    FxU8 r, g, b;
};

inline FxU8 expand5(FxU32 v)
{
    return (FxU8)((v << 3) | (v >> 2));
}

inline FxU8 expand6(FxU32 v)
{
    return (FxU8)((v << 2) | (v >> 4));
}

inline FxU16 first16(const FxU8 *p)
{
    return (FxU16)(p[0] | (p[1] << 8));
}

inline Rgb from565(FxU16 p)
{
    return {expand5((p >> 11) & 0x1F), expand6((p >> 5) & 0x3F), expand5(p & 0x1F)};
}

inline Rgb from555(FxU16 p)
{
    return {expand5((p >> 10) & 0x1F), expand5((p >> 5) & 0x1F), expand5(p & 0x1F)};
}

inline FxU32 texel(FxU8 a, Rgb c)
{
    return ((FxU32)a << 24) | ((FxU32)c.r << 16) | ((FxU32)c.g << 8) | c.b;
}

// How each write mode reads its pixel, and what the pixel pipeline does with
// it. Modes not listed behave as 565.
enum PixelLayout { LAYOUT_565, LAYOUT_555, LAYOUT_1555, LAYOUT_888, LAYOUT_8888, LAYOUT_NONE };

struct WriteModeRow {
    FxI32 mode;
    FxU32 bytes;
    PixelLayout layout;
};

const WriteModeRow WRITE_MODES[] = {
    {GR_LFBWRITEMODE_565, 2, LAYOUT_565},
    {GR_LFBWRITEMODE_555, 2, LAYOUT_555},
    {GR_LFBWRITEMODE_1555, 2, LAYOUT_1555},
    {GR_LFBWRITEMODE_888, 4, LAYOUT_888},
    {GR_LFBWRITEMODE_8888, 4, LAYOUT_8888},
    {GR_LFBWRITEMODE_565_DEPTH, 4, LAYOUT_565},
    {GR_LFBWRITEMODE_555_DEPTH, 4, LAYOUT_555},
    {GR_LFBWRITEMODE_1555_DEPTH, 4, LAYOUT_1555},
    {GR_LFBWRITEMODE_ZA16, 2, LAYOUT_NONE},
};

const WriteModeRow OTHER_MODE = {0, 2, LAYOUT_565};

const WriteModeRow &writeModeRow(FxI32 mode)
{
    for (const WriteModeRow &row : WRITE_MODES)
        if (row.mode == mode) return row;
    return OTHER_MODE;
}

bool chromaKeyed(const LfbWriteRules &rules, Rgb c)
{
    return rules.chromaKeyMode == 1 && c.r == rules.chromaKeyRgb[0] && c.g == rules.chromaKeyRgb[1] &&
           c.b == rules.chromaKeyRgb[2];
}

} // namespace

FxU32 lfbPixelSize(FxI32 writeMode)
{
    return writeModeRow(writeMode).bytes;
}

// One pixel of a known layout, its first 16 bits already read and not the
// marker. A template per layout keeps the mode's choices out of the loop.
template <PixelLayout L>
inline bool convertAs(const LfbWriteRules &rules, const FxU8 *pixel, FxU16 value, FxU32 *out)
{
    FxU8 pipeline = rules.pixelPipeline;
    Rgb c;
    if (L == LAYOUT_565 || L == LAYOUT_555) {
        c = L == LAYOUT_565 ? from565(value) : from555(value);
        if (pipeline != 0 && chromaKeyed(rules, c)) return false;
    } else if (L == LAYOUT_1555) {
        c = from555(value);
        if (pipeline > 1) return false;
        if (pipeline == 1 && !(value & 0x8000)) return false;
    } else if (L == LAYOUT_888) {
        c = {pixel[2], pixel[1], pixel[0]};
        if (pipeline != 0 && chromaKeyed(rules, c)) return false;
    } else if (L == LAYOUT_8888) {
        bool alphaFirst = rules.writeColorFormat == GR_COLORFORMAT_RGBA;
        FxU8 alpha = alphaFirst ? pixel[0] : pixel[3];
        c = alphaFirst ? Rgb{pixel[3], pixel[2], pixel[1]} : Rgb{pixel[2], pixel[1], pixel[0]};
        if (pipeline > 1) return false;
        if (pipeline == 1 && alpha == 0) return false;
    } else {
        return false;
    }
    *out = texel(0xFF, c);
    return true;
}

static bool convertWritten(const WriteModeRow &row, const LfbWriteRules &rules, const FxU8 *pixel, FxU32 *out)
{
    FxU16 value = first16(pixel);
    if (value == LFB_MARKER) return false;
    switch (row.layout) {
    case LAYOUT_565: return convertAs<LAYOUT_565>(rules, pixel, value, out);
    case LAYOUT_555: return convertAs<LAYOUT_555>(rules, pixel, value, out);
    case LAYOUT_1555: return convertAs<LAYOUT_1555>(rules, pixel, value, out);
    case LAYOUT_888: return convertAs<LAYOUT_888>(rules, pixel, value, out);
    case LAYOUT_8888: return convertAs<LAYOUT_8888>(rules, pixel, value, out);
    default: return false;
    }
}

// A run of pixels within one row into consecutive texels.
template <PixelLayout L>
void convertRun(const LfbWriteRules &rules, const FxU8 *pixel, FxU32 bytesPerPixel, FxU8 *texel, size_t count,
                LfbConversion *result, bool *touched)
{
    for (size_t i = 0; i < count; i++, pixel += bytesPerPixel, texel += 4) {
        FxU16 value = first16(pixel);
        if (value == LFB_MARKER) continue;
        *touched = true;
        FxU32 converted;
        if (!convertAs<L>(rules, pixel, value, &converted)) continue;
        memcpy(texel, &converted, 4);
        result->texels++;
    }
}

bool lfbConvertWrittenPixel(const LfbWriteRules &rules, const FxU8 *pixel, FxU32 *out)
{
    return convertWritten(writeModeRow(rules.writeMode), rules, pixel, out);
}

LfbRows lfbDirtyRows(const uint64_t *pageOffsets, size_t count, FxU32 pageSize, FxU32 bytesPerPixel,
                     FxU32 width, FxU32 height, FxI32 origin)
{
    LfbRows rows = {0, 0};
    if (count == 0 || bytesPerPixel == 0 || width == 0) return rows;
    uint64_t firstPixel = pageOffsets[0] / bytesPerPixel;
    uint64_t endPixel = (pageOffsets[count - 1] + pageSize) / bytesPerPixel;
    uint64_t first = firstPixel / width, end = endPixel / width + 1;
    if (first > height) first = height;
    if (end > height) end = height;
    if (end < first) end = first;
    rows.first = (FxU32)first;
    rows.end = (FxU32)end;
    if (origin == GR_ORIGIN_LOWER_LEFT) rows = {height - rows.end, height - rows.first};
    return rows;
}

LfbConversion lfbConvertWrittenPages(const LfbWriteRules &rules, const FxU8 *buffer, const uint64_t *pageOffsets,
                                     size_t count, FxU32 pageSize, FxU32 width, FxU32 height, FxI32 origin,
                                     const LfbTexels &out)
{
    const WriteModeRow &mode = writeModeRow(rules.writeMode);
    FxU32 b = mode.bytes;
    uint64_t screenPixels = (uint64_t)width * height;
    LfbConversion result = {0, 0};
    for (size_t page = 0; page < count; page++) {
        bool touched = false;
        uint64_t k = pageOffsets[page] / b, pageEnd = (pageOffsets[page] + pageSize) / b;
        if (pageEnd > screenPixels) pageEnd = screenPixels;
        while (k < pageEnd) {
            // One run of the page within one row of the screen.
            uint64_t y = k / width, x = k % width;
            uint64_t run = width - x;
            if (run > pageEnd - k) run = pageEnd - k;
            uint64_t row = origin == GR_ORIGIN_LOWER_LEFT ? height - 1 - y : y;
            if (row >= out.rows.first && row < out.rows.end) {
                FxU8 *texel = out.texels + (int64_t)(row - out.rows.first) * out.pitch + (size_t)x * 4;
                const FxU8 *pixel = buffer + (size_t)k * b;
                size_t n = (size_t)run;
                switch (mode.layout) {
                case LAYOUT_565: convertRun<LAYOUT_565>(rules, pixel, b, texel, n, &result, &touched); break;
                case LAYOUT_555: convertRun<LAYOUT_555>(rules, pixel, b, texel, n, &result, &touched); break;
                case LAYOUT_1555: convertRun<LAYOUT_1555>(rules, pixel, b, texel, n, &result, &touched); break;
                case LAYOUT_888: convertRun<LAYOUT_888>(rules, pixel, b, texel, n, &result, &touched); break;
                case LAYOUT_8888: convertRun<LAYOUT_8888>(rules, pixel, b, texel, n, &result, &touched); break;
                default: convertRun<LAYOUT_NONE>(rules, pixel, b, texel, n, &result, &touched); break;
                }
            }
            k += run;
        }
        if (touched) result.touchedPages++;
    }
    return result;
}

bool lfbWatchPays(size_t touchedPages, FxU32 pageSize, FxU32 width, FxU32 height, FxU32 bytesPerPixel)
{
    uint64_t screenBytes = (uint64_t)width * height * bytesPerPixel;
    return (uint64_t)touchedPages * pageSize * 2 <= screenBytes;
}

LfbRegion lfbClipRegion(FxU32 x, FxU32 y, FxU32 width, FxU32 height, FxU32 screenWidth, FxU32 screenHeight)
{
    LfbRegion clipped = {x, y, 0, 0};
    if (x >= screenWidth || y >= screenHeight) return clipped;
    uint64_t right = (uint64_t)x + width, bottom = (uint64_t)y + height;
    if (right > screenWidth) right = screenWidth;
    if (bottom > screenHeight) bottom = screenHeight;
    clipped.width = (FxU32)(right - x);
    clipped.height = (FxU32)(bottom - y);
    return clipped;
}

LfbRows lfbRegionRows(FxU32 y, FxU32 height, FxU32 screenHeight)
{
    if (y >= screenHeight) return {screenHeight, screenHeight};
    uint64_t end = (uint64_t)y + height;
    // One row past the region, which holds zero already, while it is inside.
    if (end < screenHeight) end += 1;
    if (end > screenHeight) end = screenHeight;
    return {y, (FxU32)end};
}

bool lfbRegionFormatKnown(FxI32 format)
{
    switch (format) {
    case GR_LFB_SRC_FMT_565:
    case GR_LFB_SRC_FMT_555:
    case GR_LFB_SRC_FMT_1555:
    case GR_LFB_SRC_FMT_888:
    case GR_LFB_SRC_FMT_8888:
    case GR_LFB_SRC_FMT_565_DEPTH:
    case GR_LFB_SRC_FMT_555_DEPTH:
    case GR_LFB_SRC_FMT_1555_DEPTH:
        return true;
    default:
        return false;
    }
}

static FxU32 regionTexel(FxI32 format, const FxU8 *p)
{
    FxU16 value = first16(p);
    switch (format) {
    case GR_LFB_SRC_FMT_565:
    case GR_LFB_SRC_FMT_565_DEPTH:
        return texel(0xFF, from565(value));
    case GR_LFB_SRC_FMT_555:
    case GR_LFB_SRC_FMT_555_DEPTH:
        return texel(0xFF, from555(value));
    case GR_LFB_SRC_FMT_1555:
    case GR_LFB_SRC_FMT_1555_DEPTH:
        return texel((value & 0x8000) ? 0xFF : 0, from555(value));
    case GR_LFB_SRC_FMT_888:
        return texel(0xFF, {p[2], p[1], p[0]});
    default:
        return texel(p[3], {p[2], p[1], p[0]});
    }
}

int64_t lfbRegionRowStep(FxI32 stride, FxU32 pixelSize)
{
    return (int64_t)(stride / (FxI32)pixelSize) * pixelSize;
}

void lfbConvertRegion(FxI32 format, const FxU8 *source, int64_t sourceStride, const LfbRegion &region,
                      FxU8 *texels, int64_t pitch, FxU32 firstRow)
{
    if (!lfbRegionFormatKnown(format)) return;
    FxU32 b = lfbPixelSize(format);
    for (FxU32 r = 0; r < region.height; r++) {
        const FxU8 *pixel = source + (int64_t)r * sourceStride;
        FxU8 *texelRow = texels + ((int64_t)region.y + r - firstRow) * pitch + (int64_t)region.x * 4;
        for (FxU32 c = 0; c < region.width; c++, pixel += b) {
            FxU32 value = regionTexel(format, pixel);
            memcpy(texelRow + (size_t)c * 4, &value, 4);
        }
    }
}

void lfbCopyRegionOut(const FxU8 *surface, int64_t surfacePitch, const LfbRegion &region, FxU8 *destination,
                      FxU32 destinationStride)
{
    int64_t step = (int64_t)(destinationStride / 2) * 2;
    for (FxU32 r = 0; r < region.height; r++)
        memcpy(destination + r * step, surface + ((int64_t)region.y + r) * surfacePitch + (int64_t)region.x * 2,
               (size_t)region.width * 2);
}
