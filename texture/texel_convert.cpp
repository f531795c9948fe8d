// Texel format conversion to A8R8G8B8. No platform call: this builds natively
// too; the download locks the texture and runs the opaque pass.

#include <string.h>
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include "texel_convert.h"

namespace {

// Bit replication: a 3-bit field is r x 36 + (r >> 1), a 2-bit one b x 85.
const FxU32 EXPAND3[8] = {0, 36, 73, 109, 146, 182, 219, 255};
const FxU32 EXPAND2[4] = {0, 85, 170, 255};

FxU32 argb(FxU32 a, FxU32 r, FxU32 g, FxU32 b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

FxU32 expand5(FxU32 n) { return (n << 3) + (n >> 2); }
FxU32 expand6(FxU32 n) { return (n << 2) + (n >> 4); }

FxU32 rgb332(FxU32 alpha, FxU32 t)
{
    return argb(alpha, EXPAND3[(t >> 5) & 7], EXPAND3[(t >> 2) & 7], EXPAND2[t & 3]);
}

FxU32 paletteEntry(FxU32 alpha, const FxU32 *palette, FxU32 index)
{
    return (alpha << 24) | (palette[index & 0xFF] & 0x00FFFFFF);
}

// Only the low nine bits of an I or Q entry count, as a two's-complement
// number from -256 to 255.
int nineBits(FxI16 entry)
{
    FxU32 bits = (FxU32)(FxU16)entry;
    return (bits & 0x100) ? (int)(bits & 0xFF) - 256 : (int)(bits & 0xFF);
}

FxU32 clampByte(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : (FxU32)v;
}

FxU32 yiq(FxU32 alpha, const GuNccTable *ncc, FxU32 t)
{
    int y = ncc->yRGB[(t >> 4) & 15];
    const FxI16 *i = ncc->iRGB[(t >> 2) & 3];
    const FxI16 *q = ncc->qRGB[t & 3];
    return argb(alpha, clampByte(y + nineBits(i[0]) + nineBits(q[0])),
                clampByte(y + nineBits(i[1]) + nineBits(q[1])), clampByte(y + nineBits(i[2]) + nineBits(q[2])));
}

FxU32 decodeRgb332(FxU32 t, const FxU32 *, const GuNccTable *) { return rgb332(255, t); }
FxU32 decodeYiq422(FxU32 t, const FxU32 *, const GuNccTable *ncc) { return yiq(255, ncc, t); }
FxU32 decodeAlpha8(FxU32 t, const FxU32 *, const GuNccTable *) { return argb(t, t, t, t); }
FxU32 decodeIntensity8(FxU32 t, const FxU32 *, const GuNccTable *) { return argb(255, t, t, t); }
FxU32 decodeAlphaIntensity44(FxU32 t, const FxU32 *, const GuNccTable *)
{
    FxU32 i = (t & 15) * 17;
    return argb((t >> 4) * 17, i, i, i);
}
FxU32 decodeP8(FxU32 t, const FxU32 *palette, const GuNccTable *) { return paletteEntry(255, palette, t); }
FxU32 decodeArgb8332(FxU32 v, const FxU32 *, const GuNccTable *) { return rgb332(v >> 8, v & 0xFF); }
FxU32 decodeAyiq8422(FxU32 v, const FxU32 *, const GuNccTable *ncc) { return yiq(v >> 8, ncc, v & 0xFF); }
FxU32 decodeRgb565(FxU32 v, const FxU32 *, const GuNccTable *)
{
    return argb(255, expand5((v >> 11) & 31), expand6((v >> 5) & 63), expand5(v & 31));
}
FxU32 decodeArgb1555(FxU32 v, const FxU32 *, const GuNccTable *)
{
    return argb((v & 0x8000) ? 255 : 0, expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31));
}
FxU32 decodeArgb4444(FxU32 v, const FxU32 *, const GuNccTable *)
{
    return argb(((v >> 12) & 15) * 17, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
}
FxU32 decodeAlphaIntensity88(FxU32 v, const FxU32 *, const GuNccTable *)
{
    FxU32 l = v & 0xFF;
    return argb(v >> 8, l, l, l);
}
FxU32 decodeAp88(FxU32 v, const FxU32 *palette, const GuNccTable *) { return paletteEntry(v >> 8, palette, v & 0xFF); }

// What the processor has, asked once at load: the DLL itself is built for
// SSE2 only, and wider registers are used where the processor has them.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define HAVE_WIDER_PATHS 1

bool processorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool processorHasAvx512(bool vbmi)
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           (!vbmi || __builtin_cpu_supports("avx512vbmi"));
}

const bool HAS_AVX2 = processorHasAvx2();
const bool HAS_AVX512 = processorHasAvx512(false);
const bool HAS_BYTE_LOOKUP = processorHasAvx512(true);
#else
const bool HAS_AVX2 = false, HAS_AVX512 = false, HAS_BYTE_LOOKUP = false;
#endif

#if defined(__SSE2__)
const bool HAS_SSE2 = true;
#else
const bool HAS_SSE2 = false;
#endif

// The code in use: all the processor has, unless a test or the benchmark
// narrowed it. A conversion reads it once (the 565 converter once a call),
// never per row or texel.
struct PathInUse {
    TexelPath path;
    bool sse2, avx2, avx512, byteLookup;
};

const bool PATH_ON_PROCESSOR[TEXEL_PATH_COUNT] = {
    true, true, HAS_SSE2, HAS_AVX2, HAS_AVX512, HAS_BYTE_LOOKUP,
};

const char *const PATH_NAMES[TEXEL_PATH_COUNT] = {
    "widest", "tables", "sse2", "avx2", "avx512bw", "avx512vbmi",
};

PathInUse pathInUse(TexelPath path)
{
    if (path == TEXEL_PATH_WIDEST)
        for (int p = TEXEL_PATH_COUNT - 1; p > TEXEL_PATH_WIDEST; p--)
            if (PATH_ON_PROCESSOR[p]) {
                path = (TexelPath)p;
                break;
            }
    return {path, HAS_SSE2 && path >= TEXEL_PATH_SSE2, HAS_AVX2 && path >= TEXEL_PATH_AVX2,
            HAS_AVX512 && path >= TEXEL_PATH_AVX512BW, HAS_BYTE_LOOKUP && path >= TEXEL_PATH_AVX512_VBMI};
}

PathInUse inUse = pathInUse(TEXEL_PATH_WIDEST);

// Eight texels at a time for the 16-bit formats of fixed meaning, the field
// arithmetic on eight lanes: the unkeyed conversion of a level, the
// common download, then costs a few copies of it rather than a look-up per
// texel. Each gives the words of eight 16-bit texels as their
// alpha-and-red and green-and-blue halves.
#if defined(__SSE2__)

__m128i lanes(int value) { return _mm_set1_epi16((short)value); }

// n << 3 | n >> 2 of the 5-bit field whose top bit is bit TOP of each lane,
// in the lane's low byte.
template <int TOP>
__m128i expand5Wide(__m128i v)
{
    __m128i high;
    if constexpr (TOP >= 7)
        high = _mm_srli_epi16(v, TOP - 7);
    else
        high = _mm_slli_epi16(v, 7 - TOP);
    return _mm_or_si128(_mm_and_si128(high, lanes(0xF8)), _mm_and_si128(_mm_srli_epi16(v, TOP - 2), lanes(7)));
}

// Each field, masked in place (or shifted to the top), times a constant:
// the high half of the product is the field beside its own top bits, R x
// 8.25 or G x 4.0625 rounded down, which is what the shifts give.
void wideRgb565(__m128i v, __m128i *alphaRed, __m128i *greenBlue)
{
    __m128i red = _mm_mulhi_epu16(_mm_and_si128(v, lanes(0xF800)), lanes(264));
    __m128i green = _mm_mulhi_epu16(_mm_and_si128(v, lanes(0x07E0)), lanes(8320));
    __m128i blue = _mm_mulhi_epu16(_mm_slli_epi16(v, 11), lanes(264));
    *alphaRed = _mm_or_si128(lanes(0xFF00), red);
    *greenBlue = _mm_or_si128(_mm_slli_epi16(green, 8), blue);
}

void wideArgb1555(__m128i v, __m128i *alphaRed, __m128i *greenBlue)
{
    __m128i alpha = _mm_and_si128(_mm_srai_epi16(v, 15), lanes(0xFF00));
    *alphaRed = _mm_or_si128(alpha, expand5Wide<14>(v));
    *greenBlue = _mm_or_si128(_mm_slli_epi16(expand5Wide<9>(v), 8), expand5Wide<4>(v));
}

void wideArgb4444(__m128i v, __m128i *alphaRed, __m128i *greenBlue)
{
    // The nibbles spread to one per byte, then n x 17 is n beside itself.
    __m128i ar = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 4), lanes(0x0F00)),
                              _mm_and_si128(_mm_srli_epi16(v, 8), lanes(0x000F)));
    __m128i gb = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(v, 4), lanes(0x0F00)), _mm_and_si128(v, lanes(0x000F)));
    *alphaRed = _mm_or_si128(ar, _mm_slli_epi16(ar, 4));
    *greenBlue = _mm_or_si128(gb, _mm_slli_epi16(gb, 4));
}

