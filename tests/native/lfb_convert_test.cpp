// The frame-buffer arithmetic against values worked out by hand: pixel
// conversion by write mode, the rows a set of written pages covers, region
// clipping with sums past 32 bits, and the region conversions with their
// strides. Output buffers carry guard bytes around what may be written.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "lfb_convert.h"

namespace {

// Serves both as the texel's value before a conversion and as the mark for "no pixel expected".
// The two cannot be confused, because every converted colour in the cases has alpha 0xFF.
const FxU32 SKIPPED = 0xDEADBEEF;

// One source pixel with the rules that apply to it. The bytes are in memory order, low byte first,
// so {0x02, 0x10} is the 16-bit marker 0x1002, and expected is a texel with alpha in the top byte.
struct PixelCase {
    const char *name;
    FxI32 mode;
    FxU8 pipeline;
    FxI32 writeColorFormat;
    FxI32 chromaKeyMode;
    FxU8 bytes[4];
    FxU32 expected;
};

// Key colour: red 255, green 0, blue 0.
const PixelCase PIXEL_CASES[] = {
    {"565 expands each channel", 0, 0, 0, 0, {0x21, 0x08}, 0xFF080408},
    {"565 full", 0, 0, 0, 0, {0xFF, 0xFF}, 0xFFFFFFFF},
    {"marker", 0, 0, 0, 0, {0x02, 0x10}, SKIPPED},
    {"marker in a 32-bit pixel", 4, 0, 0, 0, {0x02, 0x10, 0xFF, 0x00}, SKIPPED},
    {"555 ignores bit 15", 1, 1, 0, 0, {0x1F, 0x80}, 0xFF0000FF},
    {"1555 pipeline 1 needs bit 15", 2, 1, 0, 0, {0x1F, 0x00}, SKIPPED},
    {"1555 pipeline 1 with bit 15", 2, 1, 0, 0, {0x1F, 0x80}, 0xFF0000FF},
    {"1555 pipeline 3 skips", 2, 3, 0, 0, {0x1F, 0x80}, SKIPPED},
    {"1555 chroma never tested", 2, 1, 0, 1, {0x00, 0xFC}, 0xFFFF0000},
    {"888 fourth byte ignored", 4, 0, 0, 0, {0x01, 0x02, 0x03, 0x99}, 0xFF030201},
    {"888 keyed", 4, 1, 0, 1, {0x00, 0x00, 0xFF, 0x00}, SKIPPED},
    {"8888 format 2 reads alpha first", 5, 1, 2, 0, {0x01, 0x02, 0x03, 0x04}, 0xFF040302},
    {"8888 format 2 alpha 0", 5, 1, 2, 0, {0x00, 0x02, 0x03, 0x04}, SKIPPED},
    {"8888 format 3 reads alpha last", 5, 1, 3, 0, {0x01, 0x02, 0x03, 0x04}, 0xFF030201},
    {"8888 pipeline 2 skips", 5, 2, 0, 0, {0x01, 0x02, 0x03, 0x04}, SKIPPED},
    {"8888 alpha 0 without pipeline", 5, 0, 0, 0, {0x01, 0x02, 0x03, 0x00}, 0xFF030201},
    {"565 keyed", 0, 1, 0, 1, {0x00, 0xF8}, SKIPPED},
    {"565 keyed, pipeline 7 tests too", 0, 7, 0, 1, {0x00, 0xF8}, SKIPPED},
    {"565 near the key", 0, 1, 0, 1, {0x01, 0xF8}, 0xFFFF0008},
    {"555 keyed", 1, 1, 0, 1, {0x00, 0x7C}, SKIPPED},
    {"565 depth keyed", 12, 1, 0, 1, {0x00, 0xF8, 0x00, 0x00}, SKIPPED},
    {"1555 depth needs bit 15", 14, 1, 0, 0, {0xFF, 0x7F, 0xFF, 0xFF}, SKIPPED},
    {"depth and alpha", 15, 0, 0, 0, {0x00, 0xF8}, SKIPPED},
    {"unknown mode as 565", 99, 0, 0, 0, {0x00, 0xF8}, 0xFFFF0000},
};

} // namespace

// Each case checks two results that must agree: the return value says whether the pixel is merged,
// and a pixel that is not merged must leave the texel as it was.
TEST(LfbConvert, WrittenPixelByModePipelineAndKey)
{
    for (const PixelCase &c : PIXEL_CASES) {
        LfbWriteRules rules = {c.mode, c.pipeline, c.writeColorFormat, c.chromaKeyMode, {0xFF, 0, 0}};
        FxU32 texel = SKIPPED;
        bool merged = lfbConvertWrittenPixel(rules, c.bytes, &texel);
        EXPECT_EQ(merged, c.expected != SKIPPED) << c.name;
        EXPECT_EQ(texel, c.expected) << c.name << std::hex << ": expected 0x" << c.expected << " got 0x" << texel;
    }
}

