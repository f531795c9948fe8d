// 3DF parsing over files built byte by byte here: the header fields for
// tables of good and malformed headers, and the table and texel bytes of
// each kind of format, truncated files included.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "tdf_parse.h"

namespace {

// The tests build 3DF files in memory and pass them to the parser in its separate steps: the
// header fields, the offset where data begins, and the table and texels behind it. Table entries
// and 16-bit texels are stored high byte first, so the expected values show the swapped order.
// Outputs are often filled with a known pattern first, which shows both fields that were never set
// and fields that had to stay untouched.
std::vector<FxU8> bytesOf(const std::string &text)
{
    return std::vector<FxU8>(text.begin(), text.end());
}

// Ends with the fourth line feed, so whatever a test appends starts exactly at the data offset.
// The numbers must stay short enough to keep that line feed within the first 60 bytes.
std::string headerText(const char *format, int small, int large, int first, int second)
{
    return "3df v1.0\n" + std::string(format) + "\nlod range: " + std::to_string(small) + " " + std::to_string(large) +
           "\naspect ratio: " + std::to_string(first) + " " + std::to_string(second) + "\n";
}

} // namespace

TEST(TdfParse, HeaderFields)
{
    // The shape comes from the large size and the ratio in whole numbers: 256 at 8 to 1 is 256 x
    // 32, 256 at 3 to 1 is 256 x 85, and 2 at 1 to 4 has width 0. Format names must match whole
    // and in case, so RGB565, rgb56 and rgb5650 all give 14. Spaces serve as well as line feeds
    // between the fields.
    static const struct {
        const char *text;
        bool ok;
        // The codes fall as the size grows: 256 is 0, 128 is 1, and so on to 8 for 1. Sizes such
        // as 3 give 8 too.
        GrLOD_t small, large;
        GrAspectRatio_t aspect;
        GrTextureFormat_t format;
        // False for the ratio 0 to 1; width and height are then not compared.
        bool hasShape;
        FxU32 width, height;
    } cases[] = {
        {"3df v1.0\nrgb565\nlod range: 1 256\naspect ratio: 8 1\n", true, 8, 0, 0, 10, true, 256, 32},
        {"3df v1.0\nrgb565\nlod range: 256 1\naspect ratio: 1 8\n", true, 0, 8, 6, 10, true, 0, 1},
        {"3df v1.0\ni8\nlod range: 8 256\naspect ratio: 1 8\n", true, 5, 0, 6, 3, true, 32, 256},
        {"3df v1.0\nyiq\nlod range: 2 256\naspect ratio: 1 1\n", true, 7, 0, 3, 1, true, 256, 256},
        {"3df v1.0\nyiq\nlod range: 2 256\naspect ratio: 3 1\n", true, 7, 0, 3, 1, true, 256, 85},
        {"3df v1.0\np8\nlod range: 4 64\naspect ratio: 0 1\n", true, 6, 2, 3, 5, false, 0, 0},
        {"3df v1.0\nai44\nlod range: 16 128\naspect ratio: 2 1\n", true, 4, 1, 2, 4, true, 128, 64},
        {"3df v1.0\nargb\nlod range: 32 32\naspect ratio: 4 1\n", true, 3, 3, 1, 14, true, 32, 8},
        {"3df v1.0\nRGB565\nlod range: 32 32\naspect ratio: 1 2\n", true, 3, 3, 4, 14, true, 16, 32},
        {"3df v1.0\nrgb5650\nlod range: 1 2\naspect ratio: 1 4\n", true, 8, 7, 5, 14, true, 0, 2},
        {"3df v1.0\nrgb56\nlod range: 1 2\naspect ratio: 4 1\n", true, 8, 7, 1, 14, true, 2, 0},
        {"3df v1.0\r\nrgb332\r\nlod range: 1 8\r\naspect ratio: 1 1\r\n", true, 8, 5, 3, 0, true, 8, 8},
        {"3df v1.7 a8 lod range: 3 99999999999 aspect ratio: -1 1", true, 8, 8, 3, 2, true, 2147483647u, 0},
        {"3df v1.0\nargb1555\nlod range: 1 256\naspect ratio: 1\n", false, 0, 0, 0, 0, false, 0, 0},
        {"3df v2.0\nargb1555\nlod range: 1 256\naspect ratio: 1 1\n", false, 0, 0, 0, 0, false, 0, 0},
        {"3df v1.0\n\nlod range: 1 256\naspect ratio: 1 1\n", false, 0, 0, 0, 0, false, 0, 0},
        {"", false, 0, 0, 0, 0, false, 0, 0},
        {"3df v1.0\nargb4444\nlod range: x 256\naspect ratio: 1 1\n", false, 0, 0, 0, 0, false, 0, 0},
    };
    for (const auto &c : cases) {
        std::vector<FxU8> file = bytesOf(c.text);
        TdfHeader h;
        // A field the parser forgets to set keeps this pattern and fails its comparison.
        memset(&h, 0x5a, sizeof(h));
        bool ok = tdfParseHeader(file.data(), file.size(), &h);
        ASSERT_EQ(c.ok, ok) << c.text;
        // The zeros in the rows of refused headers are fillers and are never compared.
        if (!ok) continue;
        EXPECT_EQ(c.small, h.smallLod) << c.text;
        EXPECT_EQ(c.large, h.largeLod) << c.text;
        EXPECT_EQ(c.aspect, h.aspectRatio) << c.text;
        EXPECT_EQ(c.format, h.format) << c.text;
        EXPECT_EQ(c.hasShape, h.hasShape) << c.text;
        if (c.hasShape) {
            EXPECT_EQ(c.width, h.width) << c.text;
            EXPECT_EQ(c.height, h.height) << c.text;
        }
    }
}