// Columns from to to; the ones past the last whole group of eight go
// through the tables.
template <void (*DECODE)(__m128i v, __m128i *alphaRed, __m128i *greenBlue)>
FxU32 wideColumns(const FxU8 *p, FxU8 *out, FxU32 from, FxU32 to)
{
    FxU32 x = from;
    for (; x + 8 <= to; x += 8, p += 16) {
        __m128i alphaRed, greenBlue;
        DECODE(_mm_loadu_si128((const __m128i *)p), &alphaRed, &greenBlue);
        _mm_storeu_si128((__m128i *)(out + 4 * x), _mm_unpacklo_epi16(greenBlue, alphaRed));
        _mm_storeu_si128((__m128i *)(out + 4 * x + 16), _mm_unpackhi_epi16(greenBlue, alphaRed));
    }
    return x;
}

#if defined(HAVE_WIDER_PATHS)
// Sixteen RGB_565 texels at a time with AVX2: the same products on twice
// the lanes. The load puts texels 0-3 and 8-11 in the low half and 4-7 and
// 12-15 in the high one, so that each half's interleave gives eight texels
// in order.

__attribute__((target("avx2"))) FxU32 avx2Rgb565Columns(const FxU8 *p, FxU8 *out, FxU32 from, FxU32 to)
{
    const __m256i redMask = _mm256_set1_epi16((short)0xF800), greenMask = _mm256_set1_epi16(0x07E0);
    const __m256i fiveBits = _mm256_set1_epi16(264), sixBits = _mm256_set1_epi16(8320);
    const __m256i alpha = _mm256_set1_epi16((short)0xFF00);
    FxU32 x = from;
    for (; x + 16 <= to; x += 16, p += 32) {
        __m256i v = _mm256_permute4x64_epi64(_mm256_loadu_si256((const __m256i *)p), 0xD8);
        __m256i red = _mm256_mulhi_epu16(_mm256_and_si256(v, redMask), fiveBits);
        __m256i green = _mm256_mulhi_epu16(_mm256_and_si256(v, greenMask), sixBits);
        __m256i blue = _mm256_mulhi_epu16(_mm256_slli_epi16(v, 11), fiveBits);
        __m256i alphaRed = _mm256_or_si256(alpha, red);
        __m256i greenBlue = _mm256_or_si256(_mm256_slli_epi16(green, 8), blue);
        _mm256_storeu_si256((__m256i *)(out + 4 * x), _mm256_unpacklo_epi16(greenBlue, alphaRed));
        _mm256_storeu_si256((__m256i *)(out + 4 * x + 32), _mm256_unpackhi_epi16(greenBlue, alphaRed));
    }
    return x;
}

