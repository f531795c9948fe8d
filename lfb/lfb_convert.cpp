// Pixel conversion and row arithmetic of the frame-buffer emulation. Every
// sum of positions and sizes is done in 64 bits: applications pass regions
// partly off the screen, and sums of 32-bit values can wrap.
#include "lfb_convert.h"
#include <string.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Components are held already widened to 8 bits, so the chroma-key test and the texel packing need
// not know which layout a pixel came from.
struct Rgb {
    FxU8 r, g, b;
};

// The top bits are repeated in the low ones, so that 0 stays 0 and 31 gives 248 | 7 = 255; a plain
// shift would stop at 248. `v` must be at most 31.
inline FxU8 expand5(FxU32 v)
{
    return (FxU8)((v << 3) | (v >> 2));
}

// As expand5 for six bits: 63 gives 252 | 3 = 255, and 32 gives 128 | 2 = 130.
inline FxU8 expand6(FxU32 v)
{
    return (FxU8)((v << 2) | (v >> 4));
}

// Reads byte by byte, low byte first, so `p` needs no alignment.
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

// Alpha is widened before the shift because a byte promoted to int would run into the sign bit at
// << 24.
inline FxU32 texel(FxU8 a, Rgb c)
{
    return ((FxU32)a << 24) | ((FxU32)c.r << 16) | ((FxU32)c.g << 8) | c.b;
}

// How each write mode reads its pixel, and what the pixel pipeline does with
// it. Modes not listed behave as 565.
enum PixelLayout { LAYOUT_565, LAYOUT_555, LAYOUT_1555, LAYOUT_888, LAYOUT_8888, LAYOUT_NONE };

// One mode's pixel size and layout. The size is kept apart from the layout because the depth modes
// use a 16-bit colour layout in a 4-byte pixel.
struct WriteModeRow {
    FxI32 mode;
    FxU32 bytes;
    PixelLayout layout;
};

// In the depth modes the colour is taken from the first two bytes and the other two are ignored.
// ZA16 has a size, so its pages can still be walked, but none of its pixels is ever merged.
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

// Never fails: an unlisted mode gets OTHER_MODE, whose size of 2 also keeps the divisions by the
// pixel size valid.
const WriteModeRow &writeModeRow(FxI32 mode)
{
    for (const WriteModeRow &row : WRITE_MODES)
        if (row.mode == mode) return row;
    return OTHER_MODE;
}

// Compares after widening, so a key matches only if it equals an expanded value: a 5-bit component
// of 16 is compared as 132, and a key of 128 would not match it.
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
    // With 0 every pixel of a colour layout is merged. With 1 the 565, 555 and 888 layouts are
    // tested against the chroma key, and 1555 and 8888 by their own alpha. Above 1 the key test
    // stays, but 1555 and 8888 pixels are all dropped. `*out` is left unset when the result is
    // false.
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
        // RGBA order puts alpha in byte 0 and red in byte 3; any other colour format is read with
        // blue in byte 0 and alpha in byte 3. Alpha only decides whether the pixel is kept, as the
        // texel built below is opaque in either case.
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
    // The marker test looks at the first two bytes only, in the 4-byte modes too.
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

namespace {

#if defined(__SSE2__)
// Eight 565 pixels at a time into texels, markers to 0; the last few pixels
// are left to the plain loop. Only for rules that merge every other pixel.
size_t convert565Wide(const FxU8 *pixel, FxU8 *texel, size_t count, LfbConversion *result, bool *touched)
{
    // The scalar loop's arithmetic on eight 16-bit lanes. Loads and stores are the unaligned kind,
    // since a run may start at any pixel.
    const __m128i marker = _mm_set1_epi16((short)LFB_MARKER);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i v = _mm_loadu_si128((const __m128i *)(pixel + i * 2));
        __m128i unwritten = _mm_cmpeq_epi16(v, marker);
        // The byte mask has two bits for each 16-bit lane, hence the halving: three marker lanes
        // set six bits, so 8 - 6 / 2 = 5 pixels were written.
        int written = 8 - __builtin_popcount(_mm_movemask_epi8(unwritten)) / 2;
        if (written) *touched = true;
        result->texels += (size_t)written;
        // Same widening as expand5. Red occupies the top five bits, so the shift by 13 leaves just
        // its upper three and needs no mask, unlike green and blue.
        __m128i red = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 8), _mm_set1_epi16(0xF8)),
                                   _mm_srli_epi16(v, 13));
        __m128i green = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 3), _mm_set1_epi16(0xFC)),
                                     _mm_and_si128(_mm_srli_epi16(v, 9), _mm_set1_epi16(3)));
        __m128i blue = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(v, 3), _mm_set1_epi16(0xF8)),
                                    _mm_and_si128(_mm_srli_epi16(v, 2), _mm_set1_epi16(7)));
        // The andnot zeroes the marker lanes in both halves, alpha included, which gives the 0
        // texel a skipped pixel must have.
        __m128i alphaRed = _mm_andnot_si128(unwritten, _mm_or_si128(red, _mm_set1_epi16((short)0xFF00)));
        __m128i greenBlue = _mm_andnot_si128(unwritten, _mm_or_si128(_mm_slli_epi16(green, 8), blue));
        // Interleaving puts greenBlue in the low and alphaRed in the high half of each 32-bit
        // lane, the same layout texel() builds. The low unpack holds pixels 0 to 3, the high one 4
        // to 7.
        _mm_storeu_si128((__m128i *)(texel + i * 4), _mm_unpacklo_epi16(greenBlue, alphaRed));
        _mm_storeu_si128((__m128i *)(texel + i * 4 + 16), _mm_unpackhi_epi16(greenBlue, alphaRed));
    }
    // The number of pixels done, a multiple of 8; the caller goes on from there.
    return i;
}
#endif

