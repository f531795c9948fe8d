// Merges at every output size the settings offer, on Wine's device. A red
// pixel is merged just above and just below the rows of a later merge, the
// picture is cleared, and then one blue pixel is merged: the render target is
// read back whole and every output pixel is checked. At a scale that is not
// a whole number some output pixel centres lie exactly on a texel edge; the
// rows chosen put the later merge's top edge on such a centre for every
// setting. Each Glide pixel owns the output pixels whose centres fall in its
// block, a centre on an edge going to the pixel below or to the right.
// The overlay texture is read back too: outside the rows a merge drew it
// must hold nothing an earlier merge left, to the last row of that merge.
#include <stdio.h>
#include <string.h>
#include "lfb_test_support.h"
#include "glide_state.h"

namespace {

const FxU32 GREY = 0x404040, RED = 0xFF0000, BLUE = 0x0000FF;
const FxU16 RED565 = 0xF800, BLUE565 = 0x001F;
const int W = 640, H = 480;

// The Glide column or row whose block holds output pixel i.
int glideTexelOf(int i, int glideSize, int outputSize)
{
    return (int)(((int64_t)2 * i + 1) * glideSize / (2 * (int64_t)outputSize));
}

// Grey everywhere but the blue block of Glide pixel (bx, by); names the
// first pixel that differs and how many do.
::testing::AssertionResult onlyTheBlueBlock(int bx, int by)
{
    std::vector<FxU32> pixels = renderTargetPixels(backIndex());
    int ow = (int)display.outputWidth, oh = (int)display.outputHeight;
    if (pixels.size() != (size_t)ow * oh) return ::testing::AssertionFailure() << "no pixels read";
    size_t differing = 0, reds = 0;
    char first[160] = "";
    for (int y = 0; y < oh; y++) {
        bool blueRow = glideTexelOf(y, H, oh) == by;
        for (int x = 0; x < ow; x++) {
            FxU32 expected = blueRow && glideTexelOf(x, W, ow) == bx ? BLUE : GREY;
            FxU32 got = pixels[(size_t)y * ow + x];
            if (got == RED) reds++;
            if (got != expected && differing++ == 0)
                snprintf(first, sizeof(first), "output pixel %d,%d is 0x%06X, expected 0x%06X", x, y, (unsigned)got,
                         (unsigned)expected);
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ (" << reds << " of an earlier merge); "
                                         << first;
}

// The overlay the merge draws holds no texel outside the rows it drew, so
// that no rounding at the band's edge can ever show an earlier merge.
::testing::AssertionResult overlayEmptyOutside(FxU32 first, FxU32 end)
{
    D3DLOCKED_RECT locked;
    HRESULT hr = overlayTexture->LockRect(0, &locked, NULL, D3DLOCK_READONLY);
    if (FAILED(hr)) return ::testing::AssertionFailure() << "overlay lock failed: 0x" << std::hex << hr;
    size_t held = 0;
    char firstHeld[96] = "";
    for (FxU32 y = 0; y < (FxU32)H; y++) {
        if (y >= first && y < end) continue;
        const FxU32 *row = (const FxU32 *)((const FxU8 *)locked.pBits + (size_t)y * locked.Pitch);
        for (int x = 0; x < W; x++)
            if (row[x] != 0 && held++ == 0)
                snprintf(firstHeld, sizeof(firstHeld), "texel %d,%u is 0x%08X", x, (unsigned)y, (unsigned)row[x]);
    }
    overlayTexture->UnlockRect(0);
    if (held == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << held << " texels outside rows " << first << " to " << end
                                         << " are not 0; " << firstHeld;
}

// Texel x, y of the overlay the last merge drew from.
FxU32 overlayTexel(int x, int y)
{
    D3DLOCKED_RECT locked;
    if (FAILED(overlayTexture->LockRect(0, &locked, NULL, D3DLOCK_READONLY))) return 0xBAD0BAD0;
    FxU32 value = ((const FxU32 *)((const FxU8 *)locked.pBits + (size_t)y * locked.Pitch))[x];
    overlayTexture->UnlockRect(0);
    return value;
}

GrLfbInfo_t writeLock()
{
    GrLfbInfo_t info = newLockInfo();
    EXPECT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                        &info),
              FXTRUE);
    return info;
}

void writeThroughLock(int x, int y, FxU16 value)
{
    GrLfbInfo_t info = writeLock();
    if (!info.lfbPtr) return;
    memcpy((FxU8 *)info.lfbPtr + y * info.strideInBytes + x * 2, &value, 2);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
}

void writeRegion(int x, int y, FxU16 value)
{
    grLfbWriteRegion(GR_BUFFER_BACKBUFFER, x, y, GR_LFB_SRC_FMT_565, 1, 1, 2, &value);
}

class LfbScaledMerge : public LfbTest {
protected:
    bool openWithSetting(const char *setting)
    {
        setSettingString("Resolution", setting);
        bool opened = openGlide(GR_RESOLUTION_640x480);
        clearSettings();
        return opened;
    }
};

} // namespace

TEST_F(LfbScaledMerge, EarlierMergesNeverReappearAtTheEdgesOfLaterOnes)
{
    static const char *const SETTINGS[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (const char *setting : SETTINGS) {
        ASSERT_TRUE(openWithSetting(setting)) << "Resolution " << setting;
        // The unlock converts whole 4096-byte pages: the one that holds the
        // blue pixel starts in row `first` and ends before row `end`.
        for (int page = 1; page <= 10; page++) {
            int start = page * 2048, first = start / W, end = (start + 2048) / W + 1;
            fillTarget(backIndex(), GREY);
            writeThroughLock(W - 40, first - 1, RED565);
            writeThroughLock(10, end, RED565);
            fillTarget(backIndex(), GREY);
            int bx = start % W + 1;
            writeThroughLock(bx, first, BLUE565);
            ASSERT_TRUE(onlyTheBlueBlock(bx, first))
                << "Resolution " << setting << ", unlock, rows " << first << " to " << end;
            ASSERT_TRUE(overlayEmptyOutside(first, end)) << "Resolution " << setting << ", unlock";
        }
        // A region write of one pixel in row y merges rows y and y + 1.
        for (int y = 1; y <= 16; y++) {
            fillTarget(backIndex(), GREY);
            writeRegion(100, y - 1, RED565);
            writeRegion(200, y + 2, RED565);
            fillTarget(backIndex(), GREY);
            writeRegion(y, y, BLUE565);
            ASSERT_TRUE(onlyTheBlueBlock(y, y)) << "Resolution " << setting << ", region write at row " << y;
            ASSERT_TRUE(overlayEmptyOutside(y, y + 2)) << "Resolution " << setting << ", region write";
        }
        grSstWinClose();
    }
}

// The rows an earlier merge left texels in are cleared before the next one,
// to the last of them: each earlier write below puts a texel in the last row
// of its band (the screen's last row, the row a page ends in, or rows a later
// band overlaps) or right beside the later band. After the later merge the
// overlay holds nothing outside the rows it drew, and the picture nothing
// but the later pixel.
TEST_F(LfbScaledMerge, TheLastRowOfAnEarlierBandIsClearedToo)
{
    enum Kind { LOCK, REGION };
    struct Write {
        Kind kind;
        int x, y;
    };
    static const struct {
        const char *name;
        Write earlier, later;
        FxU32 first, end;  // the rows the later merge draws
    } cases[] = {
        {"held below, ending at the screen's last row", {LOCK, 10, 479}, {LOCK, 10, 100}, 99, 103},
        {"held above, a texel in the last row of its band", {LOCK, 5, 3}, {LOCK, 10, 100}, 99, 103},
        {"a region in the screen's last row, held below", {REGION, 100, 479}, {REGION, 10, 10}, 10, 12},
        {"a region over the rows of the one before", {REGION, 100, 10}, {REGION, 200, 9}, 9, 11},
        {"held right above the band", {LOCK, 600, 2}, {LOCK, 129, 3}, 3, 7},
        {"held right below the band", {LOCK, 10, 7}, {LOCK, 129, 3}, 3, 7},
    };
    for (const char *setting : {"0", "1"}) {
        ASSERT_TRUE(openWithSetting(setting)) << "Resolution " << setting;
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "Resolution " << setting << ", " << c.name);
            fillTarget(backIndex(), GREY);
            if (c.earlier.kind == LOCK) writeThroughLock(c.earlier.x, c.earlier.y, RED565);
            else writeRegion(c.earlier.x, c.earlier.y, RED565);
            ASSERT_EQ(overlayTexel(c.earlier.x, c.earlier.y), 0xFF000000u | RED) << "the earlier texel";
            fillTarget(backIndex(), GREY);
            if (c.later.kind == LOCK) writeThroughLock(c.later.x, c.later.y, BLUE565);
            else writeRegion(c.later.x, c.later.y, BLUE565);
            EXPECT_TRUE(onlyTheBlueBlock(c.later.x, c.later.y));
            EXPECT_TRUE(overlayEmptyOutside(c.first, c.end));
        }
        grSstWinClose();
    }
}