// Thirty-two at a time with AVX-512BW: each 128-bit quarter k holds texels
// 4k to 4k+3 and 16+4k to 19+4k.
__attribute__((target("avx512f,avx512bw"))) FxU32 avx512Rgb565Columns(const FxU8 *p, FxU8 *out, FxU32 from,
                                                                     FxU32 to)
{
    const __m512i order = _mm512_set_epi64(7, 3, 6, 2, 5, 1, 4, 0);
    const __m512i redMask = _mm512_set1_epi16((short)0xF800), greenMask = _mm512_set1_epi16(0x07E0);
    const __m512i fiveBits = _mm512_set1_epi16(264), sixBits = _mm512_set1_epi16(8320);
    const __m512i alpha = _mm512_set1_epi16((short)0xFF00);
    FxU32 x = from;
    for (; x + 32 <= to; x += 32, p += 64) {
        // (The masked form: the plain one warns of its own undefined operand.)
        __m512i v = _mm512_maskz_permutexvar_epi64(0xFF, order, _mm512_loadu_si512((const void *)p));
        __m512i red = _mm512_mulhi_epu16(_mm512_and_si512(v, redMask), fiveBits);
        __m512i green = _mm512_mulhi_epu16(_mm512_and_si512(v, greenMask), sixBits);
        __m512i blue = _mm512_mulhi_epu16(_mm512_slli_epi16(v, 11), fiveBits);
        __m512i alphaRed = _mm512_or_si512(alpha, red);
        __m512i greenBlue = _mm512_or_si512(_mm512_slli_epi16(green, 8), blue);
        _mm512_storeu_si512((void *)(out + 4 * x), _mm512_unpacklo_epi16(greenBlue, alphaRed));
        _mm512_storeu_si512((void *)(out + 4 * x + 64), _mm512_unpackhi_epi16(greenBlue, alphaRed));
    }
    return x;
}

