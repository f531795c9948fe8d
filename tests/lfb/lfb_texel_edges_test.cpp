// Merges of single Glide rows and columns beside the texel edges that output
// pixel centres come closest to, at every Glide size the open offers and
// every output size the settings offer, on Wine's device. Outside a whole
// scale some centres lie a few hundredths of a texel from an edge, the
// closest a 525th (1280x1024 shown at 1680x1050), and some lie exactly on
// one; each Glide pixel owns the output pixels whose centres fall in its
// block, a centre on an edge going to the pixel below or to the right.
//
// Every row (or column) on either side of an edge that some centre comes
// within a 32nd of a texel of is written alone, through an unlock and
// through a region write, each write its own merge. Rows three or more apart
// are written one after another over a grey target, which is then read back
// whole and compared, pixel for pixel, with the written texels scaled by
// that rule. Colours are saturated, so the conversion from 565 is exact.
// A region write's merge starts at its row, so the rows of a region write
// put the band's top edge beside the edge checked; an unlock's ends at the
// row holding the end of its last page, so the rows written through a lock
// stop at a page boundary inside the row where there is one, and the band's
// bottom edge lies under them.
#include <stdio.h>
#include <string.h>
#include "lfb_test_support.h"
#include "glide_state.h"

namespace {

const FxU32 GREY = 0x404040;

const struct {
    FxU16 pixel;
    FxU32 target;
} COLOURS[] = {
    {0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x001F, 0x0000FF}, {0xFFE0, 0xFFFF00},
    {0xF81F, 0xFF00FF}, {0x07FF, 0x00FFFF}, {0xFFFF, 0xFFFFFF},
};
const int COLOUR_COUNT = sizeof(COLOURS) / sizeof(COLOURS[0]);

// Written rows this far apart show apart at any setting, however their
// blocks round.
const int BATCH_STEP = 3;

// A column is written over a few rows only: which rows does not change
// where it shows, and a short band keeps each merge cheap.
const int COLUMN_ROWS = 3;

const FxU32 PAGE_SIZE = 4096;

// The Glide column or row whose block holds output pixel i.
int glideTexelOf(int i, int glideSize, int outputSize)
{
    return (int)(((int64_t)2 * i + 1) * glideSize / (2 * (int64_t)outputSize));
}

// The texels on both sides of every inner edge some output centre comes
// within a 32nd of a texel of, in ascending order.
std::vector<int> texelsBesideCloseEdges(int glideSize, int outputSize)
{
    std::vector<bool> marked(glideSize, false);
    for (int i = 0; i < outputSize; i++) {
        // The centre in units of 1 / (2 * outputSize) texel, and the edge
        // nearest to it.
        int64_t centre = ((int64_t)2 * i + 1) * glideSize, unit = 2 * (int64_t)outputSize;
        int64_t edge = (centre + unit / 2) / unit;
        int64_t distance = centre > edge * unit ? centre - edge * unit : edge * unit - centre;
        if (edge <= 0 || edge >= glideSize || distance * 32 > unit) continue;
        marked[edge - 1] = marked[edge] = true;
    }
    std::vector<int> texels;
    for (int t = 0; t < glideSize; t++)
        if (marked[t]) texels.push_back(t);
    return texels;
}

enum Axis { ROWS, COLUMNS };
enum Path { UNLOCK, REGION };

struct EdgeCase {
    int width, height;
    Axis axis;
    Path path;
    // What the writes so far should have left, Glide-sized: 0 where nothing
    // was written.
    std::vector<FxU32> written;
};

void recordWritten(EdgeCase &c, int x, int y, int count, int dx, int dy, FxU32 target)
{
    for (int n = 0; n < count; n++) c.written[(size_t)(y + n * dy) * c.width + x + n * dx] = target;
}

// The pixels of row y that a lock writes: up to the first page boundary
// inside the row, when there is one, so that the merge ends with this row.
int lockedRowLength(int y, int width, FxU32 stride)
{
    FxU32 start = (FxU32)y * stride, end = start + (FxU32)width * 2;
    FxU32 boundary = (start / PAGE_SIZE + 1) * PAGE_SIZE;
    return boundary < end ? (int)((boundary - start) / 2) : width;
}

void writeThroughLock(EdgeCase &c, int t, int colour)
{
    GrLfbInfo_t info = newLockInfo();
    ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                        &info),
              FXTRUE);
    ASSERT_NE(info.lfbPtr, nullptr);
    FxU8 *buffer = (FxU8 *)info.lfbPtr;
    const FxU16 pixel = COLOURS[colour].pixel;
    if (c.axis == ROWS) {
        int length = lockedRowLength(t, c.width, info.strideInBytes);
        for (int x = 0; x < length; x++) memcpy(buffer + t * info.strideInBytes + x * 2, &pixel, 2);
        recordWritten(c, 0, t, length, 1, 0, COLOURS[colour].target);
    } else {
        int top = c.height / 2;
        for (int y = top; y < top + COLUMN_ROWS; y++) memcpy(buffer + y * info.strideInBytes + t * 2, &pixel, 2);
        recordWritten(c, t, top, COLUMN_ROWS, 0, 1, COLOURS[colour].target);
    }
    ASSERT_EQ(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER), FXTRUE);
}

