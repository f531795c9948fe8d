// Texel conversion: one table of single texels per format family, read back
// from the destination bytes (B, G, R, A), then the chroma key, the opaque
// pass decision and the row, pitch and source bounds of a whole conversion.
// Last, every path of vector code the processor can run, chosen by the
// switch, against the tables; a path it cannot run is skipped by name, so a
// run on a narrower processor shows what it did not test.
#include <gtest/gtest.h>
#include <algorithm>
#include <string.h>
#include <string>
#include <vector>
#include "texel_convert.h"

namespace {

// Shared by every conversion that conversion() builds, together with testNcc. Both are all zero
// until setUpTables runs, so a test that reads a palette or YIQ format must call it first,
// directly or through checkCases.
FxU32 testPalette[256];
GuNccTable testNcc[2];

// Writes the same contents on each call, so tests may run in any order or alone. Entry i is the
// grey i, i, i under a top byte of 0xEE; if that byte leaked, the alpha would read 0xEE instead of
// the expected 0xFF or the texel's own alpha.
void setUpTables()
{
    for (int i = 0; i < 256; i++) testPalette[i] = 0xEE000000u | (FxU32)(i * 0x010101);
    testPalette[7] = 0x00123456;
    testPalette[9] = 0xAB654321; // its top byte must not reach a texel
    memset(testNcc, 0, sizeof(testNcc));
    testNcc[0].yRGB[15] = 200;
    const FxI16 i1[3] = {-1, 0, 100};
    memcpy(testNcc[0].iRGB[1], i1, sizeof(i1));
    // 256, 300 and -300 do not fit nine signed bits. They are here to show that an entry is cut to
    // nine bits and sign-extended: 300 - 512 = -212 and -300 + 512 = 212.
    const FxI16 i2[3] = {256, 300, -300};
    memcpy(testNcc[0].iRGB[2], i2, sizeof(i2));
    testNcc[0].yRGB[1] = 10;
    const FxI16 q3[3] = {-20, 0, 511};
    memcpy(testNcc[0].qRGB[3], q3, sizeof(q3));
    testNcc[1].yRGB[15] = 17; // table 1 tells itself apart by its Y
}

// Describes a download of the whole level with keying and the opaque pass off; tests then change
// single fields of the returned struct. It holds pointers to the caller's buffers, so these must
// stay alive until convertTexels has run. Pitch is in bytes, and size is the count of readable
// source bytes, which may be smaller than the level needs.
TexelConversion conversion(GrTextureFormat_t format, const FxU8 *source, size_t size, FxU32 width, FxU32 height,
                           FxU8 *destination, FxI32 pitch)
{
    TexelConversion c;
    // The zeros matter for the fields not set below: spanStart 0 reads from the start of source,
    // chromaKeyMode 0 turns keying off, opaquePass 0 keeps the texel's alpha, and the key colour
    // is black.
    memset(&c, 0, sizeof(c));
    c.format = format;
    c.source = source;
    c.sourceSize = size;
    c.levelWidth = width;
    c.levelHeight = height;
    c.firstRow = 0;
    // The last row is inclusive: a height of 4 gives rows 0 to 3.
    c.lastRow = (FxI32)height - 1;
    c.palette = testPalette;
    c.nccTable = &testNcc[0];
    c.destination = destination;
    c.pitch = pitch;
    return c;
}

// One texel of a format read one or two bytes a texel, the low byte first.
void putTexel(FxU8 *p, FxU32 bytes, FxU32 value)
{
    p[0] = (FxU8)value;
    // A one-byte texel leaves p[1] alone, so the last texel of a buffer of exact length is not
    // written past its end.
    if (bytes == 2) p[1] = (FxU8)(value >> 8);
}

// Puts the bytes together by shifts, so the result does not depend on the byte order of the
// machine or on alignment. As the destination holds B, G, R, A, the word reads 0xAARRGGBB, which
// is how all expected values here are written.
FxU32 wordAt(const FxU8 *p)
{
    return (FxU32)p[0] | ((FxU32)p[1] << 8) | ((FxU32)p[2] << 16) | ((FxU32)p[3] << 24);
}

// One texel through the whole conversion, its source exactly as long as the
// format reads.
FxU32 convertOne(GrTextureFormat_t format, FxU32 value, FxI32 keyMode = 0, FxU32 keyRgb = 0, FxI32 selector = 0)
{
    // Both bytes are filled for every format, but the size passed on is texelReadBytes(format), so
    // for a one-byte format the second byte lies outside the source as declared.
    FxU8 source[2] = {(FxU8)value, (FxU8)(value >> 8)};
    // A conversion that wrote nothing would return 0xCDCDCDCD, which no case expects.
    FxU8 out[4] = {0xCD, 0xCD, 0xCD, 0xCD};
    TexelConversion c = conversion(format, source, texelReadBytes(format), 1, 1, out, 4);
    c.nccTable = nccTableInUse(testNcc, selector);
    c.chromaKeyMode = keyMode;
    // The key is given as 0xRRGGBB and stored red first, unlike the destination, where blue comes
    // first.
    c.chromaKeyRgb[0] = (FxU8)(keyRgb >> 16);
    c.chromaKeyRgb[1] = (FxU8)(keyRgb >> 8);
    c.chromaKeyRgb[2] = (FxU8)keyRgb;
    convertTexels(c);
    return wordAt(out);
}

// One row of a table: value is the texel as an integer, its low byte stored first, and expected is
// the converted 0xAARRGGBB word.
struct TexelCase {
    GrTextureFormat_t format;
    FxU32 value;
    FxU32 expected;
    const char *name;
};

// Fills the tables itself, so its callers need no setup. EXPECT lets the rest of the table run
// after a mismatch, and the name in the message tells which row failed.
void checkCases(const TexelCase *cases, size_t count)
{
    setUpTables();
    for (size_t i = 0; i < count; i++) {
        const TexelCase &c = cases[i];
        FxU32 got = convertOne(c.format, c.value);
        EXPECT_EQ(got, c.expected) << c.name << ": format " << c.format << " value 0x" << std::hex << c.value
                                   << " expected 0x" << c.expected << " got 0x" << got;
    }
}

} // namespace

