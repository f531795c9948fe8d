// Region reads and writes on Wine's device. The back target is painted
// through its own lock with colours that RGB 565 holds exactly, so the
// reduction gives known values; destinations carry guard units around them and sources
// end at a page that cannot be read, so a copy past either shows.
#include <string.h>
#include "lfb_test_support.h"
#include "device_hooks.h"
#include "glide_state.h"

namespace {

// Checks grLfbReadRegion and grLfbWriteRegion for clipping, strides, source formats and the device
// calls they cause. The read tests prepare a render target, read part of it through Glide and
// compare it with values worked out here; the write tests fill a target, write a region and read
// pixels back. Where device calls are counted or made to fail, one device method is swapped for a
// function here that calls the real one through a saved pointer. Those tests open the device
// first, then hook, swap and make the calls they judge, and the fixture's teardown removes the
// hooks.
const FxU32 GREY = 0x404040;

// Channels at the expansion of a 5- or 6-bit value: the device's reduction,
// which rounds, and a truncation agree on them.
FxU32 expand(FxU32 v, int bits)
{
    // Repeats the top bits in the low ones, so full scale maps to 255. With 5 bits, 17 becomes 136
    // | 4 = 140, and 140 >> 3 is 17 again.
    return (v << (8 - bits)) | (v >> (2 * bits - 8));
}

FxU32 patternColor(int x, int y)
{
    // Red follows the column modulo 32 and green the row modulo 64, so a copy that starts one
    // column or row off, or uses a wrong stride, gives different values.
    return (expand(x & 31, 5) << 16) | (expand(y & 63, 6) << 8) | expand((x + y) & 31, 5);
}

FxU16 pattern565(int x, int y)
{
    // Must stay in step with patternColor, channel by channel. Pixel (17, 2) gives 0x8800 | 0x40 |
    // 0x13 = 0x8853.
    return (FxU16)(((x & 31) << 11) | ((y & 63) << 5) | ((x + y) & 31));
}

void paintPattern(int index)
{
    D3DLOCKED_RECT locked;
    ASSERT_EQ(display.renderTargets[index]->LockRect(&locked, NULL, 0), D3D_OK);
    for (int y = 0; y < 480; y++) {
        // Pitch counts bytes and may exceed 640 * 4, so the row is found in bytes before the cast.
        FxU32 *row = (FxU32 *)((BYTE *)locked.pBits + y * locked.Pitch);
        for (int x = 0; x < 640; x++) row[x] = patternColor(x, y);
    }
    display.renderTargets[index]->UnlockRect();
}

// `bytes` readable bytes that end where an unreadable page begins.
struct GuardedBytes {
    BYTE *base = nullptr;
    size_t reserved = 0;
    BYTE *data = nullptr;
    explicit GuardedBytes(size_t bytes)
    {
        // Rounds up to whole pages and adds one for the guard. For 32 bytes that is 2 pages, and
        // data starts at base + 4064, so data[32] is the first byte that faults.
        size_t pages = (bytes + 4095) / 4096 + 1;
        reserved = pages * 4096;
        base = (BYTE *)VirtualAlloc(NULL, reserved, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        DWORD old;
        VirtualProtect(base + reserved - 4096, 4096, PAGE_NOACCESS, &old);
        data = base + reserved - 4096 - bytes;
    }
    // MEM_RELEASE needs a size of 0 and frees the whole reservation, guard page included.
    ~GuardedBytes() { VirtualFree(base, 0, MEM_RELEASE); }
};

int stretches;
typedef HRESULT(__stdcall *StretchFn)(IDirect3DDevice9 *, IDirect3DSurface9 *, const RECT *, IDirect3DSurface9 *,
                                      const RECT *, D3DTEXTUREFILTERTYPE);
// Must be set from replaceDeviceMethod before the device makes its next StretchRect call, because
// countStretch calls through it unconditionally.
StretchFn realStretch;
HRESULT __stdcall countStretch(IDirect3DDevice9 *d, IDirect3DSurface9 *s, const RECT *sr, IDirect3DSurface9 *t,
                               const RECT *tr, D3DTEXTUREFILTERTYPE f)
{
    stretches++;
    return realStretch(d, s, sr, t, tr, f);
}

int presents;
typedef HRESULT(__stdcall *PresentFn)(IDirect3DDevice9 *, const RECT *, const RECT *, HWND, const RGNDATA *);
PresentFn realPresent;
HRESULT __stdcall countPresent(IDirect3DDevice9 *d, const RECT *a, const RECT *b, HWND w, const RGNDATA *r)
{
    presents++;
    return realPresent(d, a, b, w, r);
}

class LfbRegionTest : public LfbTest {
protected:
    void TearDown() override
    {
        // Runs even when an ASSERT leaves a test early, and before the base teardown, so that the
        // base never runs with a counting or failing function still in place. It also follows
        // tests that hooked nothing or have already unhooked.
        unhookDeviceMethods();
        LfbTest::TearDown();
    }
};

} // namespace

TEST_F(LfbRegionTest, ReadCopiesTheClippedRegionWithItsStride)
{
    static const struct {
        FxU32 x, y, width, height, stride;
        FxU32 copiedWidth, copiedHeight;
    } cases[] = {
        {10, 20, 2, 2, 4, 2, 2},
        {10, 20, 3, 2, 10, 3, 2},
        {5, 7, 2, 3, 7, 2, 3},          // odd stride: 3 units
        {637, 478, 5, 4, 10, 3, 2},     // partly off the screen
        {640, 10, 2, 2, 4, 0, 0},
        {0xFFFFFFF0u, 5, 0x20, 1, 64, 0, 0},
        {3, 0xFFFFFFFFu, 2, 2, 4, 0, 0},
        {600, 470, 0xFFFFFFFFu, 0xFFFFFFFFu, 80, 40, 10},
        {10, 20, 0, 5, 4, 0, 0},
    };
    open();
    paintPattern(backIndex());
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height << " stride "
                                        << c.stride);
        const size_t guard = 8, units = 1024;
        // The largest case, 40 x 10 units at 40 units a row, needs 400 units, so there is room for
        // a copy that runs too far to land in memory that is compared.
        std::vector<FxU16> memory(units + 2 * guard, 0xA5A5);
        std::vector<FxU16> expected = memory;
        for (FxU32 r = 0; r < c.copiedHeight; r++)
            for (FxU32 col = 0; col < c.copiedWidth; col++)
                expected[guard + r * (c.stride / 2) + col] = pattern565(c.x + col, c.y + r);
        // FXTRUE is expected even when clipping leaves nothing to copy. In the case at x =
        // 0xFFFFFFF0, x + width wraps to 0x10, so a clip that trusted the sum would take the
        // region as on screen.
        EXPECT_EQ(grLfbReadRegion(GR_BUFFER_BACKBUFFER, c.x, c.y, c.width, c.height, c.stride, &memory[guard]), FXTRUE);
        // Compares the units between rows too: with width 3 and stride 10, units 3 and 4 of each
        // row must keep 0xA5A5.
        for (size_t i = 0; i < memory.size(); i++)
            ASSERT_EQ(memory[i], expected[i]) << "unit " << i << std::hex << ": expected 0x" << expected[i]
                                              << " got 0x" << memory[i];
    }
    // The front buffer is the other target.
    fillTarget(frontIndex(), 0x0000FF00);
    // The back target still holds the pattern, which is 0x2488 at (100, 100), so reading the wrong
    // buffer cannot give pure green.
    FxU16 front = 0;
    EXPECT_EQ(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 100, 100, 1, 1, 2, &front), FXTRUE);
    EXPECT_EQ(front, 0x07E0);
}