// Sixty-four 8-bit texels at a time with AVX-512 VBMI: each of the four
// bytes of the table's words is a 256-byte table of its own, looked up as
// two halves of 128 bytes that the index's top bit chooses between. The
// interleave of the four bytes gives, in each 128-bit quarter of its four
// results, texels 4 apart from the quarter before; the load moves the
// indexes' groups of four into that order first.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) FxU32 byteLookupColumns(const FxU8 *p, FxU8 *out, FxU32 from,
                                                                              FxU32 to, const FxU8 planes[4][256])
{
    const __m512i order = _mm512_set_epi32(15, 11, 7, 3, 14, 10, 6, 2, 13, 9, 5, 1, 12, 8, 4, 0);
    FxU32 x = from;
    for (; x + 64 <= to; x += 64, p += 64) {
        const __m512i index = _mm512_maskz_permutexvar_epi32(0xFFFF, order, _mm512_loadu_si512((const void *)p));
        const __mmask64 upper = _mm512_movepi8_mask(index);
        __m512i bytes[4];
        for (int k = 0; k < 4; k++) {
            const FxU8 *plane = planes[k];
            __m512i low = _mm512_permutex2var_epi8(_mm512_loadu_si512((const void *)plane), index,
                                                   _mm512_loadu_si512((const void *)(plane + 64)));
            __m512i high = _mm512_permutex2var_epi8(_mm512_loadu_si512((const void *)(plane + 128)), index,
                                                    _mm512_loadu_si512((const void *)(plane + 192)));
            bytes[k] = _mm512_mask_blend_epi8(upper, low, high);
        }
        const __m512i blueGreenLow = _mm512_unpacklo_epi8(bytes[0], bytes[1]);
        const __m512i blueGreenHigh = _mm512_unpackhi_epi8(bytes[0], bytes[1]);
        const __m512i redAlphaLow = _mm512_unpacklo_epi8(bytes[2], bytes[3]);
        const __m512i redAlphaHigh = _mm512_unpackhi_epi8(bytes[2], bytes[3]);
        _mm512_storeu_si512((void *)(out + 4 * x), _mm512_unpacklo_epi16(blueGreenLow, redAlphaLow));
        _mm512_storeu_si512((void *)(out + 4 * x + 64), _mm512_unpackhi_epi16(blueGreenLow, redAlphaLow));
        _mm512_storeu_si512((void *)(out + 4 * x + 128), _mm512_unpacklo_epi16(blueGreenHigh, redAlphaHigh));
        _mm512_storeu_si512((void *)(out + 4 * x + 192), _mm512_unpackhi_epi16(blueGreenHigh, redAlphaHigh));
    }
    return x;
}
#endif