TEST(LfbConvert, PixelSizes)
{
    // Modes outside the known ones take 2 bytes, in line with the pixel case above that reads an
    // unknown mode as 565.
    static const struct { FxI32 mode; FxU32 size; } cases[] = {
        {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {12, 4}, {13, 4}, {14, 4}, {15, 2}, {0xFF, 2}, {-1, 2}};
    for (const auto &c : cases) EXPECT_EQ(lfbPixelSize(c.mode), c.size) << "mode " << c.mode;
}

TEST(LfbConvert, DirtyRows)
{
    // Pages are byte offsets, and end is one past the last row. At 640 x 2 bytes a row takes 1280
    // bytes, so the first page ends 3.2 rows down and end is 4. Mirrored, that range becomes 480 -
    // 4 = 476 to 480. Pages far apart give one range from the first to the last, 4096 / 1280 = 3
    // to 45056 / 1280 rounded up = 36, including the untouched rows between them.
    static const struct {
        const char *name;
        std::vector<uint64_t> pages;
        FxU32 bytesPerPixel, width, height;
        FxI32 origin;
        FxU32 first, end;
    } cases[] = {
        {"no page", {}, 2, 640, 480, 0, 0, 0},
        {"first page, 16-bit", {0}, 2, 640, 480, 0, 0, 4},
        {"first page, 32-bit", {0}, 4, 640, 480, 0, 0, 2},
        {"first page mirrored", {0}, 2, 640, 480, 1, 476, 480},
        {"pages far apart", {4096, 40960}, 2, 640, 480, 0, 3, 36},
        // 800 x 600 x 2 bytes end inside page 234: the range stops at 600.
        {"last row of 800 x 600", {234 * 4096}, 2, 800, 600, 0, 599, 600},
        {"last row mirrored", {234 * 4096}, 2, 800, 600, 1, 0, 1},
        {"beyond the screen", {1ull << 40}, 2, 640, 480, 0, 480, 480},
    };
    for (const auto &c : cases) {
        LfbRows rows = lfbDirtyRows(c.pages.data(), c.pages.size(), 4096, c.bytesPerPixel, c.width, c.height,
                                    c.origin);
        EXPECT_EQ(rows.first, c.first) << c.name;
        EXPECT_EQ(rows.end, c.end) << c.name;
    }
}

TEST(LfbConvert, WrittenPagesStayInsideScreenAndRows)
{
    // 20 x 10 pixels of 2 bytes in 64-byte pages: page 6 holds pixels 192 to
    // 223, so row 9 and 24 pixels beyond the screen.
    const FxU32 w = 20, h = 10, page = 64;
    // The buffer has twice the bytes of the 16-bit screen, so the part of page 6 beyond the screen
    // is readable. Filling it with the marker 0x1002 makes every pixel count as unwritten until it
    // is set below.
    std::vector<FxU8> buffer(w * h * 4);
    for (size_t i = 0; i + 1 < buffer.size(); i += 2) buffer[i] = 0x02, buffer[i + 1] = 0x10;
    buffer[(9 * w + 19) * 2 + 1] = 0xF8;   // last pixel, red
    buffer[(9 * w + 12) * 2] = 0x1F;       // blue, with marker bits left in the high byte
    buffer[(9 * w + 12) * 2 + 1] = 0x00;
    uint64_t pages[] = {6 * page};
    LfbWriteRules rules = {0, 0, 0, 0, {0, 0, 0}};
    LfbRows rows = lfbDirtyRows(pages, 1, page, 2, w, h, 0);
    // Page 6 starts at byte 384, which is 9.6 rows of 40 bytes. It ends at 11.2 rows, cut to the
    // screen height of 10.
    ASSERT_EQ(rows.first, 9u);
    ASSERT_EQ(rows.end, 10u);
    // One row of texels between guard rows.
    std::vector<FxU32> texels(3 * w, 0xA5A5A5A5);
    // The pointer is to the first row of the range, here screen row 9, and not to row 0 of the
    // screen. Passing the start of a whole texture would shift the output.
    LfbTexels out = {(FxU8 *)&texels[w], (int64_t)w * 4, rows};
    // Removes the low byte of the marker that the fill left in this pixel, so that it reads
    // 0xF800, pure red. With 0x02 still there, blue would not be 0. It has to happen before the
    // first conversion.
    buffer[(9 * w + 19) * 2] = 0x00;
    LfbConversion conversion = lfbConvertWrittenPages(rules, buffer.data(), pages, 1, page, w, h, 0, out);
    // Of the eight pixels of page 6 on the screen, six still hold the marker. They are not
    // counted, and their texels keep the guard value.
    EXPECT_EQ(conversion.texels, 2u);
    EXPECT_EQ(conversion.touchedPages, 1u);
    for (FxU32 i = 0; i < 3 * w; i++) {
        FxU32 expected = i == w + 19 ? 0xFFFF0000 : i == w + 12 ? 0xFF0000FF : 0xA5A5A5A5;
        EXPECT_EQ(texels[i], expected) << "texel " << i;
    }
    // Mirrored, the same pixels land in texture row 0.
    LfbRows mirrored = lfbDirtyRows(pages, 1, page, 2, w, h, 1);
    // Row 9 of 10 is mirrored to 10 - 1 - 9 = 0, so this output needs its own range and pointer.
    ASSERT_EQ(mirrored.first, 0u);
    std::vector<FxU32> top(3 * w, 0xA5A5A5A5);
    LfbTexels topOut = {(FxU8 *)&top[w], (int64_t)w * 4, mirrored};
    EXPECT_EQ(lfbConvertWrittenPages(rules, buffer.data(), pages, 1, page, w, h, 1, topOut).texels, 2u);
    // A page of nothing but markers is not touched; a skipped pixel is.
    uint64_t untouched[] = {0};
    // The markers write no texel, which is why the output can stay the one for row 9 although page
    // 0 lies at the top of the screen.
    EXPECT_EQ(lfbConvertWrittenPages(rules, buffer.data(), untouched, 1, page, w, h, 0, out).touchedPages, 0u);
    // This mode converts no pixel, yet the page differs from the marker. The two counts answer
    // different questions: touchedPages whether the page was written, texels whether there is
    // anything to show.
    LfbWriteRules depthOnly = {GR_LFBWRITEMODE_ZA16, 0, 0, 0, {0, 0, 0}};
    LfbConversion skipped = lfbConvertWrittenPages(depthOnly, buffer.data(), pages, 1, page, w, h, 0, out);
    EXPECT_EQ(skipped.texels, 0u);
    EXPECT_EQ(skipped.touchedPages, 1u);
    // Checks the mirrored output from above: its pixel, then the first texel of each guard row.
    EXPECT_EQ(top[w + 19], 0xFFFF0000u);
    EXPECT_EQ(top[0], 0xA5A5A5A5u);
    EXPECT_EQ(top[2 * w], 0xA5A5A5A5u);
}

// The conversion that writes whole rows gives what clearing the rows and
// converting the pages gives, over runs long and short enough for both the
// eight-pixel loop and the plain one, with gaps between pages.
TEST(LfbConvert, WrittenRowsEqualClearedRowsThenPages)
{
    // Most widths are not multiples of eight, so runs end in leftover pixels for the plain loop. A
    // 64-byte page holds 32 pixels of 2 bytes or 16 of 4, so runs also start and end in the middle
    // of rows.
    static const struct {
        const char *name;
        FxI32 mode;
        FxU8 pipeline;
        FxI32 keyMode;
        FxI32 origin;
        FxU32 width;
    } cases[] = {
        {"565", 0, 0, 0, 0, 37},
        {"565 lower left", 0, 0, 0, 1, 37},
        {"565 keyed", 0, 1, 1, 0, 37},
        {"565 pipeline, key off", 0, 1, 0, 0, 64},
        {"555", 1, 0, 0, 0, 37},
        {"8888 lower left", 5, 1, 0, 1, 13},
        {"depth and alpha", 15, 0, 0, 0, 20},
    };
    const FxU32 h = 9, page = 64;
    for (const auto &c : cases) {
        const FxU32 w = c.width, b = lfbPixelSize(c.mode);
        std::vector<FxU8> buffer(w * h * 4);
        // Markers, the key colour and other pixels mixed.
        for (size_t i = 0; i + 1 < buffer.size(); i += 2) {
            // i advances by 2, so every seventh unit is the key colour, every third a marker
            // unless it is already the key, and the others are scattered but repeatable values. At
            // i = 42 both conditions hold and the key wins.
            FxU16 p = i % 14 == 0 ? 0xF800 : i % 6 == 0 ? 0x1002 : (FxU16)(i * 2654435761u >> 7);
            buffer[i] = (FxU8)p, buffer[i + 1] = (FxU8)(p >> 8);
        }
        // The gaps between the pages must come out cleared. With 13 pixels of 4 bytes the image
        // and the buffer end at byte 468, so page 9, from byte 576, lies beyond both and must be
        // ignored.
        const uint64_t pages[] = {1 * page, 2 * page, 5 * page, 9 * page};
        LfbWriteRules rules = {c.mode, c.pipeline, 3, c.keyMode, {0xFF, 0, 0}};
        LfbRows rows = lfbDirtyRows(pages, 4, page, b, w, h, c.origin);
        // An empty range would leave nothing to compare, and the test would pass without showing
        // anything.
        ASSERT_LT(rows.first, rows.end) << c.name;
        FxU32 lockedRows = rows.end - rows.first;
        // Both outputs start as the same filler, with one guard row before and one after the
        // locked rows.
        std::vector<FxU32> expected((lockedRows + 2) * w, 0xA5A5A5A5), texels(expected);
        // Only the expected copy is cleared by hand, because lfbConvertWrittenPages leaves texels
        // without a pixel alone. The other copy keeps its filler, so lfbConvertWrittenRows must
        // overwrite every texel of the rows itself.
        memset(&expected[w], 0, lockedRows * w * 4);
        LfbTexels expectedOut = {(FxU8 *)&expected[w], (int64_t)w * 4, rows};
        LfbTexels out = {(FxU8 *)&texels[w], (int64_t)w * 4, rows};
        LfbConversion want = lfbConvertWrittenPages(rules, buffer.data(), pages, 4, page, w, h, c.origin, expectedOut);
        LfbConversion got = lfbConvertWrittenRows(rules, buffer.data(), pages, 4, page, w, h, c.origin, out);
        EXPECT_EQ(got.texels, want.texels) << c.name;
        EXPECT_EQ(got.touchedPages, want.touchedPages) << c.name;
        // Mode 15 converts nothing, so its rows are merely cleared. For the other modes a count of
        // 0 would mean that the comparison covers blank rows only.
        if (c.mode != GR_LFBWRITEMODE_ZA16) {
            EXPECT_GT(want.texels, 0u) << c.name;
        }
        for (size_t i = 0; i < texels.size(); i++)
            ASSERT_EQ(texels[i], expected[i]) << c.name << ": texel " << i;
    }
}

TEST(LfbConvert, ClipRegion)
{
    static const struct {
        // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits and would look like a region on the screen,
        // yet it must be empty. Width and height are cut separately, so a zero width leaves the
        // height at 7.
        FxU32 x, y, width, height;
        FxU32 clippedWidth, clippedHeight;
    } cases[] = {
        {10, 20, 2, 2, 2, 2},
        {638, 478, 4, 4, 2, 2},
        {640, 0, 1, 1, 0, 0},
        {0, 480, 1, 1, 0, 0},
        {0xFFFFFFF0u, 0, 0x20, 1, 0, 0},
        {10, 5, 0xFFFFFFFFu, 0xFFFFFFFFu, 630, 475},
        {0, 0, 0, 7, 0, 7},
    };
    for (const auto &c : cases) {
        LfbRegion r = lfbClipRegion(c.x, c.y, c.width, c.height, 640, 480);
        EXPECT_EQ(r.width, c.clippedWidth) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.clippedHeight) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}

TEST(LfbConvert, RegionRows)
{
    // The range takes in one row more than the region: y 10 with height 5 ends at 16, and height 0
    // still gives one row. The end is cut to 480, also when y + height passes 32 bits.
    static const struct { FxU32 y, height, first, end; } cases[] = {
        {10, 5, 10, 16}, {470, 10, 470, 480}, {470, 9, 470, 480}, {470, 20, 470, 480},
        {480, 1, 480, 480}, {5, 0xFFFFFFFFu, 5, 480}, {0, 0, 0, 1},
    };
    for (const auto &c : cases) {
        LfbRows rows = lfbRegionRows(c.y, c.height, 480);
        EXPECT_EQ(rows.first, c.first) << "y " << c.y << " height " << c.height;
        EXPECT_EQ(rows.end, c.end) << "y " << c.y << " height " << c.height;
    }
}

TEST(LfbConvert, RegionFormatsAndStrides)
{
    // Unlike written pixels, region pixels are not skipped for a missing alpha: format 2 turns bit
    // 15 into alpha 0 or 255 and keeps the colour, and format 5 takes alpha from the fourth byte.
    // Formats 12 to 14 use only the first two bytes.
    static const struct {
        FxI32 format;
        FxU8 bytes[4];
        FxU32 expected;
    } cases[] = {
        {0, {0x1F, 0x00}, 0xFF0000FF},          {1, {0x00, 0x7C}, 0xFFFF0000},
        {2, {0x00, 0x7C}, 0x00FF0000},          {2, {0x00, 0xFC}, 0xFFFF0000},
        {4, {1, 2, 3, 4}, 0xFF030201},          {5, {1, 2, 3, 4}, 0x04030201},
        {12, {0xE0, 0x07, 9, 9}, 0xFF00FF00},   {13, {0xE0, 0x03, 9, 9}, 0xFF00FF00},
        {14, {0xE0, 0x03, 9, 9}, 0x0000FF00},   {14, {0xE0, 0x83, 9, 9}, 0xFF00FF00},
    };
    for (const auto &c : cases) {
        // Two rows of one pixel, the second row first in memory (a negative
        // stride), written at (1, 1) of a 3 x 3 texture.
        FxU32 size = lfbPixelSize(c.format);
        // Two rows that start size + 3 bytes apart need 2 x size + 3 bytes. The first row lies at
        // the higher address and the second at offset 0.
        std::vector<FxU8> source(2 * size + 3);
        memcpy(&source[size + 3], c.bytes, size);
        memcpy(&source[0], c.bytes, size);
        std::vector<FxU32> texels(9, 0xA5A5A5A5);
        LfbRegion region = {1, 1, 1, 2};
        int64_t step = lfbRegionRowStep(-(FxI32)(size + 3), size);
        // The step is the stride cut toward zero to whole pixels: -5 becomes -4 for 2-byte pixels,
        // and -7 becomes -4 for 4-byte ones.
        EXPECT_EQ(step, -(int64_t)size - (size == 2 ? 2 : 0));
        // The stride passed here is in bytes and is used as given, so the second row is read from
        // source[0]. Cutting it to whole pixels is left to lfbRegionRowStep. The target's stride
        // is 12 bytes, 3 texels.
        lfbConvertRegion(c.format, &source[size + 3], -(int64_t)(size + 3), region, (FxU8 *)texels.data(), 12, 0);
        // (1, 1) and (1, 2) in a texture 3 wide are texels 4 and 7. The other seven must keep
        // their filler.
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(texels[i], i == 4 || i == 7 ? c.expected : 0xA5A5A5A5u)
                << "format " << c.format << " texel " << i;
    }
    std::vector<FxU32> texels(4, 0xA5A5A5A5);
    FxU8 pixel[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    lfbConvertRegion(3, pixel, 0, LfbRegion{0, 0, 1, 1}, (FxU8 *)texels.data(), 8, 0);
    EXPECT_EQ(texels[0], 0xA5A5A5A5u) << "format 3 converts nothing";
    EXPECT_EQ(lfbRegionRowStep(7, 4), 4);
    EXPECT_EQ(lfbRegionRowStep(-7, 2), -6);
    // A stride shorter than one pixel is cut to 0.
    EXPECT_EQ(lfbRegionRowStep(3, 4), 0);
}

TEST(LfbConvert, CopyRegionOutWithOddStride)
{
    // A 4 x 3 surface with a padded pitch; 2 x 2 at (1, 1) into rows 5 bytes
    // apart, taken as 2 pixels.
    std::vector<FxU16> surface(5 * 3);
    for (int i = 0; i < 15; i++) surface[i] = (FxU16)(0x100 + i);
    std::vector<FxU16> destination(8, 0xA5A5);
    // The region starts at unit 1 x 5 + 1 = 6 and its second row at 11, hence 0x106 and 0x10B. The
    // 5-byte destination stride is cut to 4, so the second row follows the first directly at unit
    // 3.
    lfbCopyRegionOut((const FxU8 *)surface.data(), 10, LfbRegion{1, 1, 2, 2}, (FxU8 *)&destination[1], 5);
    const FxU16 expected[8] = {0xA5A5, 0x106, 0x107, 0x10B, 0x10C, 0xA5A5, 0xA5A5, 0xA5A5};
    for (int i = 0; i < 8; i++) EXPECT_EQ(destination[i], expected[i]) << "unit " << i;
}

TEST(LfbConvert, WatchPaysUntilHalfTheScreenIsWritten)
{
    // 640 x 480 x 2 bytes: 150 pages of 4096.
    static const struct { size_t pages; FxU32 bytesPerPixel; bool pays; } cases[] = {
        {0, 2, true}, {1, 2, true}, {75, 2, true}, {76, 2, false}, {150, 2, false}, {150, 4, true}, {151, 4, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lfbWatchPays(c.pages, 4096, 640, 480, c.bytesPerPixel), c.pays) << c.pages << " pages of "
                                                                                  << c.bytesPerPixel << "-byte pixels";
}
