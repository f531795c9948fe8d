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

struct TexelFormatRow {
    GrTextureFormat_t format;
    FxU32 bytesPerTexel;
    TexelDecoder decode;
};

const TexelFormatRow TEXEL_FORMATS[] = {
    {GR_TEXFMT_RGB_332, 1, decodeRgb332},
    {GR_TEXFMT_YIQ_422, 1, decodeYiq422},
    {GR_TEXFMT_ALPHA_8, 1, decodeAlpha8},
    {GR_TEXFMT_INTENSITY_8, 1, decodeIntensity8},
    {GR_TEXFMT_ALPHA_INTENSITY_44, 1, decodeAlphaIntensity44},
    {GR_TEXFMT_P_8, 1, decodeP8},
    {GR_TEXFMT_ARGB_8332, 2, decodeArgb8332},
    {GR_TEXFMT_AYIQ_8422, 2, decodeAyiq8422},
    {GR_TEXFMT_RGB_565, 2, decodeRgb565},
    {GR_TEXFMT_ARGB_1555, 2, decodeArgb1555},
    {GR_TEXFMT_ARGB_4444, 2, decodeArgb4444},
    {GR_TEXFMT_ALPHA_INTENSITY_88, 2, decodeAlphaIntensity88},
    {GR_TEXFMT_AP_88, 2, decodeAp88},
};

// The reserved formats 6 and 7 and every unknown value.
const TexelFormatRow OTHER_FORMAT = {GR_TEXFMT_AP_88, 2, decodeAp88};

const TexelFormatRow &formatRow(GrTextureFormat_t format)
{
    for (const TexelFormatRow &row : TEXEL_FORMATS)
        if (row.format == format) return row;
    return OTHER_FORMAT;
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
    long long first = c.firstRow < 0 ? 0 : c.firstRow;
    long long last = c.lastRow < (long long)c.levelHeight - 1 ? c.lastRow : (long long)c.levelHeight - 1;
    FxU32 transparent = 0;
    for (long long r = first; r <= last; r++) {
        FxU8 *out = c.destination + (ptrdiff_t)r * c.pitch;
        long long rowOffset = c.spanStart + (r - c.firstRow) * (long long)c.levelWidth * bytes;
        for (FxU32 x = 0; x < c.levelWidth; x++) {
            long long offset = rowOffset + (long long)x * bytes;
            // A level stored near the end of texture memory, or read two
            // bytes a texel for a reserved format, reaches past the source:
            // those texels become transparent black, read from nowhere.
            FxU32 word = 0;
            if (offset >= 0 && offset <= size - bytes) {
                const FxU8 *p = c.source + offset;
                FxU32 value = bytes == 1 ? p[0] : (FxU32)p[0] | ((FxU32)p[1] << 8);
                word = row.decode(value, c.palette, c.nccTable);
                if (keying) {
                    if ((word >> 24) == 0) {
                        if (c.opaquePass) word |= 0xFF000000u;
                        else transparent++;
                    }
                    FxU32 rgb = ((FxU32)c.chromaKeyRgb[0] << 16) | ((FxU32)c.chromaKeyRgb[1] << 8) | c.chromaKeyRgb[2];
                    if ((word & 0x00FFFFFF) == rgb) word &= 0x00FFFFFF;
                }
            }
            out[4 * x + 0] = (FxU8)word;
            out[4 * x + 1] = (FxU8)(word >> 8);
            out[4 * x + 2] = (FxU8)(word >> 16);
            out[4 * x + 3] = (FxU8)(word >> 24);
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