FxU32 wideRgb565Columns(const FxU8 *p, FxU8 *out, FxU32 from, FxU32 to)
{
#if defined(HAVE_WIDER_PATHS)
    const PathInUse path = inUse;
    if (path.avx512) {
        const FxU32 x = avx512Rgb565Columns(p, out, from, to);
        p += (x - from) * 2;
        from = x;
    }
    if (path.avx2) {
        const FxU32 x = avx2Rgb565Columns(p, out, from, to);
        p += (x - from) * 2;
        from = x;
    }
#endif
    return wideColumns<wideRgb565>(p, out, from, to);
}

#define WIDE(decoder) wideColumns<decoder>
#else
#define WIDE(decoder) nullptr
#define wideRgb565Columns nullptr
#endif

// Gives the first column it left to the tables.
typedef FxU32 (*WideConverter)(const FxU8 *p, FxU8 *out, FxU32 from, FxU32 to);

typedef FxU32 (*TexelDecoder)(FxU32 value, const FxU32 *palette, const GuNccTable *ncc);

// How a conversion looks texels up: the decoder runs once per table entry,
// at most 512 times a conversion, instead of once per texel, and the tables
// stay in the nearest cache.
enum TexelTable {
    // 8-bit texels: 256 words, palette and NCC table included.
    BYTE_TABLE,
    // 16-bit texels whose high byte is the alpha: the word is h << 24 with
    // the colour of the low byte.
    ALPHA_HIGH_TABLES,
    // 16-bit texels whose bits replicate within each byte's share of a field
    // (RGB_565's green, ARGB_1555's green straddle the bytes, yet each
    // byte's bits land on bits of their own): the word is the high byte's
    // word ORed with the low byte's.
    SPLIT_TABLES,
};

struct TexelFormatRow {
    GrTextureFormat_t format;
    FxU32 bytesPerTexel;
    TexelDecoder decode;
    TexelTable table;
    WideConverter wide;  // unkeyed rows, eight texels at a time, or null
};

const TexelFormatRow TEXEL_FORMATS[] = {
    {GR_TEXFMT_RGB_332, 1, decodeRgb332, BYTE_TABLE, nullptr},
    {GR_TEXFMT_YIQ_422, 1, decodeYiq422, BYTE_TABLE, nullptr},
    {GR_TEXFMT_ALPHA_8, 1, decodeAlpha8, BYTE_TABLE, nullptr},
    {GR_TEXFMT_INTENSITY_8, 1, decodeIntensity8, BYTE_TABLE, nullptr},
    {GR_TEXFMT_ALPHA_INTENSITY_44, 1, decodeAlphaIntensity44, BYTE_TABLE, nullptr},
    {GR_TEXFMT_P_8, 1, decodeP8, BYTE_TABLE, nullptr},
    {GR_TEXFMT_ARGB_8332, 2, decodeArgb8332, ALPHA_HIGH_TABLES, nullptr},
    {GR_TEXFMT_AYIQ_8422, 2, decodeAyiq8422, ALPHA_HIGH_TABLES, nullptr},
    {GR_TEXFMT_RGB_565, 2, decodeRgb565, SPLIT_TABLES, wideRgb565Columns},
    {GR_TEXFMT_ARGB_1555, 2, decodeArgb1555, SPLIT_TABLES, WIDE(wideArgb1555)},
    {GR_TEXFMT_ARGB_4444, 2, decodeArgb4444, SPLIT_TABLES, WIDE(wideArgb4444)},
    {GR_TEXFMT_ALPHA_INTENSITY_88, 2, decodeAlphaIntensity88, ALPHA_HIGH_TABLES, nullptr},
    {GR_TEXFMT_AP_88, 2, decodeAp88, ALPHA_HIGH_TABLES, nullptr},
};

// The reserved formats 6 and 7 and every unknown value.
const TexelFormatRow OTHER_FORMAT = {GR_TEXFMT_AP_88, 2, decodeAp88, ALPHA_HIGH_TABLES, nullptr};

const TexelFormatRow &formatRow(GrTextureFormat_t format)
{
    for (const TexelFormatRow &row : TEXEL_FORMATS)
        if (row.format == format) return row;
    return OTHER_FORMAT;
}