TEST_F(LfbRegionTest, RowByRowReadsReduceOnceUntilThePictureChanges)
{
    open();
    paintPattern(backIndex());
    hookDeviceMethods();
    realStretch =
        (StretchFn)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::StretchRect), (void *)countStretch);
    // The counter outlives a test, so it is cleared after the setup and just before the reads that
    // are judged.
    stretches = 0;
    std::vector<FxU16> row(640);
    for (int y = 0; y < 10; y++) {
        ASSERT_EQ(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, y, 640, 1, 1280, row.data()), FXTRUE);
        ASSERT_EQ(row[17], pattern565(17, y)) << "row " << y;
    }
    // Ten reads of different rows share one StretchRect, so the reduced picture is kept for the
    // whole target and not for the row asked for.
    EXPECT_EQ(stretches, 1);
    // Each of these may change a target: the next read reduces afresh.
    static const struct { const char *name; void (*change)(); FxU16 expected; } changes[] = {
        {"clear", [] { grBufferClear(0x00FF0000, 0, 0); }, 0xF800},
        {"draw",
         [] {
             GrVertex a = vertexAt(0, 0), b = vertexAt(64, 0), c = vertexAt(0, 64);
             grDrawTriangle(&a, &b, &c);
         },
         0xFFFF},
        {"region write",
         [] {
             FxU16 p = 0x001F;
             grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 17, 0, 0, 1, 1, 2, &p);
         },
         0x001F},
        {"render buffer", [] { grRenderBuffer(GR_BUFFER_BACKBUFFER); }, 0x001F},
    };
    // The entries run in order and build on each other: the region write leaves blue at (17, 0),
    // and grRenderBuffer, which changes no pixel, must still show it. For that last entry only the
    // count can reveal a missing reduction.
    for (const auto &c : changes) {
        int before = stretches;
        c.change();
        ASSERT_EQ(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, 640, 1, 1280, row.data()), FXTRUE);
        ASSERT_EQ(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 1, 640, 1, 1280, row.data() ), FXTRUE);
        // Two reads after the change may add just one reduction: the first makes it and the second
        // reuses it.
        EXPECT_EQ(stretches, before + 1) << c.name;
        FxU16 top = 0;
        grLfbReadRegion(GR_BUFFER_BACKBUFFER, 17, 0, 1, 1, 2, &top);
        EXPECT_EQ(top, c.expected) << c.name;
    }
}