void writeRegion(EdgeCase &c, int t, int colour)
{
    std::vector<FxU16> pixels(c.axis == ROWS ? c.width : COLUMN_ROWS, COLOURS[colour].pixel);
    if (c.axis == ROWS) {
        ASSERT_EQ(grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 0, t, GR_LFB_SRC_FMT_565, c.width, 1, c.width * 2,
                                   pixels.data()),
                  FXTRUE);
        recordWritten(c, 0, t, c.width, 1, 0, COLOURS[colour].target);
    } else {
        int top = c.height / 2;
        ASSERT_EQ(grLfbWriteRegion(GR_BUFFER_BACKBUFFER, t, top, GR_LFB_SRC_FMT_565, 1, COLUMN_ROWS, 2,
                                   pixels.data()),
                  FXTRUE);
        recordWritten(c, t, top, COLUMN_ROWS, 0, 1, COLOURS[colour].target);
    }
}

// Every output pixel shows the written texel whose block holds its centre,
// or grey; names the first pixel that differs and how many do.
::testing::AssertionResult showsTheWrittenTexels(const EdgeCase &c)
{
    std::vector<FxU32> pixels = renderTargetPixels(backIndex());
    int ow = (int)display.outputWidth, oh = (int)display.outputHeight;
    if (pixels.size() != (size_t)ow * oh) return ::testing::AssertionFailure() << "no pixels read";
    std::vector<int> texelX(ow);
    for (int x = 0; x < ow; x++) texelX[x] = glideTexelOf(x, c.width, ow);
    size_t differing = 0;
    char first[160] = "";
    for (int y = 0; y < oh; y++) {
        int ty = glideTexelOf(y, c.height, oh);
        const FxU32 *written = &c.written[(size_t)ty * c.width];
        const FxU32 *got = &pixels[(size_t)y * ow];
        for (int x = 0; x < ow; x++) {
            FxU32 expected = written[texelX[x]] ? written[texelX[x]] : GREY;
            if (got[x] != expected && differing++ == 0)
                snprintf(first, sizeof(first), "output pixel %d,%d (texel %d,%d) is 0x%06X, expected 0x%06X", x, y,
                         texelX[x], ty, (unsigned)got[x], (unsigned)expected);
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ; " << first;
}

class LfbTexelEdges : public LfbTest {
protected:
    // Every setting, both axes, both ways of writing, for one Glide size.
    void checkEveryEdge(GrScreenResolution_t resolution, int width, int height)
    {
        static const char *const SETTINGS[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (const char *setting : SETTINGS) {
            setSettingString("Resolution", setting);
            bool opened = openGlide(resolution);
            clearSettings();
            ASSERT_TRUE(opened) << "Resolution " << setting;
            ASSERT_EQ(display.glideWidth, (FxU32)width);
            ASSERT_EQ(display.glideHeight, (FxU32)height);
            for (Axis axis : {ROWS, COLUMNS}) {
                int glideSize = axis == ROWS ? height : width;
                int outputSize = (int)(axis == ROWS ? display.outputHeight : display.outputWidth);
                std::vector<int> texels = texelsBesideCloseEdges(glideSize, outputSize);
                // At a whole scale no centre comes near an edge.
                if (texels.empty()) continue;
                for (Path path : {UNLOCK, REGION})
                    for (int batch = 0; batch < BATCH_STEP; batch++) {
                        EdgeCase c = {width, height, axis, path, std::vector<FxU32>((size_t)width * height, 0)};
                        fillTarget(backIndex(), GREY);
                        for (int t : texels) {
                            if (t % BATCH_STEP != batch) continue;
                            int colour = t / BATCH_STEP % COLOUR_COUNT;
                            if (path == UNLOCK) writeThroughLock(c, t, colour);
                            else writeRegion(c, t, colour);
                            if (HasFatalFailure()) return;
                        }
                        EXPECT_TRUE(showsTheWrittenTexels(c))
                            << width << "x" << height << " at Resolution " << setting << ", "
                            << (axis == ROWS ? "rows" : "columns") << " "
                            << (path == UNLOCK ? "through an unlock" : "through a region write") << ", texels "
                            << batch << " modulo " << BATCH_STEP << " of " << texels.size();
                    }
            }
            grSstWinClose();
        }
    }
};

} // namespace

TEST_F(LfbTexelEdges, At320x240)
{
    checkEveryEdge(GR_RESOLUTION_320x240, 320, 240);
}

TEST_F(LfbTexelEdges, At400x300)
{
    checkEveryEdge(GR_RESOLUTION_400x300, 400, 300);
}

TEST_F(LfbTexelEdges, At512x384)
{
    checkEveryEdge(GR_RESOLUTION_512x384, 512, 384);
}

TEST_F(LfbTexelEdges, At640x480)
{
    checkEveryEdge(GR_RESOLUTION_640x480, 640, 480);
}

TEST_F(LfbTexelEdges, At640x400)
{
    checkEveryEdge(GR_RESOLUTION_640x400, 640, 400);
}

TEST_F(LfbTexelEdges, At800x600)
{
    checkEveryEdge(GR_RESOLUTION_800x600, 800, 600);
}

TEST_F(LfbTexelEdges, At1024x768)
{
    checkEveryEdge(GR_RESOLUTION_1024x768, 1024, 768);
}

TEST_F(LfbTexelEdges, At1280x1024)
{
    checkEveryEdge(GR_RESOLUTION_1280x1024, 1280, 1024);
}

TEST_F(LfbTexelEdges, At1600x1200)
{
    checkEveryEdge(GR_RESOLUTION_1600x1200, 1600, 1200);
}