struct TexelTables {
    FxU32 low[256];   // by the texel's only or low byte
    FxU32 high[256];  // by the high byte
    // The low table's bytes B, G, R and A apart, for the byte look-up of the
    // 8-bit formats; made only where that path runs.
    FxU8 planes[4][256];
};

void buildTables(const TexelFormatRow &row, const TexelConversion &c, bool byteLookup, TexelTables *t)
{
    for (FxU32 n = 0; n < 256; n++) {
        t->low[n] = row.decode(n, c.palette, c.nccTable);
        t->high[n] = row.table == SPLIT_TABLES ? row.decode(n << 8, c.palette, c.nccTable) : n << 24;
    }
    if (row.table != BYTE_TABLE || !byteLookup) return;
    for (FxU32 n = 0; n < 256; n++)
        for (FxU32 k = 0; k < 4; k++) t->planes[k][n] = (FxU8)(t->low[n] >> (8 * k));
}

// The word's bytes go out B, G, R, A.
void store(FxU8 *out, FxU32 x, FxU32 word)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    memcpy(out + 4 * x, &word, 4);
#else
    out[4 * x + 0] = (FxU8)word;
    out[4 * x + 1] = (FxU8)(word >> 8);
    out[4 * x + 2] = (FxU8)(word >> 16);
    out[4 * x + 3] = (FxU8)(word >> 24);
#endif
}

struct ChromaKey {
    FxU32 rgb;
    bool opaquePass;
};

// Columns from to to of one row, from p on; gives the transparent count.
template <bool TWO_BYTES, bool KEYING>
FxU32 convertColumns(const FxU8 *p, FxU8 *out, FxU32 from, FxU32 to, const TexelTables &t, const ChromaKey &key)
{
    FxU32 transparent = 0;
    for (FxU32 x = from; x < to; x++) {
        FxU32 word = TWO_BYTES ? t.high[p[1]] | t.low[p[0]] : t.low[p[0]];
        p += TWO_BYTES ? 2 : 1;
        if (KEYING) {
            if ((word >> 24) == 0) {
                if (key.opaquePass) word |= 0xFF000000u;
                else transparent++;
            }
            if ((word & 0x00FFFFFF) == key.rgb) word &= 0x00FFFFFF;
        }
        store(out, x, word);
    }
    return transparent;
}

typedef FxU32 (*ColumnConverter)(const FxU8 *, FxU8 *, FxU32, FxU32, const TexelTables &, const ChromaKey &);

// The columns of a row whose texel bytes lie wholly inside the source;
// the others are read from nowhere.
void readableColumns(long long rowOffset, long long bytes, long long size, FxU32 width, FxU32 *first, FxU32 *end)
{
    const long long lastOffset = size - bytes - rowOffset;  // room for the last readable texel
    long long from = rowOffset < 0 ? (-rowOffset + bytes - 1) / bytes : 0;
    long long to = lastOffset < 0 ? 0 : lastOffset / bytes + 1;
    if (to > (long long)width) to = width;
    if (from > to) from = to;
    *first = (FxU32)from;
    *end = (FxU32)to;
}

} // namespace

FxU32 texelReadBytes(GrTextureFormat_t format)
{
    return formatRow(format).bytesPerTexel;
}

const GuNccTable *nccTableInUse(const GuNccTable tables[2], FxI32 selector)
{
    return selector == 0 ? &tables[0] : &tables[1];
}