TEST_F(LfbRegionTest, WriteConvertsEverySourceFormatAndStride)
{
    static const struct {
        GrLfbSrcFmt_t format;
        FxU8 bytes[4];
        FxI32 stride;
        FxU32 expected;
    } cases[] = {
        {GR_LFB_SRC_FMT_565, {0x1F, 0x00}, 4, 0x0000FF},
        {GR_LFB_SRC_FMT_555, {0x00, 0x7C}, 6, 0xFF0000},
        {GR_LFB_SRC_FMT_1555, {0x00, 0x7C}, 4, GREY},
        {GR_LFB_SRC_FMT_1555, {0x00, 0xFC}, -4, 0xFF0000},
        {GR_LFB_SRC_FMT_888, {0x20, 0x40, 0x80, 0x00}, 9, 0x804020},
        {GR_LFB_SRC_FMT_8888, {0x20, 0x40, 0x80, 0x00}, 8, GREY},
        {GR_LFB_SRC_FMT_8888, {0x20, 0x40, 0x80, 0x80}, -8, 0x804020},
        {GR_LFB_SRC_FMT_565_DEPTH, {0xE0, 0x07, 1, 2}, 8, 0x00FF00},
        {GR_LFB_SRC_FMT_555_DEPTH, {0xE0, 0x03, 1, 2}, 11, 0x00FF00},
        {GR_LFB_SRC_FMT_1555_DEPTH, {0xE0, 0x03, 1, 2}, 8, GREY},
        {GR_LFB_SRC_FMT_1555_DEPTH, {0xE0, 0x83, 1, 2}, -9, 0x00FF00},
        {3, {0xFF, 0xFF}, 4, GREY},
    };
    open();
    // Neither of these belongs to region writes.
    grLfbWriteColorFormat(GR_COLORFORMAT_RGBA);
    // The key is the very red that the 555 and 1555 cases write, so if keying applied, those
    // pixels would stay grey.
    grChromakeyValue(0x00FF0000);
    grChromakeyMode(GR_CHROMAKEY_ENABLE);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " stride " << c.stride);
        fillTarget(backIndex(), GREY);
        // The 888, 8888 and depth formats take four bytes a pixel, the others two. In the depth
        // cases the colour comes first and the bytes 1, 2 are the depth.
        FxU32 size = (c.format >= 4 && c.format <= 5) || c.format >= 12 ? 4 : 2;
        // A stride is cut to whole pixels, towards zero: with 4-byte pixels 9 becomes 8 and -9
        // becomes -8. The cast keeps the division signed; an unsigned size would turn a negative
        // stride into a huge positive one.
        FxI32 step = c.stride / (FxI32)size * (FxI32)size;
        size_t span = (size_t)(step < 0 ? -step : step);
        // Holds exactly two rows of two pixels. With a step of 8 and 4-byte pixels that is 16
        // bytes, and row 1 ends at the guard page, or row 0 when the step is negative.
        GuardedBytes source(span + 2 * size);
        // Row 0 is last in memory for a negative stride.
        BYTE *row0 = step < 0 ? source.data + span : source.data;
        for (int r = 0; r < 2; r++)
            for (int col = 0; col < 2; col++) memcpy(row0 + r * step + col * size, c.bytes, size);
        // The pointer passed is row 0 even for a negative stride, so the write has to walk down in
        // memory from it.
        EXPECT_EQ(grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 20, 30, c.format, 2, 2, c.stride, row0), FXTRUE);
        for (int y = 29; y <= 32; y++)
            for (int x = 19; x <= 22; x++) {
                // The window is one pixel wider than the region on each side, so a spill shows.
                // Sources with a clear alpha bit or a zero alpha byte, and format 3, must leave
                // the inside grey as well. The 888 colour 0x804020 must come back whole; a trip
                // through 565 would turn 0x80 into 0x84.
                bool inside = x >= 20 && x < 22 && y >= 30 && y < 32;
                EXPECT_EQ(renderTargetPixel(backIndex(), x, y), inside ? c.expected : GREY)
                    << "pixel " << x << "," << y;
            }
    }
    startCallLog();
    FxU16 pixel = 0xFFFF;
    grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 0, 0, 3, 1, 1, 2, &pixel);
    // The whole list is compared, so the order and number of the logged calls count, even for a
    // format that draws nothing.
    EXPECT_EQ(stopCallLog(), (std::vector<std::string>{"grLfbWriteRegion()", "grFogMode()", "grAlphaTestFunction()",
                                                       "grTexFilterMode()"}));
}