TEST(TdfParse, HeaderLooksOnlyAtItsSixtyBytes)
{
    // The last number runs past byte 60: only its digits inside them count.
    std::string text = "3df v1.0\nrgb565\nlod range: 1 256\naspect ratio: 1";
    // Padding puts the five digits of 12800 at bytes 57 to 61, so only 128 lies within the first
    // 60.
    text.resize(57, ' ');
    text += "12800";
    std::vector<FxU8> file = bytesOf(text);
    TdfHeader h;
    ASSERT_TRUE(tdfParseHeader(file.data(), file.size(), &h));
    // 256 at a ratio of 1 to 128 is 2 wide; with all five digits read, the width would be 0.
    EXPECT_EQ(2u, h.width);
    // Text cut short inside the header gives no header.
    EXPECT_FALSE(tdfParseHeader(file.data(), 40, &h));
    // No data at all is refused as well, with a null pointer and a length of 0.
    EXPECT_FALSE(tdfParseHeader(nullptr, 0, &h));
}

TEST(TdfParse, DataOffsetFollowsTheFourthLineFeed)
{
    // An offset of 0 means none was found. It cannot be mistaken for a real one, which is at least
    // 4, as four bare line feeds show.
    static const struct {
        const char *text;
        size_t offset;
    } cases[] = {
        {"a\nb\nc\nd\nrest", 8},
        {"3df v1.0\r\nrgb332\r\nlod range: 1 8\r\naspect ratio: 1 1\r\nxx", 53},
        {"a\nb\nc\nd", 0},
        {"\n\n\n\n", 4},
        {"", 0},
    };
    for (const auto &c : cases) {
        std::vector<FxU8> file = bytesOf(c.text);
        EXPECT_EQ(c.offset, tdfDataOffset(file.data(), file.size())) << c.text;
    }
    // Only the header's 60 bytes hold line feeds that count.
    std::vector<FxU8> late(70, 'x');
    // The fourth line feed is at index 61, past the last header byte at index 59; if it counted,
    // the offset would be 62.
    late[1] = late[2] = late[3] = late[61] = '\n';
    EXPECT_EQ(0u, tdfDataOffset(late.data(), late.size()));
}

TEST(TdfParse, NccTableAndSixteenBitTexels)
{
    std::vector<FxU8> file = bytesOf(headerText("ayiq8422", 1, 1, 1, 1));
    size_t offset = file.size();
    // Each entry takes two bytes, of which only the low one, 52 + i, may reach the table; the 18
    // must vanish.
    for (int i = 0; i < 16; ++i) { file.push_back(18); file.push_back((FxU8)(52 + i)); }
    // Negative entries: the bytes 255 and 254 make 0xFFFE, which is -2, and the last entry is -13.
    for (int i = 0; i < 12; ++i) { file.push_back(255); file.push_back((FxU8)(254 - i)); }
    for (int i = 0; i < 12; ++i) { file.push_back(0); file.push_back((FxU8)(10 + i)); }
    // An odd count, so the last byte has no partner to swap with and must come through as it is.
    const FxU8 texels[] = {0x12, 0x34, 0xab, 0xcd, 0x77};
    file.insert(file.end(), texels, texels + sizeof(texels));
    // The table takes 80 bytes: 16 + 12 + 12 entries of two bytes each.
    ASSERT_EQ(offset + 80 + 5, file.size());

    GuTexTable table;
    memset(&table, 0xee, sizeof(table));
    std::vector<FxU8> out;
    ASSERT_TRUE(tdfReadData(file.data(), file.size(), GR_TEXFMT_AYIQ_8422, &table, &out));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(52 + i, table.nccTable.yRGB[i]) << i;
    for (int i = 0; i < 12; ++i) {
        // The twelve entries fill four rows of three in file order: entry 5 goes to [1][2] and
        // holds -7.
        EXPECT_EQ(-2 - i, table.nccTable.iRGB[i / 3][i % 3]) << i;
        EXPECT_EQ(10 + i, table.nccTable.qRGB[i / 3][i % 3]) << i;
    }
    // The packed form is not filled in by reading; the pattern must still be there.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(0xeeeeeeeeu, table.nccTable.packed_data[i]) << i;
    EXPECT_EQ((std::vector<FxU8>{0x34, 0x12, 0xcd, 0xab, 0x77}), out);
}