FxU32 convertTexels(const TexelConversion &c)
{
    const TexelFormatRow &row = formatRow(c.format);
    const PathInUse path = inUse;
    const WideConverter wide = path.sse2 ? row.wide : nullptr;
    const long long bytes = row.bytesPerTexel;
    const long long size = (long long)c.sourceSize;
    long long first = c.firstRow < 0 ? 0 : c.firstRow;
    long long last = c.lastRow < (long long)c.levelHeight - 1 ? c.lastRow : (long long)c.levelHeight - 1;
    if (first > last || c.levelWidth == 0) return 0;

    // Made at the first texel the wide converters leave over, if any.
    TexelTables tables;
    bool tablesBuilt = false;
    const ChromaKey key = {((FxU32)c.chromaKeyRgb[0] << 16) | ((FxU32)c.chromaKeyRgb[1] << 8) | c.chromaKeyRgb[2],
                           c.opaquePass != 0};
    const bool keying = c.chromaKeyMode == 1;
    const ColumnConverter convert = bytes == 2 ? (keying ? convertColumns<true, true> : convertColumns<true, false>)
                                               : (keying ? convertColumns<false, true> : convertColumns<false, false>);

    // Rows that follow one another in the source and in the destination are
    // one run of texels: the wide converters then pay their set-up and tail
    // once a level instead of once a row. Without keying no texel is counted.
    // (Levels are at most 256x256: the bounds keep the products far from
    // overflowing whatever sizes a caller names.)
    const long long width = c.levelWidth, rows = last - first + 1;
    const bool packed = wide && !keying && rows > 1 && rows <= 65536 && width <= 65536 &&
                        (long long)c.pitch == width * 4;
    const long long runStart = packed ? c.spanStart + (first - c.firstRow) * width * bytes : -1;
    const long long runBytes = packed ? rows * width * bytes : 0;
    if (packed && runStart >= 0 && runStart + runBytes <= size) {
        const FxU32 texels = (FxU32)(runBytes / bytes);
        const FxU8 *p = c.source + runStart;
        FxU8 *out = c.destination + (ptrdiff_t)first * c.pitch;
        const FxU32 wideEnd = wide(p, out, 0, texels);
        if (wideEnd < texels) {
            buildTables(row, c, path.byteLookup, &tables);
            convert(p + (size_t)wideEnd * 2, out, wideEnd, texels, tables, key);
        }
        return 0;
    }

    FxU32 transparent = 0;
    for (long long r = first; r <= last; r++) {
        FxU8 *out = c.destination + (ptrdiff_t)r * c.pitch;
        const long long rowOffset = c.spanStart + (r - c.firstRow) * (long long)c.levelWidth * bytes;
        // A level stored near the end of texture memory, or read two bytes a
        // texel for a reserved format, reaches past the source: those texels
        // become transparent black, read from nowhere.
        FxU32 from, to;
        readableColumns(rowOffset, bytes, size, c.levelWidth, &from, &to);
        for (FxU32 x = 0; x < from; x++) store(out, x, 0);
        for (FxU32 x = to; x < c.levelWidth; x++) store(out, x, 0);
        if (from >= to) continue;
        const FxU8 *p = c.source + (rowOffset + (long long)from * bytes);
        if (wide && !keying) {
            const FxU32 wideEnd = wide(p, out, from, to);
            p += (wideEnd - from) * 2;
            from = wideEnd;
        }
        if (from >= to) continue;
        if (!tablesBuilt) {
            buildTables(row, c, path.byteLookup, &tables);
            tablesBuilt = true;
        }
#if defined(HAVE_WIDER_PATHS)
        if (row.table == BYTE_TABLE && !keying && path.byteLookup) {
            const FxU32 lookupEnd = byteLookupColumns(p, out, from, to, tables.planes);
            p += lookupEnd - from;
            from = lookupEnd;
            if (from >= to) continue;
        }
#endif
        transparent += convert(p, out, from, to, tables, key);
    }
    return transparent;
}

bool texelPathSupported(TexelPath path)
{
    return path >= TEXEL_PATH_WIDEST && path < TEXEL_PATH_COUNT && PATH_ON_PROCESSOR[path];
}

bool selectTexelPath(TexelPath path)
{
    if (!texelPathSupported(path)) return false;
    inUse = pathInUse(path);
    return true;
}

TexelPath texelPathInUse()
{
    return inUse.path;
}

const char *texelPathName(TexelPath path)
{
    return path >= TEXEL_PATH_WIDEST && path < TEXEL_PATH_COUNT ? PATH_NAMES[path] : "";
}

bool needsOpaquePass(FxU32 transparentCount, FxU32 levelWidth, FxU32 levelHeight, GrTextureFormat_t format)
{
    // A level without texels has no share to compare.
    double total = (double)levelWidth * levelHeight;
    if (total == 0.0 || format == GR_TEXFMT_ALPHA_8) return false;
    return (float)transparentCount / (float)total > 0.98f;
}