// A run of pixels within one row into consecutive texels; with CLEAR, a
// skipped pixel's texel is set to 0 instead of left as it was.
template <PixelLayout L, bool CLEAR>
void convertRun(const LfbWriteRules &rules, const FxU8 *pixel, FxU32 bytesPerPixel, FxU8 *texel, size_t count,
                LfbConversion *result, bool *touched)
{
    static const FxU32 zero = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // The wide path writes 0 for markers, so it fits only CLEAR. It steps two bytes a pixel, which
    // excludes the 565 depth mode, and has no key test, so it is passed over when a chroma key
    // applies.
    if (CLEAR && L == LAYOUT_565 && bytesPerPixel == 2 && !(rules.pixelPipeline != 0 && rules.chromaKeyMode == 1))
        i = convert565Wide(pixel, texel, count, result, touched);
#endif
    for (pixel += i * bytesPerPixel, texel += i * 4; i < count; i++, pixel += bytesPerPixel, texel += 4) {
        FxU16 value = first16(pixel);
        // A marker does not count as a touch. Any other value does, even if the rules then drop
        // the pixel, because the application did write to the page.
        if (value == LFB_MARKER) {
            if (CLEAR) memcpy(texel, &zero, 4);
            continue;
        }
        *touched = true;
        FxU32 converted;
        if (!convertAs<L>(rules, pixel, value, &converted)) {
            if (CLEAR) memcpy(texel, &zero, 4);
            continue;
        }
        // Copied as bytes, since `texel` is a byte pointer with no promise of alignment.
        memcpy(texel, &converted, 4);
        result->texels++;
    }
}

template <bool CLEAR>
void convertLayoutRun(PixelLayout layout, const LfbWriteRules &rules, const FxU8 *pixel, FxU32 b, FxU8 *texel,
                      size_t n, LfbConversion *result, bool *touched)
{
    // The layout is chosen once per run instead of once per pixel. LAYOUT_NONE still goes through
    // the loop, so its written pages count as touched and its texels are cleared.
    switch (layout) {
    case LAYOUT_565: convertRun<LAYOUT_565, CLEAR>(rules, pixel, b, texel, n, result, touched); break;
    case LAYOUT_555: convertRun<LAYOUT_555, CLEAR>(rules, pixel, b, texel, n, result, touched); break;
    case LAYOUT_1555: convertRun<LAYOUT_1555, CLEAR>(rules, pixel, b, texel, n, result, touched); break;
    case LAYOUT_888: convertRun<LAYOUT_888, CLEAR>(rules, pixel, b, texel, n, result, touched); break;
    case LAYOUT_8888: convertRun<LAYOUT_8888, CLEAR>(rules, pixel, b, texel, n, result, touched); break;
    default: convertRun<LAYOUT_NONE, CLEAR>(rules, pixel, b, texel, n, result, touched); break;
    }
}

