// The DDS header bytes exactly, for the sizes the library asks for.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "dds_image.h"

namespace {

// The header as a byte list, built independently of the code under test.
std::vector<FxU8> expectedHeader(FxU32 width, FxU32 height)
{
    // Starting from zeros means that every byte not put below is also expected to be zero.
    std::vector<FxU8> h(128, 0);
    // Each value is stored low byte first by shifting, whatever the byte order of the host: 480 is
    // 0x1E0 and becomes E0 01 00 00.
    auto put = [&](int at, FxU32 v) { for (int i = 0; i < 4; i++) h[at + i] = (FxU8)(v >> (8 * i)); };
    put(0, 0x20534444);          // "DDS "
    put(4, 124);
    put(8, 0x1007);
    // Only the low 16 bits of a size reach the header, so a height of 65536 + 7 is stored as 7.
    put(12, height & 0xFFFF);
    put(16, width & 0xFFFF);
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    put(108, 0x1002);
    return h;
}

} // namespace

TEST(DdsImage, HeaderBytesForEachSize)
{
    static const struct { FxU32 width, height; } sizes[] = {
        {1, 1}, {640, 480}, {256, 32}, {32, 256}, {1600, 1200}, {65536 + 3, 65536 + 7},
    };
    for (const auto &s : sizes) {
        // The 72 bytes after the header stand for pixel data, and their filler reveals a write
        // past byte 127.
        FxU8 buffer[200];
        memset(buffer, 0xAB, sizeof(buffer));
        makeDdsHeader(buffer, s.width, s.height);
        std::vector<FxU8> want = expectedHeader(s.width, s.height);
        for (int i = 0; i < 128; i++)
            ASSERT_EQ(buffer[i], want[i]) << s.width << "x" << s.height << " byte " << i;
        for (int i = 128; i < 200; i++)
            ASSERT_EQ(buffer[i], 0xAB) << s.width << "x" << s.height << ": pixel byte " << i << " written";
    }
}

TEST(DdsImage, SizeBytesOf640x480AndImageSizes)
{
    FxU8 buffer[128];
    makeDdsHeader(buffer, 640, 480);
    const FxU8 height[4] = {0xE0, 0x01, 0x00, 0x00}, width[4] = {0x80, 0x02, 0x00, 0x00};
    EXPECT_EQ(memcmp(buffer + 12, height, 4), 0);
    EXPECT_EQ(memcmp(buffer + 16, width, 4), 0);
    EXPECT_EQ(memcmp(buffer, "DDS ", 4), 0);
    // The size is the 128-byte header plus 4 bytes per pixel: 1 x 1 gives 132, and 640 x 480 gives
    // 1228800 + 128.
    EXPECT_EQ(ddsImageSize(1, 1), 132u);
    EXPECT_EQ(ddsImageSize(256, 256), 262272u);
    EXPECT_EQ(ddsImageSize(640, 480), 1228928u);
}

TEST(DdsImage, SmallerHeaderAfterLargerLeavesNoTrace)
{
    // Only a held a larger header before, so a byte that makeDdsHeader left unset could keep its
    // old value there and differ from b.
    FxU8 a[128], b[128];
    makeDdsHeader(a, 1024, 1024);
    makeDdsHeader(a, 8, 4);
    makeDdsHeader(b, 8, 4);
    EXPECT_EQ(memcmp(a, b, 128), 0);
}
