// Write locks and their unlock on Wine's device: pixels are written through
// the lock's pointer as a program would, and the render targets and the
// device's back buffer are read back exactly. The targets start filled with
// grey, so a pixel left alone is told from one merged as black.
#include <string.h>
#include "lfb_test_support.h"
#include "device_hooks.h"
#include "glide_state.h"

namespace {

const FxU32 GREY = 0x404040, UNCHANGED = GREY;
const int PX = 7, PY = 5;

struct WriteCase {
    const char *name;
    GrLfbWriteMode_t mode;
    FxBool pipeline;
    GrColorFormat_t writeColorFormat;
    GrChromakeyMode_t chromaKey;   // keyed colour: red
    FxU8 bytes[4];
    FxU32 expected;
};

const WriteCase WRITE_CASES[] = {
    {"565 red", GR_LFBWRITEMODE_565, 0, 0, 0, {0x00, 0xF8}, 0xFF0000},
    {"565 marker value", GR_LFBWRITEMODE_565, 0, 0, 0, {0x02, 0x10}, UNCHANGED},
    {"555 white, top bit clear", GR_LFBWRITEMODE_555, 0, 0, 0, {0xFF, 0x7F}, 0xFFFFFF},
    {"555 white, top bit set", GR_LFBWRITEMODE_555, 0, 0, 0, {0xFF, 0xFF}, 0xFFFFFF},
    {"1555 no alpha, pipeline off", GR_LFBWRITEMODE_1555, 0, 0, 0, {0xFF, 0x7F}, 0xFFFFFF},
    {"1555 no alpha, pipeline on", GR_LFBWRITEMODE_1555, 1, 0, 0, {0xFF, 0x7F}, UNCHANGED},
    {"1555 alpha, pipeline on", GR_LFBWRITEMODE_1555, 1, 0, 0, {0xFF, 0xFF}, 0xFFFFFF},
    {"1555 alpha, pipeline 2", GR_LFBWRITEMODE_1555, 2, 0, 0, {0xFF, 0xFF}, UNCHANGED},
    {"888", GR_LFBWRITEMODE_888, 0, 0, 0, {0x20, 0x40, 0x80, 0x00}, 0x804020},
    {"888 first half is the marker", GR_LFBWRITEMODE_888, 0, 0, 0, {0x02, 0x10, 0xFF, 0x00}, UNCHANGED},
    {"8888 RGBA order", GR_LFBWRITEMODE_8888, 0, GR_COLORFORMAT_RGBA, 0, {0x80, 0x00, 0x00, 0xFF}, 0xFF0000},
    {"8888 RGBA order, alpha 0, pipeline", GR_LFBWRITEMODE_8888, 1, GR_COLORFORMAT_RGBA, 0, {0, 0, 0, 0xFF},
     UNCHANGED},
    {"8888 ARGB order", GR_LFBWRITEMODE_8888, 0, GR_COLORFORMAT_ARGB, 0, {0x00, 0x00, 0xFF, 0x80}, 0xFF0000},
    {"8888 ARGB order, alpha 0, pipeline", GR_LFBWRITEMODE_8888, 1, GR_COLORFORMAT_ARGB, 0, {0, 0, 0xFF, 0},
     UNCHANGED},
    {"8888 partial alpha replaces", GR_LFBWRITEMODE_8888, 1, GR_COLORFORMAT_ARGB, 0, {0x10, 0x20, 0x30, 0x01},
     0x302010},
    {"565 keyed, pipeline on", GR_LFBWRITEMODE_565, 1, 0, 1, {0x00, 0xF8}, UNCHANGED},
    {"565 keyed, key off", GR_LFBWRITEMODE_565, 1, 0, 0, {0x00, 0xF8}, 0xFF0000},
    {"565 keyed, pipeline off", GR_LFBWRITEMODE_565, 0, 0, 1, {0x00, 0xF8}, 0xFF0000},
    {"888 keyed, pipeline on", GR_LFBWRITEMODE_888, 1, 0, 1, {0x00, 0x00, 0xFF, 0x00}, UNCHANGED},
    {"depth and alpha never merged", GR_LFBWRITEMODE_ZA16, 0, 0, 0, {0x00, 0xF8}, UNCHANGED},
    {"mode 3 as 565", 3, 0, 0, 0, {0x1F, 0x00}, 0x0000FF},
    {"565 with depth", GR_LFBWRITEMODE_565_DEPTH, 1, 0, 0, {0xE0, 0x07, 0x34, 0x12}, 0x00FF00},
    {"555 with depth", GR_LFBWRITEMODE_555_DEPTH, 0, 0, 0, {0xE0, 0x03, 0xFF, 0xFF}, 0x00FF00},
    {"1555 with depth, alpha", GR_LFBWRITEMODE_1555_DEPTH, 1, 0, 0, {0xE0, 0x83, 0, 0}, 0x00FF00},
    {"1555 with depth, no alpha", GR_LFBWRITEMODE_1555_DEPTH, 1, 0, 0, {0xE0, 0x03, 0, 0}, UNCHANGED},
};

class LfbUnlock : public LfbTest {};

void writePixel(const GrLfbInfo_t &info, int x, int y, const FxU8 *bytes, int size)
{
    memcpy((FxU8 *)info.lfbPtr + y * info.strideInBytes + x * size, bytes, size);
}

bool stagingAllZero()
{
    D3DLOCKED_RECT locked;
    if (FAILED(overlayStagingTexture->LockRect(0, &locked, NULL, D3DLOCK_READONLY))) return false;
    bool zero = true;
    for (FxU32 y = 0; y < display.glideHeight && zero; y++) {
        const FxU32 *row = (const FxU32 *)((const BYTE *)locked.pBits + y * locked.Pitch);
        for (FxU32 x = 0; x < display.glideWidth; x++) zero = zero && row[x] == 0;
    }
    overlayStagingTexture->UnlockRect(0);
    return zero;
}

} // namespace