// Calls run(texel, k, n) for each piece, within one row of the screen and
// inside the texels' rows, of the screen pixels [k, end).
template <typename Run>
void eachRowRun(uint64_t k, uint64_t end, FxU32 width, FxU32 height, FxI32 origin, const LfbTexels &out, Run run)
{
    // With a width of 640, pixels 2048 to 4095 start at row 3, column 128, so the first run has
    // 512 pixels and the next starts at column 0 of row 4. In a lower-left picture 480 rows high,
    // buffer row 3 is texture row 476. Runs outside the texels' rows are stepped over without a
    // call. An empty or reversed range does nothing.
    while (k < end) {
        uint64_t y = k / width, x = k % width;
        uint64_t n = width - x;
        if (n > end - k) n = end - k;
        uint64_t row = origin == GR_ORIGIN_LOWER_LEFT ? height - 1 - y : y;
        if (row >= out.rows.first && row < out.rows.end)
            run(out.texels + (int64_t)(row - out.rows.first) * out.pitch + (size_t)x * 4, k, (size_t)n);
        k += n;
    }
}

template <bool CLEAR>
LfbConversion convertPages(const LfbWriteRules &rules, const FxU8 *buffer, const uint64_t *pageOffsets,
                           size_t count, FxU32 pageSize, FxU32 width, FxU32 height, FxI32 origin,
                           const LfbTexels &out)
{
    const WriteModeRow &mode = writeModeRow(rules.writeMode);
    FxU32 b = mode.bytes;
    uint64_t screenPixels = (uint64_t)width * height;
    LfbConversion result = {0, 0};
    // The screen pixels of the texels' rows, in buffer order; what no page
    // covers is cleared.
    FxU32 top = origin == GR_ORIGIN_LOWER_LEFT ? height - out.rows.end : out.rows.first;
    // `cleared` is the first pixel not yet known to be dealt with, `lockedEnd` the end of the
    // locked rows. Lower-left rows 476 to 480 of 480 give top 0, hence pixels 0 to 2560 at a width
    // of 640.
    uint64_t cleared = (uint64_t)top * width, lockedEnd = cleared + (uint64_t)(out.rows.end - out.rows.first) * width;
    auto clear = [](FxU8 *texel, uint64_t, size_t n) { memset(texel, 0, n * 4); };
    for (size_t page = 0; page < count; page++) {
        bool touched = false;
        // Byte offsets become pixel numbers: at 4 bytes a pixel, a 4096-byte page at offset 12288
        // covers pixels 3072 to 4095.
        uint64_t k = pageOffsets[page] / b, pageEnd = (pageOffsets[page] + pageSize) / b;
        // The buffer has room for 4 bytes a pixel, so in a 2-byte mode pages of its second half
        // lie past the screen; they come out empty here.
        if (pageEnd > screenPixels) pageEnd = screenPixels;
        if (CLEAR) {
            // Clears the gap between the previous page and this one. This relies on ascending
            // offsets: a page out of order would have its converted texels wiped by an earlier
            // gap. For adjoining pages the range is empty.
            eachRowRun(cleared, k < lockedEnd ? k : lockedEnd, width, height, origin, out, clear);
            if (pageEnd > cleared) cleared = pageEnd;
        }
        // Only pixels inside the texels' rows are looked at, so a page wholly outside them is not
        // counted as touched.
        eachRowRun(k, pageEnd, width, height, origin, out, [&](FxU8 *texel, uint64_t at, size_t n) {
            convertLayoutRun<CLEAR>(mode.layout, rules, buffer + (size_t)at * b, b, texel, n, &result, &touched);
        });
        if (touched) result.touchedPages++;
    }
    // Clears what follows the last page, or all of the rows when there are no pages.
    if (CLEAR) eachRowRun(cleared, lockedEnd, width, height, origin, out, clear);
    return result;
}

} // namespace

bool lfbConvertWrittenPixel(const LfbWriteRules &rules, const FxU8 *pixel, FxU32 *out)
{
    return convertWritten(writeModeRow(rules.writeMode), rules, pixel, out);
}

LfbRows lfbDirtyRows(const uint64_t *pageOffsets, size_t count, FxU32 pageSize, FxU32 bytesPerPixel,
                     FxU32 width, FxU32 height, FxI32 origin)
{
    LfbRows rows = {0, 0};
    // Returns before the divisions below and before `pageOffsets[count - 1]`, which needs at least
    // one page.
    if (count == 0 || bytesPerPixel == 0 || width == 0) return rows;
    uint64_t firstPixel = pageOffsets[0] / bytesPerPixel;
    // Only the first and last offsets are read, so rows between distant pages are included as
    // well. The + 1 below takes in the row a page ends in: one 4096-byte page at offset 0, with
    // 2-byte pixels and a width of 640, ends at pixel 2048 in row 3, giving rows 0 to 4.
    uint64_t endPixel = (pageOffsets[count - 1] + pageSize) / bytesPerPixel;
    uint64_t first = firstPixel / width, end = endPixel / width + 1;
    if (first > height) first = height;
    if (end > height) end = height;
    if (end < first) end = first;
    rows.first = (FxU32)first;
    rows.end = (FxU32)end;
    // Flipping swaps the ends: rows 0 to 4 of 480 become 476 to 480. Both new values are computed
    // from the old ones before the assignment.
    if (origin == GR_ORIGIN_LOWER_LEFT) rows = {height - rows.end, height - rows.first};
    return rows;
}