TEST(TdfParse, PaletteAndEightBitTexels)
{
    std::vector<FxU8> file = bytesOf(headerText("p8", 1, 1, 1, 1));
    for (int i = 0; i < 256; ++i) {
        // High byte first, 0, 17, 34 and i make 0x001122 followed by i; entry 255 is 0x001122FF.
        const FxU8 entry[] = {0, 17, 34, (FxU8)i};
        file.insert(file.end(), entry, entry + 4);
    }
    const FxU8 texels[] = {1, 2, 3};
    file.insert(file.end(), texels, texels + 3);
    GuTexTable table;
    std::vector<FxU8> out;
    ASSERT_TRUE(tdfReadData(file.data(), file.size(), GR_TEXFMT_P_8, &table, &out));
    for (int i = 0; i < 256; ++i) EXPECT_EQ(0x00112200u + i, table.palette.data[i]) << i;
    EXPECT_EQ((std::vector<FxU8>{1, 2, 3}), out);

    // AP_88 has the palette too, and 16-bit texels.
    ASSERT_TRUE(tdfReadData(file.data(), file.size(), GR_TEXFMT_AP_88, &table, &out));
    // Still three bytes, so the second read replaced the texels of the first instead of adding to
    // them. The first two are swapped and the odd third stays.
    EXPECT_EQ((std::vector<FxU8>{2, 1, 3}), out);
}

TEST(TdfParse, TablelessFormatsAndBadFiles)
{
    std::vector<FxU8> header = bytesOf(headerText("yiq", 1, 1, 1, 1));
    std::vector<FxU8> file = header;
    file.push_back(9);
    GuTexTable table;
    memset(&table, 0xee, sizeof(table));
    std::vector<FxU8> out = {42};

    // Texels right after the header, the table not touched.
    ASSERT_TRUE(tdfReadData(file.data(), file.size(), GR_TEXFMT_INTENSITY_8, &table, &out));
    EXPECT_EQ(std::vector<FxU8>{9}, out);
    EXPECT_EQ(0xeeu, table.nccTable.yRGB[0]);
    ASSERT_TRUE(tdfReadData(header.data(), header.size(), GR_TEXFMT_RGB_565, &table, &out));
    // A file that ends right after its header is still read successfully, with no texels, and the
    // 9 from the read before is gone.
    EXPECT_TRUE(out.empty());

    // A file that ends inside its table, or has no data offset, gives nothing.
    out = {42};
    // 79 and 1023 bytes are each one short of a whole table, 80 for the NCC kind and 1024 for a
    // palette; 0 leaves the table out entirely.
    static const struct { size_t extra; GrTextureFormat_t format; } truncated[] = {
        {0, GR_TEXFMT_YIQ_422}, {79, GR_TEXFMT_AYIQ_8422}, {0, GR_TEXFMT_P_8}, {1023, GR_TEXFMT_AP_88},
    };
    for (const auto &t : truncated) {
        std::vector<FxU8> cut = header;
        cut.resize(header.size() + t.extra, 1);
        EXPECT_FALSE(tdfReadData(cut.data(), cut.size(), t.format, &table, &out)) << t.extra;
    }
    // Only one line feed here, so there is no data offset, even though spaces are enough to
    // separate the header's fields.
    std::vector<FxU8> noOffset = bytesOf("3df v1.0 i8 lod range: 1 1 aspect ratio: 1 1\nxyz");
    EXPECT_FALSE(tdfReadData(noOffset.data(), noOffset.size(), GR_TEXFMT_INTENSITY_8, &table, &out));
    // Every failed read above must have left the caller's texels and table as they were.
    EXPECT_EQ(std::vector<FxU8>{42}, out);
    EXPECT_EQ(0xeeu, table.nccTable.yRGB[0]);
}

TEST(TdfParse, TexelsEndAtTheFileCap)
{
    std::vector<FxU8> file = bytesOf(headerText("i8", 1, 1, 1, 1));
    size_t offset = file.size();
    // The cap applies to the whole file, header included, so the texels stop at the cap less the
    // offset and the extra 100 bytes are dropped.
    file.resize(MAX_TEXTURE_FILE_BYTES + 100, 7);
    GuTexTable table;
    std::vector<FxU8> out;
    ASSERT_TRUE(tdfReadData(file.data(), file.size(), GR_TEXFMT_INTENSITY_8, &table, &out));
    EXPECT_EQ(MAX_TEXTURE_FILE_BYTES - offset, out.size());
}

TEST(TdfParse, ByteOrderSwaps)
{
    // Only the low 16 bits hold the swapped pair. The next line shows that the original high byte
    // also remains above them, hence the mask.
    EXPECT_EQ(0x3412u, guEndianSwapBytes(0x1234) & 0xffff);
    EXPECT_EQ(0x123412u, guEndianSwapBytes(0x1234));
    // The two 16-bit halves trade places while the bytes within each keep their order.
    EXPECT_EQ(0x5678abcdu, guEndianSwapWords(0xabcd5678));
}