TEST_F(LfbRegionTest, WriteClipsToTheScreenAndPresentsTheFrontBuffer)
{
    open();
    fillTarget(backIndex(), GREY);
    fillTarget(frontIndex(), GREY);
    hookDeviceMethods();
    realPresent = (PresentFn)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::Present), (void *)countPresent);
    presents = 0;
    // 4 x 4 red at (638, 478): only 2 x 2 lie on the screen, and only they
    // are read.
    GuardedBytes source(3 * 8 + 8);
    for (int i = 0; i < 16; i++) ((FxU16 *)source.data)[i] = 0xF800;
    EXPECT_EQ(grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 638, 478, GR_LFB_SRC_FMT_565, 4, 4, 8, source.data), FXTRUE);
    EXPECT_EQ(renderTargetPixel(backIndex(), 638, 478), 0xFF0000u);
    EXPECT_EQ(renderTargetPixel(backIndex(), 639, 479), 0xFF0000u);
    EXPECT_EQ(renderTargetPixel(backIndex(), 637, 478), GREY);
    EXPECT_EQ(presents, 0) << "a back-buffer write does not present";
    // Wholly off the screen, or with sums past 32 bits: nothing is read.
    static const struct { FxU32 x, y, width, height; } outside[] = {
        {640, 0, 4, 4}, {0, 480, 4, 4}, {0xFFFFFFFEu, 10, 4, 1}, {10, 0xFFFFFFFFu, 1, 4}};
    // The source pointer is the last readable unit, so reading a second pixel or row would fault.
    // At x = 0xFFFFFFFE the sum with width 4 wraps to 2.
    for (const auto &o : outside)
        EXPECT_EQ(grLfbWriteRegion(GR_BUFFER_BACKBUFFER, o.x, o.y, GR_LFB_SRC_FMT_565, o.width, o.height, 8,
                                   source.data + 3 * 8 + 8 - 2),
                  FXTRUE);
    std::vector<FxU32> pixels = renderTargetPixels(backIndex());
    size_t red = 0;
    // Scans the whole target, so a wrapped region that landed anywhere else would raise the count
    // above the four clipped pixels.
    for (FxU32 p : pixels) red += p == 0xFF0000;
    EXPECT_EQ(red, 4u);
    FxU16 blue = 0x001F;
    EXPECT_EQ(grLfbWriteRegion(GR_BUFFER_FRONTBUFFER, 5, 5, GR_LFB_SRC_FMT_565, 1, 1, 2, &blue), FXTRUE);
    // The count still includes the off-screen writes above, so this also shows that none of them
    // presented.
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(renderTargetPixel(frontIndex(), 5, 5), 0x0000FFu);
}

