// The download's arithmetic: level sizes over LODs, aspect ratios and
// formats, the address mapping, the span of rows, and the copy that writes
// only inside the memory it is given and reads only the bytes vouched for.
// The memory is a small buffer with guard bytes, so ASan and the guards
// both see a stray write.
#include <limits.h>
#include <string.h>
#include <vector>
#include <gtest/gtest.h>
#include "texture_download.h"

TEST(DownloadGeometry, LevelsAspectsAndFormats)
{
    static const struct {
        GrLOD_t lod;
        GrAspectRatio_t aspect;
        GrTextureFormat_t format;
        FxU32 width, height, bytes;
    } cases[] = {
        {GR_LOD_256, GR_ASPECT_1x1, GR_TEXFMT_ARGB_1555, 256, 256, 2},
        {GR_LOD_128, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 128, 128, 1},
        {GR_LOD_2, GR_ASPECT_1x1, GR_TEXFMT_P_8, 2, 2, 1},
        {GR_LOD_1, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 1, 1, 2},
        {GR_LOD_256, GR_ASPECT_8x1, GR_TEXFMT_RGB_565, 256, 32, 2},
        {GR_LOD_256, GR_ASPECT_4x1, GR_TEXFMT_RGB_565, 256, 64, 2},
        {GR_LOD_256, GR_ASPECT_2x1, GR_TEXFMT_RGB_565, 256, 128, 2},
        {GR_LOD_256, GR_ASPECT_1x2, GR_TEXFMT_RGB_565, 128, 256, 2},
        {GR_LOD_256, GR_ASPECT_1x4, GR_TEXFMT_RGB_565, 64, 256, 2},
        {GR_LOD_16, GR_ASPECT_1x8, GR_TEXFMT_RGB_565, 2, 16, 2},
        // The thin levels of long mipmaps have no rows or no columns.
        {GR_LOD_1, GR_ASPECT_8x1, GR_TEXFMT_RGB_332, 1, 0, 1},
        {GR_LOD_4, GR_ASPECT_1x8, GR_TEXFMT_RGB_332, 0, 4, 1},
        // Unknown LODs are one texel, unknown aspect ratios 1x1.
        {9, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 1, 1, 1},
        {-1, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 1, 1, 1},
        {INT_MIN, GR_ASPECT_1x1, GR_TEXFMT_RGB_332, 1, 1, 1},
        {GR_LOD_64, 7, GR_TEXFMT_RGB_332, 64, 64, 1},
        {GR_LOD_64, -1, GR_TEXFMT_RGB_332, 64, 64, 1},
        {GR_LOD_64, INT_MAX, GR_TEXFMT_RGB_332, 64, 64, 1},
        // Bytes per texel: below 8 as signed numbers one, all others two.
        {GR_LOD_1, GR_ASPECT_1x1, 6, 1, 1, 1},
        {GR_LOD_1, GR_ASPECT_1x1, 7, 1, 1, 1},
        {GR_LOD_1, GR_ASPECT_1x1, GR_TEXFMT_ARGB_8332, 1, 1, 2},
        {GR_LOD_1, GR_ASPECT_1x1, 15, 1, 1, 2},
        {GR_LOD_1, GR_ASPECT_1x1, -1, 1, 1, 1},
        {GR_LOD_1, GR_ASPECT_1x1, INT_MIN, 1, 1, 1},
    };
    for (const auto &c : cases) {
        LevelGeometry g = levelGeometry(c.lod, c.aspect, c.format);
        EXPECT_EQ(g.width, c.width) << "lod " << c.lod << " aspect " << c.aspect << " format " << c.format;
        EXPECT_EQ(g.height, c.height) << "lod " << c.lod << " aspect " << c.aspect << " format " << c.format;
        EXPECT_EQ(g.bytesPerTexel, c.bytes) << "lod " << c.lod << " aspect " << c.aspect << " format " << c.format;
    }
}