TEST_F(LfbUnlock, EveryWriteModePipelineAndChromaKey)
{
    open();
    grChromakeyValue(0x00FF0000);
    for (const WriteCase &c : WRITE_CASES) {
        fillTarget(backIndex(), GREY);
        grLfbWriteColorFormat(c.writeColorFormat);
        grChromakeyMode(c.chromaKey);
        GrLfbInfo_t info = newLockInfo();
        ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, c.mode, GR_ORIGIN_UPPER_LEFT, c.pipeline, &info),
                  FXTRUE)
            << c.name;
        int size = (c.mode >= 4 && c.mode <= 5) || (c.mode >= 12 && c.mode <= 14) ? 4 : 2;
        ASSERT_EQ(info.strideInBytes, (FxU32)(640 * size)) << c.name;
        writePixel(info, PX, PY, c.bytes, size);
        EXPECT_EQ(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER), FXTRUE) << c.name;
        EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), c.expected) << c.name;
        // Neighbours still hold the marker.
        EXPECT_EQ(renderTargetPixel(backIndex(), PX + 1, PY), GREY) << c.name;
        EXPECT_EQ(renderTargetPixel(backIndex(), PX - 1, PY), GREY) << c.name;
        EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY + 1), GREY) << c.name;
        EXPECT_TRUE(stagingAllZero()) << c.name;
    }
    EXPECT_TRUE(shownMessages().empty());
}

TEST_F(LfbUnlock, LowerLeftOriginMirrorsTheRows)
{
    static const struct { GrOriginLocation_t origin; int screenRow; } cases[] = {
        {GR_ORIGIN_UPPER_LEFT, 0}, {GR_ORIGIN_ANY, 0}, {GR_ORIGIN_LOWER_LEFT, 479}};
    open(GR_ORIGIN_LOWER_LEFT);
    const FxU8 red[2] = {0x00, 0xF8};
    for (const auto &c : cases) {
        fillTarget(backIndex(), GREY);
        GrLfbInfo_t info = newLockInfo();
        ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, c.origin, 0, &info),
                  FXTRUE);
        writePixel(info, 3, 0, red, 2);
        writePixel(info, 639, 1, red, 2);
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        int nextRow = c.screenRow == 0 ? 1 : 478;
        EXPECT_EQ(renderTargetPixel(backIndex(), 3, c.screenRow), 0xFF0000u) << "origin " << c.origin;
        EXPECT_EQ(renderTargetPixel(backIndex(), 639, nextRow), 0xFF0000u) << "origin " << c.origin;
        EXPECT_EQ(renderTargetPixel(backIndex(), 3, 479 - c.screenRow), GREY) << "origin " << c.origin;
    }
}
