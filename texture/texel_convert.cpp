// Texel format conversion to A8R8G8B8. No platform call: this builds natively
// too; the download locks the texture and runs the opaque pass.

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

typedef FxU32 (*TexelDecoder)(FxU32 value, const FxU32 *palette, const GuNccTable *ncc);

// How a conversion looks texels up, so that the decoder runs once per table
// entry instead of once per texel.
enum TexelTable {
    // 8-bit texels: 256 words made per conversion (palette and NCC included).
    BYTE_TABLE,
    // 16-bit texels whose high byte is the alpha: 256 words of the low byte
    // made per conversion, the alpha put in as it stands.
    LOW_BYTE_TABLE,
    // 16-bit texels of fixed meaning: 65,536 words made once.
    WORD_TABLE,
};

struct TexelFormatRow {
    GrTextureFormat_t format;
    FxU32 bytesPerTexel;
    TexelDecoder decode;
    TexelTable table;
};

const TexelFormatRow TEXEL_FORMATS[] = {
    {GR_TEXFMT_RGB_332, 1, decodeRgb332, BYTE_TABLE},
    {GR_TEXFMT_YIQ_422, 1, decodeYiq422, BYTE_TABLE},
    {GR_TEXFMT_ALPHA_8, 1, decodeAlpha8, BYTE_TABLE},
    {GR_TEXFMT_INTENSITY_8, 1, decodeIntensity8, BYTE_TABLE},
    {GR_TEXFMT_ALPHA_INTENSITY_44, 1, decodeAlphaIntensity44, BYTE_TABLE},
    {GR_TEXFMT_P_8, 1, decodeP8, BYTE_TABLE},
    {GR_TEXFMT_ARGB_8332, 2, decodeArgb8332, LOW_BYTE_TABLE},
    {GR_TEXFMT_AYIQ_8422, 2, decodeAyiq8422, LOW_BYTE_TABLE},
    {GR_TEXFMT_RGB_565, 2, decodeRgb565, WORD_TABLE},
    {GR_TEXFMT_ARGB_1555, 2, decodeArgb1555, WORD_TABLE},
    {GR_TEXFMT_ARGB_4444, 2, decodeArgb4444, WORD_TABLE},
    {GR_TEXFMT_ALPHA_INTENSITY_88, 2, decodeAlphaIntensity88, LOW_BYTE_TABLE},
    {GR_TEXFMT_AP_88, 2, decodeAp88, LOW_BYTE_TABLE},
};

// The reserved formats 6 and 7 and every unknown value.
const TexelFormatRow OTHER_FORMAT = {GR_TEXFMT_AP_88, 2, decodeAp88, LOW_BYTE_TABLE};

const int FORMAT_COUNT = sizeof(TEXEL_FORMATS) / sizeof(TEXEL_FORMATS[0]);

const TexelFormatRow &formatRow(GrTextureFormat_t format)
{
    for (const TexelFormatRow &row : TEXEL_FORMATS)
        if (row.format == format) return row;
    return OTHER_FORMAT;
}

// Indexed by the row's place in TEXEL_FORMATS; built at the first
// conversion in the format and kept. Rows of other kinds leave theirs
// untouched.
FxU32 wordTables[FORMAT_COUNT][65536];
bool wordTableBuilt[FORMAT_COUNT];

const FxU32 *wordTable(const TexelFormatRow &row)
{
    const ptrdiff_t n = &row - TEXEL_FORMATS;
    if (!wordTableBuilt[n]) {
        for (FxU32 v = 0; v < 65536; v++) wordTables[n][v] = row.decode(v, 0, 0);
        wordTableBuilt[n] = true;
    }
    return wordTables[n];
}

void store(FxU8 *out, FxU32 x, FxU32 word)
{
    out[4 * x + 0] = (FxU8)word;
    out[4 * x + 1] = (FxU8)(word >> 8);
    out[4 * x + 2] = (FxU8)(word >> 16);
    out[4 * x + 3] = (FxU8)(word >> 24);
}

// The converted texel: a look-up in the table the row's kind gives.
struct TexelLookup {
    TexelTable kind;
    const FxU32 *table;

    FxU32 at(const FxU8 *p) const
    {
        if (kind == BYTE_TABLE) return table[p[0]];
        if (kind == LOW_BYTE_TABLE) return ((FxU32)p[1] << 24) | table[p[0]];
        return table[(FxU32)p[0] | ((FxU32)p[1] << 8)];
    }
};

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
    const long long bytes = row.bytesPerTexel;
    const long long size = (long long)c.sourceSize;
    const bool keying = c.chromaKeyMode == 1;
    const FxU32 keyRgb = ((FxU32)c.chromaKeyRgb[0] << 16) | ((FxU32)c.chromaKeyRgb[1] << 8) | c.chromaKeyRgb[2];
    long long first = c.firstRow < 0 ? 0 : c.firstRow;
    long long last = c.lastRow < (long long)c.levelHeight - 1 ? c.lastRow : (long long)c.levelHeight - 1;
    if (first > last || c.levelWidth == 0) return 0;

    FxU32 perConversion[256];
    TexelLookup lookup = {row.table, perConversion};
    if (row.table == WORD_TABLE)
        lookup.table = wordTable(row);
    else
        for (FxU32 t = 0; t < 256; t++) perConversion[t] = row.decode(t, c.palette, c.nccTable);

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
        if (!keying) {
            for (FxU32 x = from; x < to; x++, p += bytes) store(out, x, lookup.at(p));
            continue;
        }
        for (FxU32 x = from; x < to; x++, p += bytes) {
            FxU32 word = lookup.at(p);
            if ((word >> 24) == 0) {
                if (c.opaquePass) word |= 0xFF000000u;
                else transparent++;
            }
            if ((word & 0x00FFFFFF) == keyRgb) word &= 0x00FFFFFF;
            store(out, x, word);
        }
    }
    return transparent;
}

bool needsOpaquePass(FxU32 transparentCount, FxU32 levelWidth, FxU32 levelHeight, GrTextureFormat_t format)
{
    // A level without texels has no share to compare.
    double total = (double)levelWidth * levelHeight;
    if (total == 0.0 || format == GR_TEXFMT_ALPHA_8) return false;
    return (float)transparentCount / (float)total > 0.98f;
}