TEST(DownloadGeometry, AddressMapping)
{
    static const struct { FxU32 given, expected; } cases[] = {
        {0, 0}, {0x1000, 0x1000}, {0x7FFFFF, 0x7FFFFF}, {0x800000, 0x7FFFFF}, {0x00900000, 0x7FFFFF},
        {0x80000000, 0}, {0x80001000, 0x1000}, {0x807FFFFF, 0x7FFFFF}, {0x80800000, 0x7FFFFF},
        {0xBFFFFFFF, 0x7FFFFF}, {0xC0000000, 0x7FFFFF}, {0xFFFFFFFF, 0x7FFFFF},
    };
    for (const auto &c : cases)
        EXPECT_EQ(downloadAddress(c.given), c.expected) << std::hex << "address 0x" << c.given;
}

TEST(DownloadGeometry, SpansOfRows)
{
    const LevelGeometry rgb565x16 = {16, 16, 2};
    static const struct { FxU32 address; FxI32 start, end; long long spanStart, spanEnd; } cases[] = {
        {0x2000, 0, 15, 0x2000, 0x2200},
        {0x2000, 4, 7, 0x2080, 0x2100},
        {0x2000, 7, 4, 0x20E0, 0x20A0},
        {0x2000, -1, 0, 0x1FE0, 0x2020},
        {0x7FFFFF, 0, 15, 0x7FFFFF, 0x7FFFFF + 0x200},
        // No row number wraps the span back into the memory.
        {0, INT_MAX, INT_MAX, (long long)INT_MAX * 32, ((long long)INT_MAX + 1) * 32},
        {0, INT_MIN, INT_MIN, (long long)INT_MIN * 32, ((long long)INT_MIN + 1) * 32},
    };
    for (const auto &c : cases) {
        DownloadSpan s = downloadSpan(c.address, c.start, c.end, rgb565x16);
        EXPECT_EQ(s.start, c.spanStart) << "rows " << c.start << " to " << c.end;
        EXPECT_EQ(s.end, c.spanEnd) << "rows " << c.start << " to " << c.end;
    }
}

TEST(DownloadCopy, WritesOnlyInsideTheMemoryAndReadsOnlyTheData)
{
    const size_t MEMORY = 64, GUARD = 16;
    static const struct {
        long long start, end;
        size_t dataSize;
        long long firstWritten, endWritten;  // memory bytes that receive data
        const char *name;
    } cases[] = {
        {8, 24, 16, 8, 24, "inside"},
        {56, 72, 16, 56, 64, "past the end"},
        {63, 79, 16, 63, 64, "at the last byte"},
        {-8, 8, 16, 0, 8, "before the start"},
        {-100, -50, 50, 0, 0, "wholly before"},
        {100, 200, 100, 0, 0, "wholly after"},
        {8, 40, 16, 8, 24, "longer than the data"},
        {24, 8, 16, 0, 0, "end below start"},
        {8, 24, 0, 0, 0, "no data"},
        {LLONG_MIN / 4, LLONG_MAX / 4, 16, 0, 0, "huge"},
    };
    for (const auto &c : cases) {
        std::vector<FxU8> buffer(GUARD + MEMORY + GUARD, 0xEE);
        FxU8 *memory = buffer.data() + GUARD;
        std::vector<FxU8> data(c.dataSize);
        for (size_t i = 0; i < data.size(); i++) data[i] = (FxU8)(i + 1);
        DownloadSpan span = {c.start, c.end};
        copyDownloadSpan(memory, MEMORY, span, data.data(), data.size());
        for (long long i = -(long long)GUARD; i < (long long)(MEMORY + GUARD); i++) {
            bool written = i >= c.firstWritten && i < c.endWritten;
            FxU8 expected = written ? (FxU8)(i - c.start + 1) : 0xEE;
            ASSERT_EQ(memory[i], expected) << c.name << ": byte " << i;
        }
    }
}

TEST(DownloadCopy, OntoItself)
{
    // The draw-time revalidation hands the stored texels back in.
    FxU8 memory[32];
    for (int i = 0; i < 32; i++) memory[i] = (FxU8)i;
    DownloadSpan span = {4, 20};
    copyDownloadSpan(memory, sizeof(memory), span, memory + 4, 16);
    for (int i = 0; i < 32; i++) ASSERT_EQ(memory[i], i) << "byte " << i;
}