TEST(TexelConvert, DirectColourFormats)
{
    // Fields widen to eight bits by repeating their top bits below, so full scale gives 255 and
    // not 248 or 224. For 0x8410 in 565, red 16 gives 128 + 4 = 0x84 while the six-bit green 32
    // gives 128 + 2 = 0x82. For 0x25 in 332, red and green 1 give 0x24 and the two-bit blue 1
    // gives 0x55.
    static const TexelCase cases[] = {
        {GR_TEXFMT_RGB_332, 0xFF, 0xFFFFFFFF, "332 white"},
        {GR_TEXFMT_RGB_332, 0x00, 0xFF000000, "332 black"},
        {GR_TEXFMT_RGB_332, 0x25, 0xFF242455, "332 low bits"},
        {GR_TEXFMT_RGB_332, 0x92, 0xFF9292AA, "332 high bits"},
        {GR_TEXFMT_ARGB_8332, 0x7F25, 0x7F242455, "8332 alpha from the high byte"},
        {GR_TEXFMT_RGB_565, 0xF800, 0xFFFF0000, "565 red"},
        {GR_TEXFMT_RGB_565, 0x07E0, 0xFF00FF00, "565 green"},
        {GR_TEXFMT_RGB_565, 0x001F, 0xFF0000FF, "565 blue"},
        {GR_TEXFMT_RGB_565, 0x8410, 0xFF848284, "565 top bits"},
        {GR_TEXFMT_ARGB_1555, 0x7FFF, 0x00FFFFFF, "1555 alpha bit clear"},
        {GR_TEXFMT_ARGB_1555, 0x8000, 0xFF000000, "1555 alpha bit only"},
        {GR_TEXFMT_ARGB_1555, 0xFC00, 0xFFFF0000, "1555 red"},
        {GR_TEXFMT_ARGB_1555, 0xC210, 0xFF848484, "1555 top bits"},
        {GR_TEXFMT_ARGB_4444, 0x1234, 0x11223344, "4444"},
        {GR_TEXFMT_ARGB_4444, 0xF0C0, 0xFF00CC00, "4444 zero fields"},
    };
    checkCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(TexelConvert, Rgb332ReplicatesEveryField)
{
    setUpTables();
    for (FxU32 t = 0; t < 256; t++) {
        FxU32 r = t >> 5, g = (t >> 2) & 7, b = t & 3;
        // Three bits abc become abcabcab: 5 gives 160 | 20 | 2 = 182. Two bits are repeated four
        // times, which is the same as multiplying by 0x55: 2 gives 0xAA.
        FxU32 expected = 0xFF000000u | (((r << 5) | (r << 2) | (r >> 1)) << 16) | (((g << 5) | (g << 2) | (g >> 1)) << 8) |
                         (b * 0x55);
        ASSERT_EQ(convertOne(GR_TEXFMT_RGB_332, t), expected) << "t = " << t;
    }
}

TEST(TexelConvert, IntensityAndAlphaFormats)
{
    // ALPHA_8 puts its byte in all four channels, colour included, while INTENSITY_8 has a fixed
    // alpha of 255. In AI44 the alpha is the upper half: 0x5A has alpha 5, widened to 0x55, and
    // intensity 10, widened to 0xAA.
    static const TexelCase cases[] = {
        {GR_TEXFMT_INTENSITY_8, 0x40, 0xFF404040, "intensity 8"},
        {GR_TEXFMT_ALPHA_8, 0x40, 0x40404040, "alpha 8"},
        {GR_TEXFMT_ALPHA_8, 0x00, 0x00000000, "alpha 8 zero"},
        {GR_TEXFMT_ALPHA_INTENSITY_44, 0x5A, 0x55AAAAAA, "AI44"},
        {GR_TEXFMT_ALPHA_INTENSITY_44, 0xF0, 0xFF000000, "AI44 alpha only"},
        {GR_TEXFMT_ALPHA_INTENSITY_88, 0x80FF, 0x80FFFFFF, "AI88"},
        {GR_TEXFMT_ALPHA_INTENSITY_88, 0x0012, 0x00121212, "AI88 no alpha"},
    };
    checkCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(TexelConvert, PaletteFormatsAndEveryOtherFormatValue)
{
    // AP_88 takes the index from the low byte and the alpha from the high one: 0x8007 is entry 7
    // at alpha 0x80. P_8 has no alpha of its own and gives 255. Values that name no format,
    // negative ones included, must convert the same way as AP_88.
    static const TexelCase cases[] = {
        {GR_TEXFMT_P_8, 7, 0xFF123456, "P8"},
        {GR_TEXFMT_P_8, 9, 0xFF654321, "P8 entry's top byte dropped"},
        {GR_TEXFMT_P_8, 255, 0xFFFFFFFF, "P8 last entry"},
        {GR_TEXFMT_AP_88, 0x8007, 0x80123456, "AP88"},
        {GR_TEXFMT_AP_88, 0x0009, 0x00654321, "AP88 entry's top byte dropped"},
        {6, 0x8007, 0x80123456, "reserved 6 as AP88"},
        {7, 0x4009, 0x40654321, "reserved 7 as AP88"},
        {15, 0x8007, 0x80123456, "15 as AP88"},
        {-1, 0x8007, 0x80123456, "-1 as AP88"},
        {0x7FFFFFFF, 0xFF07, 0xFF123456, "largest as AP88"},
    };
    checkCases(cases, sizeof(cases) / sizeof(cases[0]));
    // convertOne takes its source size from the same function, so the sizes are also checked on
    // their own against plain numbers.
    EXPECT_EQ(texelReadBytes(6), 2u);
    EXPECT_EQ(texelReadBytes(-1), 2u);
    EXPECT_EQ(texelReadBytes(GR_TEXFMT_P_8), 1u);
}

TEST(TexelConvert, YiqThroughTheNccTable)
{
    static const TexelCase cases[] = {
        {GR_TEXFMT_YIQ_422, 0xF4, 0xFFC7C8FF, "Y 200, I (-1, 0, 100): blue clamps at 255"},
        {GR_TEXFMT_YIQ_422, 0xF8, 0xFF0000FF, "I (256, 300, -300) read as (-256, -212, 212): clamps at 0 and 255"},
        {GR_TEXFMT_YIQ_422, 0xF0, 0xFFC8C8C8, "Y alone"},
        {GR_TEXFMT_YIQ_422, 0x13, 0xFF000A09, "Q (-20, 0, 511) read as (-20, 0, -1)"},
        {GR_TEXFMT_YIQ_422, 0x00, 0xFF000000, "zero table"},
        {GR_TEXFMT_AYIQ_8422, 0x5AF4, 0x5AC7C8FF, "AYIQ alpha from the high byte"},
    };
    checkCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(TexelConvert, NccSelectorOtherThanZeroPicksTableOne)
{
    setUpTables();
    // The same texel 0xF0 gives grey 200 (0xC8) from table 0 and grey 17 (0x11) from table 1.
    // Selector 2 rules out a test of the lowest bit, and -1 a test for values above zero.
    static const struct {
        FxI32 selector;
        FxU32 expected;
    } cases[] = {{0, 0xFFC8C8C8}, {1, 0xFF111111}, {2, 0xFF111111}, {-1, 0xFF111111}};
    for (const auto &c : cases) {
        FxU32 got = convertOne(GR_TEXFMT_YIQ_422, 0xF0, 0, 0, c.selector);
        EXPECT_EQ(got, c.expected) << "selector " << c.selector << ": got 0x" << std::hex << got;
    }
}

TEST(TexelConvert, ChromaKeyOnlyInModeOne)
{
    setUpTables();
    // A match clears the alpha and leaves the colour: 0xFFFF00FF becomes 0x00FF00FF. The key is
    // compared with the converted 8-bit colour, not with the raw texel, so 0xF81F matches 0xFF00FF
    // and entry 7 of the palette matches 0x123456. The match is exact in each channel, and a texel
    // with alpha 0 already keeps it.
    static const struct {
        GrTextureFormat_t format;
        FxU32 value;
        FxI32 mode;
        FxU32 key;
        FxU32 expected;
        const char *name;
    } cases[] = {
        {GR_TEXFMT_RGB_565, 0xF81F, 1, 0xFF00FF, 0x00FF00FF, "keyed"},
        {GR_TEXFMT_RGB_565, 0xF81F, 0, 0xFF00FF, 0xFFFF00FF, "keying off"},
        {GR_TEXFMT_RGB_565, 0xF81F, 2, 0xFF00FF, 0xFFFF00FF, "mode 2 is not on"},
        {GR_TEXFMT_RGB_565, 0xF81F, 1, 0xFF00FE, 0xFFFF00FF, "blue one step off"},
        {GR_TEXFMT_RGB_565, 0xF81F, 1, 0xFE00FF, 0xFFFF00FF, "red one step off"},
        {GR_TEXFMT_ARGB_1555, 0x7C00, 1, 0xFF0000, 0x00FF0000, "transparent and keyed"},
        {GR_TEXFMT_P_8, 7, 1, 0x123456, 0x00123456, "palette colour keyed"},
    };
    for (const auto &c : cases) {
        FxU32 got = convertOne(c.format, c.value, c.mode, c.key);
        EXPECT_EQ(got, c.expected) << c.name << ": expected 0x" << std::hex << c.expected << " got 0x" << got;
    }
}

TEST(TexelConvert, TransparentCountAndOpaquePass)
{
    setUpTables();
    // 16 x 16 ARGB_1555: n texels with the alpha bit clear (grey), one of
    // them and one opaque texel in the key colour (red).
    for (FxU32 n : {250u, 251u}) {
        std::vector<FxU8> source(512), out(1024);
        for (FxU32 i = 0; i < 256; i++) {
            // 0x4210 and 0xC210 differ in the alpha bit alone, and both convert to the grey
            // 0x848484.
            FxU32 v = i < n ? 0x4210 : 0xC210;
            // Red without alpha takes the place of one of the n grey texels, so the count stays n.
            // The opaque red at 255 lies past both values of n and must not be counted, although
            // keying clears its alpha in the output.
            if (i == 0) v = 0x7C00;
            if (i == 255) v = 0xFC00;
            source[2 * i] = (FxU8)v;
            source[2 * i + 1] = (FxU8)(v >> 8);
        }
        TexelConversion c = conversion(GR_TEXFMT_ARGB_1555, source.data(), source.size(), 16, 16, out.data(), 64);
        c.chromaKeyMode = 1;
        // Green and blue of the key are still zero from conversion(), so the key is pure red.
        c.chromaKeyRgb[0] = 0xFF;
        FxU32 count = convertTexels(c);
        EXPECT_EQ(count, n) << "the key's texels count by their own alpha only";
        EXPECT_EQ(wordAt(&out[4]), 0x00848484u) << "n = " << n;
        EXPECT_EQ(needsOpaquePass(count, 16, 16, GR_TEXFMT_ARGB_1555), n == 251) << "n = " << n;

        // Converts the same source a second time into the same buffer. The order inside a texel
        // matters: alpha is raised first and the key applied after it, otherwise the red texel 0
        // would come out as 0xFFFF0000.
        c.opaquePass = 1;
        EXPECT_EQ(convertTexels(c), 0u) << "the opaque pass counts nothing";
        EXPECT_EQ(wordAt(&out[0]), 0x00FF0000u) << "keyed after it was made opaque";
        EXPECT_EQ(wordAt(&out[4]), 0xFF848484u) << "made opaque";
        // Byte 1020 is 4 x 255, the last texel.
        EXPECT_EQ(wordAt(&out[1020]), 0x00FF0000u) << "opaque texel keyed";

        c.opaquePass = 0;
        c.chromaKeyMode = 0;
        // With keying off the count is 0 even though n texels have no alpha, so a caller gets no
        // count to base an opaque pass on.
        EXPECT_EQ(convertTexels(c), 0u) << "keying off counts nothing";
        EXPECT_EQ(wordAt(&out[4]), 0x00848484u) << "stays transparent";
    }
}

TEST(TexelConvert, OpaquePassThreshold)
{
    // 49 of 50 is exactly 98 percent and still false, and 250 of 256 is below it. ALPHA_8 is
    // refused even when every texel counts. A level with no width or no height gives false for a
    // count of 0, and 65536 of 65536 guards the largest product in the table.
    static const struct {
        FxU32 count, width, height;
        GrTextureFormat_t format;
        bool expected;
    } cases[] = {
        {63, 8, 8, GR_TEXFMT_ARGB_1555, true},       {62, 8, 8, GR_TEXFMT_ARGB_1555, false},
        {251, 16, 16, GR_TEXFMT_ARGB_4444, true},    {250, 16, 16, GR_TEXFMT_ARGB_4444, false},
        {256, 16, 16, GR_TEXFMT_ALPHA_8, false},     {49, 50, 1, GR_TEXFMT_RGB_565, false},
        {64, 16, 16, GR_TEXFMT_ARGB_1555, false},    {1, 1, 1, GR_TEXFMT_P_8, true},
        {0, 0, 16, GR_TEXFMT_ARGB_1555, false},      {0, 16, 0, GR_TEXFMT_ARGB_1555, false},
        {65536, 256, 256, 6, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(needsOpaquePass(c.count, c.width, c.height, c.format), c.expected)
            << c.count << " of " << c.width << " x " << c.height << ", format " << c.format;
}

TEST(TexelConvert, RowsPitchAndClipping)
{
    setUpTables();
    // 4 x 4 INTENSITY_8, pitch 24 bytes: rows 1 to 2 of a partial download,
    // then rows -2 to 5 clipped to the level.
    FxU8 source[32];
    // 32 bytes are eight rows of four, which is what the range from -2 to 5 below consumes. Each
    // byte has its own value, so a texel taken from the wrong place shows.
    for (int i = 0; i < 32; i++) source[i] = (FxU8)(0x10 + i);
    std::vector<FxU8> out(4 * 24, 0xCD);
    TexelConversion c = conversion(GR_TEXFMT_INTENSITY_8, source, sizeof(source), 4, 4, out.data(), 24);
    c.firstRow = 1;
    c.lastRow = 2;
    convertTexels(c);
    for (int r = 0; r < 4; r++)
        for (int b = 0; b < 24; b++) {
            FxU32 expectedByte = 0xCD;
            // The source begins with the first row downloaded, not with row 0 of the level, hence
            // r - 1. Row 2, byte 5 is the green of texel 1: 0x10 + 4 + 1 = 0x15. Each fourth byte
            // is the alpha, and the bytes from 16 to 23 are padding.
            if (r >= 1 && r <= 2 && b < 16) expectedByte = b % 4 == 3 ? 0xFF : 0x10 + (r - 1) * 4 + b / 4;
            ASSERT_EQ(out[r * 24 + b], expectedByte) << "row " << r << " byte " << b;
        }

    std::fill(out.begin(), out.end(), 0xCD);
    // Rows cut off above the level still use up their source: rows -2 and -1 take eight bytes, so
    // row 0 starts at source[8], which is 0x18, and comes out as 0xFF181818.
    c.firstRow = -2;
    c.lastRow = 5;
    convertTexels(c);
    for (int r = 0; r < 4; r++) {
        EXPECT_EQ(wordAt(&out[r * 24]), 0xFF000000u | (0x010101u * (FxU32)(0x10 + (r + 2) * 4))) << "row " << r;
        EXPECT_EQ(out[r * 24 + 16], 0xCD) << "past the row's texels at row " << r;
    }

    std::fill(out.begin(), out.end(), 0xCD);
    // An end before the start is an empty range, which must leave the whole buffer as it was.
    c.firstRow = 3;
    c.lastRow = 2;
    convertTexels(c);
    for (size_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], 0xCD) << "end before start wrote byte " << i;
}

TEST(TexelConvert, OneByOneWritesOneTexel)
{
    setUpTables();
    FxU8 source[1] = {0x40};
    // Room for three texels; the conversion is pointed at the middle one, and the words on both
    // sides show a write outside it.
    FxU8 out[12];
    memset(out, 0xCD, sizeof(out));
    TexelConversion c = conversion(GR_TEXFMT_ALPHA_8, source, 1, 1, 1, out + 4, 4);
    convertTexels(c);
    EXPECT_EQ(wordAt(out + 4), 0x40404040u);
    EXPECT_EQ(wordAt(out), 0xCDCDCDCDu);
    EXPECT_EQ(wordAt(out + 8), 0xCDCDCDCDu);
}

TEST(TexelConvert, TexelsPastTheSourceAreTransparentBlack)
{
    setUpTables();
    // A reserved format reads two bytes a texel: a 4 x 1 level at the last
    // five bytes has two whole texels and one cut in half.
    FxU8 memory[8] = {0, 0, 0, 0x07, 0x80, 0x09, 0x40, 0x07};
    FxU8 out[16];
    memset(out, 0xCD, sizeof(out));
    TexelConversion c = conversion(7, memory, sizeof(memory), 4, 1, out, 16);
    // spanStart is a byte offset into source, while sourceSize still counts from the start of the
    // memory. The bytes left are 07 80, 09 40 and 07: entry 7 at alpha 0x80, entry 9 at alpha
    // 0x40, and a low byte without its high one.
    c.spanStart = 3;
    c.chromaKeyMode = 1;
    c.opaquePass = 1;
    EXPECT_EQ(convertTexels(c), 0u);
    // The alpha stays 0x80 here although opaquePass is set.
    EXPECT_EQ(wordAt(out), 0x80123456u);
    EXPECT_EQ(wordAt(out + 4), 0x40654321u);
    EXPECT_EQ(wordAt(out + 8), 0u) << "half a texel is not read";
    EXPECT_EQ(wordAt(out + 12), 0u);

    // Four texels of two bytes cover offsets -8 to -1, so the whole row ends just before the
    // buffer. The fresh 0xCD fill shows that such texels are written as zero and not skipped.
    c.spanStart = -8;
    c.format = GR_TEXFMT_RGB_565;
    memset(out, 0xCD, sizeof(out));
    convertTexels(c);
    for (int x = 0; x < 4; x++) EXPECT_EQ(wordAt(out + 4 * x), 0u) << "before the source, texel " << x;
}

TEST(TexelConvert, PartialDownloadCountsAgainstTheWholeLevel)
{
    setUpTables();
    // Rows 4 to 7 of a 16 x 16 ARGB_4444 level, every texel without alpha.
    std::vector<FxU8> source(4 * 16 * 2, 0x00), out(16 * 64, 0xCD);
    TexelConversion c = conversion(GR_TEXFMT_ARGB_4444, source.data(), source.size(), 16, 16, out.data(), 64);
    c.firstRow = 4;
    c.lastRow = 7;
    c.chromaKeyMode = 1;
    c.chromaKeyRgb[0] = 0xFF;
    FxU32 count = convertTexels(c);
    EXPECT_EQ(count, 64u);
    // The level's full size is passed, not that of the part: measured against the 64 texels
    // downloaded, the share would be 100 percent and the answer true.
    EXPECT_FALSE(needsOpaquePass(count, 16, 16, GR_TEXFMT_ARGB_4444)) << "64 of 256 texels";
    EXPECT_EQ(wordAt(&out[4 * 64]), 0u);
    EXPECT_EQ(wordAt(&out[3 * 64 + 60]), 0xCDCDCDCDu) << "row 3 untouched";
    EXPECT_EQ(wordAt(&out[8 * 64]), 0xCDCDCDCDu) << "row 8 untouched";
}

// Every 16-bit value of the formats of fixed meaning, as one level of 65536
// texels, against the field formulas: the look-up tables split each value into its
// two bytes, so a field straddling them would show here.
TEST(TexelConvert, EverySixteenBitValueOfTheFixedFormats)
{
    // These repeat the top bits like the 332 test, but by sums: e5(31) = 248 + 7 = 255, e6(32) =
    // 128 + 2 = 130 and e3(5) = 180 + 2 = 182.
    auto e5 = [](FxU32 n) { return (n << 3) + (n >> 2); };
    auto e6 = [](FxU32 n) { return (n << 2) + (n >> 4); };
    auto e3 = [](FxU32 n) { return n * 36 + (n >> 1); };
    auto argb = [](FxU32 a, FxU32 r, FxU32 g, FxU32 b) { return a << 24 | r << 16 | g << 8 | b; };
    // The expected values of these formats take nothing from the palette or the NCC table, so this
    // test does not call setUpTables.
    static const struct { GrTextureFormat_t format; const char *name; } cases[] = {
        {GR_TEXFMT_RGB_565, "RGB_565"},
        {GR_TEXFMT_ARGB_1555, "ARGB_1555"},
        {GR_TEXFMT_ARGB_4444, "ARGB_4444"},
        {GR_TEXFMT_ARGB_8332, "ARGB_8332"},
        {GR_TEXFMT_ALPHA_INTENSITY_88, "ALPHA_INTENSITY_88"},
    };
    std::vector<FxU8> source(2 * 65536);
    for (FxU32 v = 0; v < 65536; v++) {
        source[2 * v] = (FxU8)v;
        source[2 * v + 1] = (FxU8)(v >> 8);
    }
    // Rows of 256, 16 and 8 texels: the widest path the processor has, and
    // the narrower ones that finish a row; 9 leaves a tail to the tables.
    // Rows packed one after another convert as one run, padded rows row by
    // row.
    static const FxU32 widths[] = {256, 16, 9, 8};
    static const FxU32 paddings[] = {0, 12};
    for (FxU32 width : widths) {
        for (FxU32 padding : paddings) {
            // The division rounds down: rows of 9 give 7281 rows and 65529 texels, so the last
            // seven values are left to the other widths, which divide 65536 evenly.
            const FxU32 height = 65536 / width, pitch = width * 4 + padding;
            std::vector<FxU8> out((size_t)pitch * height);
            for (const auto &c : cases) {
                // The buffer is used again for each format, so without the refill an unwritten
                // texel could show the result of the format before.
                std::fill(out.begin(), out.end(), 0xCD);
                TexelConversion conv =
                    conversion(c.format, source.data(), source.size(), width, height, out.data(), (FxI32)pitch);
                convertTexels(conv);
                for (FxU32 v = 0; v < width * height; v++) {
                    FxU32 h = v >> 8, l = v & 0xFF, expected = 0;
                    switch (c.format) {
                    case GR_TEXFMT_RGB_565: expected = argb(255, e5(v >> 11), e6((v >> 5) & 63), e5(v & 31)); break;
                    case GR_TEXFMT_ARGB_1555:
                        expected = argb(v & 0x8000 ? 255 : 0, e5((v >> 10) & 31), e5((v >> 5) & 31), e5(v & 31));
                        break;
                    case GR_TEXFMT_ARGB_4444:
                        // Four bits widen by 17: 12 x 17 = 204, or 0xCC.
                        expected = argb((v >> 12) * 17, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
                        break;
                    case GR_TEXFMT_ARGB_8332: expected = argb(h, e3(l >> 5), e3((l >> 2) & 7), (l & 3) * 85); break;
                    // The one format left for this branch is ALPHA_INTENSITY_88. A format added to
                    // the table needs its own case, or it is checked by this formula.
                    default: expected = argb(h, l, l, l); break;
                    }
                    // Rows are pitch bytes apart, texels four. Value 300 in rows of 16 with a
                    // pitch of 76 is texel 12 of row 18, at byte 18 x 76 + 48 = 1416.
                    const FxU8 *texel = &out[(size_t)(v / width) * pitch + 4 * (v % width)];
                    ASSERT_EQ(wordAt(texel), expected) << c.name << " rows of " << width << " pitch " << pitch
                                                       << ", value 0x" << std::hex << v;
                }
                if (padding) {
                    ASSERT_EQ(out[width * 4], 0xCD) << c.name << ": the padding after row 0 was written";
                }
            }
        }
    }
}

// The 8-bit formats in rows long enough for the wide byte look-up, with a
// tail it leaves to the tables: every texel as the same value gives alone.
TEST(TexelConvert, LongRowsOfTheByteFormatsMatchSingleTexels)
{
    setUpTables();
    static const struct { GrTextureFormat_t format; const char *name; } cases[] = {
        {GR_TEXFMT_RGB_332, "RGB_332"},     {GR_TEXFMT_YIQ_422, "YIQ_422"},
        {GR_TEXFMT_ALPHA_8, "ALPHA_8"},     {GR_TEXFMT_INTENSITY_8, "INTENSITY_8"},
        {GR_TEXFMT_ALPHA_INTENSITY_44, "ALPHA_INTENSITY_44"}, {GR_TEXFMT_P_8, "P_8"},
    };
    const FxU32 width = 300, height = 2;
    std::vector<FxU8> source(width * height);
    // 37 is odd, so any 256 neighbouring texels of a row take all 256 byte values. Adding i /
    // width shifts the second row by one.
    for (FxU32 i = 0; i < source.size(); i++) source[i] = (FxU8)(i * 37 + i / width);
    std::vector<FxU8> out(4 * source.size());
    for (const auto &c : cases) {
        std::fill(out.begin(), out.end(), 0xCD);
        TexelConversion conv = conversion(c.format, source.data(), source.size(), width, height, out.data(), width * 4);
        convertTexels(conv);
        for (FxU32 i = 0; i < source.size(); i++) {
            // The single texel goes through convertTexels on the same path, so this compares a
            // long row with a row of one.
            const FxU32 expected = convertOne(c.format, source[i]), got = wordAt(&out[4 * i]);
            ASSERT_EQ(got, expected) << c.name << " texel " << i << " value 0x" << std::hex << (FxU32)source[i]
                                     << " expected 0x" << expected << " got 0x" << got;
        }
    }
}

// The switch: a path the processor cannot run is refused and leaves the one
// in use; the widest is the processor's own, as the processor reports it.
TEST(TexelConvert, PathSwitchNarrowsOnlyToWhatTheProcessorRuns)
{
    // Must be read before the loop below changes the path. It is the path chosen at load only as
    // long as each test that switches puts the widest one back.
    const TexelPath atLoad = texelPathInUse();
    for (int p = TEXEL_PATH_TABLES; p < TEXEL_PATH_COUNT; p++) {
        // The path in use is noted before the switch is tried, as a refusal has to leave that one
        // and not some default.
        const TexelPath path = (TexelPath)p, before = texelPathInUse();
        const bool selected = selectTexelPath(path);
        EXPECT_EQ(selected, texelPathSupported(path)) << texelPathName(path);
        EXPECT_EQ(texelPathInUse(), selected ? path : before)
            << "after selecting " << texelPathName(path) << " the path in use is " << texelPathName(texelPathInUse());
    }
    // The first values outside the range at either end. They must be refused without a change, and
    // their name is an empty string, not a null pointer.
    for (int bad : {-1, (int)TEXEL_PATH_COUNT}) {
        const TexelPath before = texelPathInUse();
        EXPECT_FALSE(selectTexelPath((TexelPath)bad)) << "path value " << bad;
        EXPECT_EQ(texelPathInUse(), before) << "path value " << bad << " changed the path in use";
        EXPECT_STREQ(texelPathName((TexelPath)bad), "") << "path value " << bad;
    }
    EXPECT_TRUE(texelPathSupported(TEXEL_PATH_TABLES));

    // Worked out here without the library's help, from the narrowest to the widest, each later
    // test replacing the result of the one before. A build without SSE2 keeps the tables.
    TexelPath widest = TEXEL_PATH_TABLES;
#if defined(__SSE2__)
    widest = TEXEL_PATH_SSE2;
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
    // Loads the processor data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    if (__builtin_cpu_supports("avx2")) widest = TEXEL_PATH_AVX2;
    if (avx512) widest = TEXEL_PATH_AVX512BW;
    // The VBMI path needs the F and BW parts as well as VBMI itself.
    if (avx512 && __builtin_cpu_supports("avx512vbmi")) widest = TEXEL_PATH_AVX512_VBMI;
#endif
    EXPECT_EQ(atLoad, widest) << "at load " << texelPathName(atLoad) << ", expected " << texelPathName(widest);
    // Besides being a check, this puts the widest path back for the tests that follow, since the
    // loop above leaves the last path it could select.
    EXPECT_TRUE(selectTexelPath(TEXEL_PATH_WIDEST));
    EXPECT_EQ(texelPathInUse(), widest) << "widest gave " << texelPathName(texelPathInUse()) << ", expected "
                                        << texelPathName(widest);
}

namespace {

// The parameter of the path tests: which path to force, and what to name in the skip message when
// it cannot run.
struct PathCase {
    TexelPath path;
    const char *lacks;  // what a processor without it lacks
};

const PathCase PATH_CASES[] = {
    {TEXEL_PATH_TABLES, "nothing"},  {TEXEL_PATH_SSE2, "SSE2"},          {TEXEL_PATH_AVX2, "AVX2"},
    {TEXEL_PATH_AVX512BW, "AVX-512BW"}, {TEXEL_PATH_AVX512_VBMI, "AVX-512 VBMI"},
};

// GoogleTest finds this through the namespace of PathCase, so it has to stay in the same one.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << texelPathName(c.path);
}

// The path chosen for the test's length, and the processor's own after it.
class TexelConvertPath : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so no result is
        // reported under the name of a path that was not in use.
        if (!texelPathSupported(GetParam().path)) GTEST_SKIP() << "processor lacks " << GetParam().lacks;
        ASSERT_TRUE(selectTexelPath(GetParam().path));
        ASSERT_EQ(texelPathInUse(), GetParam().path);
    }
    // Runs after a skipped or failed test too, so a forced path does not leak into later tests.
    void TearDown() override { selectTexelPath(TEXEL_PATH_WIDEST); }
};

} // namespace

// Every format of fixed meaning in rows of every width from 1 to 2 x 64 +
// 63 and two of 256 and more: each remainder of the widest loop (64 texels
// of the byte look-up, 32 of 565 with AVX-512) and of each narrower one that
// finishes a row. Packed rows convert as one run of three rows (three is
// odd, so the runs leave every remainder too), padded ones row by row.
// The reference is each value the format has, once, in a level one texel
// wide converted with the tables alone. Buffers are exactly as long as the
// texels, so a read or a write past them stops the sanitizer.
TEST_P(TexelConvertPath, EveryFormatAndTailMatchesTheTables)
{
    // P_8, AP_88 and the two YIQ formats read the shared tables, for the reference and the tested
    // path alike.
    setUpTables();
    static const struct { GrTextureFormat_t format; const char *name; } formats[] = {
        {GR_TEXFMT_RGB_332, "RGB_332"},
        {GR_TEXFMT_YIQ_422, "YIQ_422"},
        {GR_TEXFMT_ALPHA_8, "ALPHA_8"},
        {GR_TEXFMT_INTENSITY_8, "INTENSITY_8"},
        {GR_TEXFMT_ALPHA_INTENSITY_44, "ALPHA_INTENSITY_44"},
        {GR_TEXFMT_P_8, "P_8"},
        {GR_TEXFMT_ARGB_8332, "ARGB_8332"},
        {GR_TEXFMT_AYIQ_8422, "AYIQ_8422"},
        {GR_TEXFMT_RGB_565, "RGB_565"},
        {GR_TEXFMT_ARGB_1555, "ARGB_1555"},
        {GR_TEXFMT_ARGB_4444, "ARGB_4444"},
        {GR_TEXFMT_ALPHA_INTENSITY_88, "ALPHA_INTENSITY_88"},
        {GR_TEXFMT_AP_88, "AP_88"},
    };
    std::vector<FxU32> widths;
    for (FxU32 w = 1; w <= 2 * 64 + 63; w++) widths.push_back(w);
    widths.push_back(256);
    widths.push_back(300);
    const FxU32 height = 3;
    static const FxU32 paddings[] = {0, 12};

    for (const auto &f : formats) {
        // Both counts are powers of two, which the mask values - 1 below relies on.
        const FxU32 bytes = texelReadBytes(f.format), values = bytes == 2 ? 65536 : 256;
        std::vector<FxU8> all(bytes * values);
        for (FxU32 v = 0; v < values; v++) putTexel(&all[bytes * v], bytes, v);
        // Eight bytes for each value: one texel and four bytes of padding, so the result of value
        // v lies at 8 x v.
        std::vector<FxU8> column(8 * values);
        ASSERT_TRUE(selectTexelPath(TEXEL_PATH_TABLES));
        convertTexels(conversion(f.format, all.data(), all.size(), 1, values, column.data(), 8));
        // The reference needed the tables, so the path under test has to be selected again before
        // the widths are run, and this happens for each format.
        ASSERT_TRUE(selectTexelPath(GetParam().path));
        std::vector<FxU32> reference(values);
        for (FxU32 v = 0; v < values; v++) reference[v] = wordAt(&column[8 * v]);

        for (FxU32 width : widths) {
            std::vector<FxU32> texels(width * height);
            std::vector<FxU8> source(bytes * texels.size());
            for (FxU32 i = 0; i < texels.size(); i++) {
                // Spreads the values over the format's range in a fixed way, so a failure can be
                // repeated. The unsigned product wraps, the shift drops its low bits, and the mask
                // keeps the result a valid index into reference. Adding 977 * width gives each
                // width other texels.
                texels[i] = ((i + 977 * width) * 2654435761u >> 11) & (values - 1);
                putTexel(&source[bytes * i], bytes, texels[i]);
            }
            for (FxU32 padding : paddings) {
                const FxU32 pitch = width * 4 + padding;
                // A new buffer for each run, so its end is the end of the last row, and the 0xCD
                // fill shows texels that were not written.
                std::vector<FxU8> out((size_t)pitch * height, 0xCD);
                convertTexels(
                    conversion(f.format, source.data(), source.size(), width, height, out.data(), (FxI32)pitch));
                for (FxU32 i = 0; i < texels.size(); i++) {
                    const FxU32 expected = reference[texels[i]];
                    const FxU32 got = wordAt(&out[(size_t)(i / width) * pitch + 4 * (i % width)]);
                    ASSERT_EQ(got, expected) << f.name << " rows of " << width << " pitch " << pitch << ": texel "
                                             << i % width << " of row " << i / width << ", value 0x" << std::hex
                                             << texels[i] << " expected 0x" << expected << " got 0x" << got;
                }
                // Without padding the condition is false at once. With rows of 5 texels and a
                // pitch of 32, the bytes 20 to 31 of each row must still hold 0xCD.
                for (FxU32 r = 0; r < height && padding; r++)
                    for (FxU32 b = width * 4; b < pitch; b++)
                        ASSERT_EQ(out[(size_t)r * pitch + b], 0xCD)
                            << f.name << " rows of " << width << ": padding byte " << b << " of row " << r << " written";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, TexelConvertPath, ::testing::ValuesIn(PATH_CASES),
                         [](const ::testing::TestParamInfo<PathCase> &info) {
                             // The path's name becomes the last part of the test name, so
                             // GoogleTest needs it to be unique among PATH_CASES and made of
                             // letters, digits and underscores.
                             return std::string(texelPathName(info.param.path));
                         });