LfbConversion lfbConvertWrittenPages(const LfbWriteRules &rules, const FxU8 *buffer, const uint64_t *pageOffsets,
                                     size_t count, FxU32 pageSize, FxU32 width, FxU32 height, FxI32 origin,
                                     const LfbTexels &out)
{
    return convertPages<false>(rules, buffer, pageOffsets, count, pageSize, width, height, origin, out);
}

LfbConversion lfbConvertWrittenRows(const LfbWriteRules &rules, const FxU8 *buffer, const uint64_t *pageOffsets,
                                    size_t count, FxU32 pageSize, FxU32 width, FxU32 height, FxI32 origin,
                                    const LfbTexels &out)
{
    return convertPages<true>(rules, buffer, pageOffsets, count, pageSize, width, height, origin, out);
}

// Exactly half still pays: a 640 x 480 screen at 2 bytes has 614400 bytes, so 75 pages of 4096
// give true and 76 give false.
bool lfbWatchPays(size_t touchedPages, FxU32 pageSize, FxU32 width, FxU32 height, FxU32 bytesPerPixel)
{
    uint64_t screenBytes = (uint64_t)width * height * bytesPerPixel;
    return (uint64_t)touchedPages * pageSize * 2 <= screenBytes;
}

LfbRegion lfbClipRegion(FxU32 x, FxU32 y, FxU32 width, FxU32 height, FxU32 screenWidth, FxU32 screenHeight)
{
    LfbRegion clipped = {x, y, 0, 0};
    // Besides giving the empty result, this keeps the subtractions below from going negative. At x
    // = 600 on a 640-pixel screen, a width of 100 is cut to 40.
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
    // An empty range at the bottom edge, so first <= end <= height still holds. Otherwise, on a
    // 480-row screen, y 470 with height 5 gives rows 470 to 476, and with height 10 gives 470 to
    // 480.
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

// Called only for formats lfbRegionFormatKnown accepts, so the default case is 8888 alone. Unlike
// a locked write, no marker, chroma key or pipeline rule applies here.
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
        // The top bit becomes the texel's alpha instead of dropping the pixel here; the overlay's
        // alpha test, which passes only values above 0, then leaves the target as it was.
        return texel((value & 0x8000) ? 0xFF : 0, from555(value));
    case GR_LFB_SRC_FMT_888:
        return texel(0xFF, {p[2], p[1], p[0]});
    default:
        return texel(p[3], {p[2], p[1], p[0]});
    }
}

int64_t lfbRegionRowStep(FxI32 stride, FxU32 pixelSize)
{
    // The size is cast to signed first; otherwise a negative stride would be divided as a huge
    // unsigned number. A stride of -1281 with 2-byte pixels gives -640 pixels, or -1280 bytes.
    // `pixelSize` must not be 0.
    return (int64_t)(stride / (FxI32)pixelSize) * pixelSize;
}

void lfbConvertRegion(FxI32 format, const FxU8 *source, int64_t sourceStride, const LfbRegion &region,
                      FxU8 *texels, int64_t pitch, FxU32 firstRow)
{
    // An unknown format leaves the texels untouched, so a caller that did not have the rows
    // cleared must check the format itself.
    if (!lfbRegionFormatKnown(format)) return;
    FxU32 b = lfbPixelSize(format);
    for (FxU32 r = 0; r < region.height; r++) {
        const FxU8 *pixel = source + (int64_t)r * sourceStride;
        // `texels` is row `firstRow` of the texture, not row 0, so region.y must not be less than
        // `firstRow`. The source needs no such offset, as it already points at the region's first
        // pixel.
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
    // An odd stride loses its last byte, 1281 becoming 1280, so rows start on whole pixels. The
    // region's first pixel goes to the start of the destination, and bytes between the region's
    // width and the stride are not written.
    int64_t step = (int64_t)(destinationStride / 2) * 2;
    for (FxU32 r = 0; r < region.height; r++)
        memcpy(destination + r * step, surface + ((int64_t)region.y + r) * surfacePitch + (int64_t)region.x * 2,
               (size_t)region.width * 2);
}