namespace {

typedef HRESULT(__stdcall *ReadbackFn)(IDirect3DDevice9 *, IDirect3DSurface9 *, IDirect3DSurface9 *);
ReadbackFn realReadback;
// Copies, then reports a failure: a read-back that broke off half way.
HRESULT __stdcall readbackFailingAfterCopy(IDirect3DDevice9 *d, IDirect3DSurface9 *s, IDirect3DSurface9 *t)
{
    // The real copy runs first so that the destination surface is overwritten; failing without
    // copying would leave the back picture intact and prove nothing.
    realReadback(d, s, t);
    return D3DERR_DRIVERINTERNALERROR;
}

} // namespace

TEST_F(LfbRegionTest, AReductionThatFailedIsNeverServedAsAPicture)
{
    open();
    fillTarget(backIndex(), 0x00FF0000);
    fillTarget(frontIndex(), 0x000000FF);
    FxU16 pixel = 0;
    // This read has to come before the hook: it leaves a good reduction of the back buffer that
    // the failed front read then overwrites.
    ASSERT_EQ(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 3, 3, 1, 1, 2, &pixel), FXTRUE);
    ASSERT_EQ(pixel, 0xF800) << "the back picture, kept for further reads";
    hookDeviceMethods();
    realReadback = (ReadbackFn)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::GetRenderTargetData),
                                                   (void *)readbackFailingAfterCopy);
    pixel = 0xA5A5;
    EXPECT_EQ(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 3, 3, 1, 1, 2, &pixel), FXFALSE);
    EXPECT_EQ(pixel, 0xA5A5) << "nothing copied from a failed reduction";
    unhookDeviceMethods();
    // The surfaces now hold part of the front picture, not the back one.
    EXPECT_EQ(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 3, 3, 1, 1, 2, &pixel), FXTRUE);
    // If the reduction were still taken for the back picture after the failure, this would read
    // the front's 0x001F.
    EXPECT_EQ(pixel, 0xF800) << std::hex << "got 0x" << pixel;
    EXPECT_EQ(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 3, 3, 1, 1, 2, &pixel), FXTRUE);
    EXPECT_EQ(pixel, 0x001F) << std::hex << "got 0x" << pixel;
}
