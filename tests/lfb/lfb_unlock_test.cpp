// Write locks and their unlock on Wine's device: pixels are written through
// the lock's pointer as a program would, and the render targets and the
// device's back buffer are read back exactly. The targets start filled with
// grey, so a pixel left alone is told from one merged as black.
#include <string.h>
#include "lfb_test_support.h"
#include "device_hooks.h"
#include "glide_state.h"
#include "lfb_internal.h"

namespace {

// UNCHANGED is GREY under a second name, so an expected value of UNCHANGED in the table says that
// the merge had to skip the pixel and leave the fill showing.
const FxU32 GREY = 0x404040, UNCHANGED = GREY;
// An inner pixel, so that its left, right and lower neighbours exist and can be checked for spill.
// In a 565 lock it lies at byte 5 * 1280 + 7 * 2 = 6414, in the second 4096-byte page, so finding
// it takes more than looking at the start of the buffer.
const int PX = 7, PY = 5;

// One pixel written through a lock, and what the target must show after the unlock. The bytes
// stand in memory order, low byte first: {0x00, 0xF8} is the 16-bit value 0xF800, and {0x20, 0x40,
// 0x80, 0x00} is 0x00804020, expected as 0x804020. Modes with two bytes a pixel use the first two
// bytes only.
struct WriteCase {
    const char *name;
    GrLfbWriteMode_t mode;
    FxBool pipeline;
    GrColorFormat_t writeColorFormat;
    GrChromakeyMode_t chromaKey;   // keyed colour: red
    FxU8 bytes[4];
    FxU32 expected;
};

// Cases come in groups that differ in one input, so a failure points at the rule broken. A pixel
// equal to the marker 0x1002 counts as unwritten, even when it is only the low half of a 32-bit
// pixel. The colour key takes effect only with both the key mode and the pipeline on. Alpha
// decides whether a pixel is merged, never how much: alpha 0x01 still replaces the grey
// completely.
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

// Steps by the stride the lock returned and copies raw bytes, so one helper serves both pixel
// sizes. With four bytes a pixel, (7, 5) lands at 5 * 2560 + 7 * 4 = 12828.
void writePixel(const GrLfbInfo_t &info, int x, int y, const FxU8 *bytes, int size)
{
    memcpy((FxU8 *)info.lfbPtr + y * info.strideInBytes + x * size, bytes, size);
}

} // namespace

TEST_F(LfbUnlock, EveryWriteModePipelineAndChromaKey)
{
    open();
    grChromakeyValue(0x00FF0000);
    for (const WriteCase &c : WRITE_CASES) {
        fillTarget(backIndex(), GREY);
        // Colour format and key mode are Glide state that outlives a lock, so both are set again
        // for each case, even where the case has no use for them; otherwise one case would inherit
        // the settings of the one before.
        grLfbWriteColorFormat(c.writeColorFormat);
        grChromakeyMode(c.chromaKey);
        GrLfbInfo_t info = newLockInfo();
        ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, c.mode, GR_ORIGIN_UPPER_LEFT, c.pipeline, &info),
                  FXTRUE)
            << c.name;
        // Modes 4 and 5 hold a 32-bit colour, and 12 to 14 pair a 16-bit colour with 16 bits of
        // depth, so these take four bytes a pixel and a stride of 2560. The rest, the unnamed mode
        // 3 and the depth-only mode among them, take two bytes and 1280.
        int size = (c.mode >= 4 && c.mode <= 5) || (c.mode >= 12 && c.mode <= 14) ? 4 : 2;
        ASSERT_EQ(info.strideInBytes, (FxU32)(640 * size)) << c.name;
        writePixel(info, PX, PY, c.bytes, size);
        EXPECT_EQ(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER), FXTRUE) << c.name;
        EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), c.expected) << c.name;
        // Neighbours still hold the marker; and a case left unchanged after
        // a merged one shows that no texel of an earlier merge is drawn again.
        EXPECT_EQ(renderTargetPixel(backIndex(), PX + 1, PY), GREY) << c.name;
        EXPECT_EQ(renderTargetPixel(backIndex(), PX - 1, PY), GREY) << c.name;
        EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY + 1), GREY) << c.name;
    }
    // None of the modes, odd ones included, may raise a message box.
    EXPECT_TRUE(shownMessages().empty());
}

// Glide is opened with its origin at the lower left, yet the origin given to the lock alone
// decides which way the rows run: GR_ORIGIN_ANY still counts from the top.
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
        // A second pixel, in the last column of row 1, shows that rows are mirrored one by one and
        // columns are not: with a lower-left lock, buffer row 0 goes to screen row 479 and row 1
        // to 478, while x stays 639.
        writePixel(info, 639, 1, red, 2);
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        int nextRow = c.screenRow == 0 ? 1 : 478;
        EXPECT_EQ(renderTargetPixel(backIndex(), 3, c.screenRow), 0xFF0000u) << "origin " << c.origin;
        EXPECT_EQ(renderTargetPixel(backIndex(), 639, nextRow), 0xFF0000u) << "origin " << c.origin;
        // The mirrored place of the first pixel must stay grey, which rules out a merge that draws
        // the row both ways up.
        EXPECT_EQ(renderTargetPixel(backIndex(), 3, 479 - c.screenRow), GREY) << "origin " << c.origin;
    }
}

namespace {

const FxU8 RED565[2] = {0x00, 0xF8};

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. A failed lock is reported, but the caller goes on with the record.
GrLfbInfo_t writeLock(GrBuffer_t buffer)
{
    GrLfbInfo_t info = newLockInfo();
    EXPECT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, buffer, GR_LFBWRITEMODE_565, GR_ORIGIN_UPPER_LEFT, 0, &info), FXTRUE);
    return info;
}

// Counts of the device calls that upload the overlay and draw it.
int updates, draws, presents;
FxU32 presentedPixel;   // the device back buffer at (PX, PY) when presented
// The device's methods are replaced by plain functions, so each signature spells out the device
// pointer that a COM method receives as its hidden first argument.
typedef HRESULT(__stdcall *UpdateFn)(IDirect3DDevice9 *, IDirect3DBaseTexture9 *, IDirect3DBaseTexture9 *);
typedef HRESULT(__stdcall *DrawUpFn)(IDirect3DDevice9 *, D3DPRIMITIVETYPE, UINT, const void *, UINT);
typedef HRESULT(__stdcall *PresentFn)(IDirect3DDevice9 *, const RECT *, const RECT *, HWND, const RGNDATA *);
UpdateFn realUpdate;
DrawUpFn realDrawUp;
PresentFn realPresent;

// Counts the call and then passes it on unchanged, so the merge still takes place and its pixels
// can be checked beside the counts.
HRESULT __stdcall countUpdate(IDirect3DDevice9 *d, IDirect3DBaseTexture9 *s, IDirect3DBaseTexture9 *t)
{
    updates++;
    return realUpdate(d, s, t);
}

HRESULT __stdcall countDrawUp(IDirect3DDevice9 *d, D3DPRIMITIVETYPE p, UINT n, const void *v, UINT stride)
{
    draws++;
    return realDrawUp(d, p, n, v, stride);
}

HRESULT __stdcall recordPresent(IDirect3DDevice9 *d, const RECT *a, const RECT *b, HWND w, const RGNDATA *r)
{
    presents++;
    // Read before the call is passed on: at this point the back buffer holds the picture about to
    // be shown, while Direct3D 9 does not in general promise its contents after a present.
    presentedPixel = deviceBackBufferPixel(PX, PY);
    return realPresent(d, a, b, w, r);
}

// Needs an open device. Each replacement hands back the method it displaced, which the counting
// functions call. The counters are cleared last, so counting starts at this call. 0xDEADBEEF
// stands for "no present yet"; a pixel that was read cannot equal it, because its top byte is
// masked off.
void countMergeCalls()
{
    hookDeviceMethods();
    realUpdate = (UpdateFn)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::UpdateTexture), (void *)countUpdate);
    realDrawUp =
        (DrawUpFn)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::DrawPrimitiveUP), (void *)countDrawUp);
    realPresent = (PresentFn)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::Present), (void *)recordPresent);
    updates = draws = presents = 0;
    presentedPixel = 0xDEADBEEF;
}

class LfbMerge : public LfbTest {
protected:
    void TearDown() override
    {
        // The real methods go back before the fixture's own teardown, also when a failed ASSERT
        // has left a test early with the hooks in place.
        unhookDeviceMethods();
        LfbTest::TearDown();
    }
};

} // namespace

TEST_F(LfbMerge, EmptyUnlockUploadsAndDrawsNothingButRestoresTheState)
{
    open();
    countMergeCalls();
    GrLfbInfo_t info = writeLock(GR_BUFFER_BACKBUFFER);
    // The log starts after the lock, so it holds only the unlock and the Glide calls made inside
    // it.
    startCallLog();
    EXPECT_EQ(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER), FXTRUE);
    std::vector<std::string> lines = stopCallLog();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"grLfbUnlock()", "grFogMode()", "grAlphaTestFunction()",
                                               "grTexFilterMode()"}));
    // The same hooks with one pixel written: exactly one upload and one draw. This also proves
    // that the zeros above come from an idle merge and not from hooks that miss the calls.
    info = writeLock(GR_BUFFER_BACKBUFFER);
    writePixel(info, PX, PY, RED565, 2);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(presents, 0) << "a back-buffer unlock never presents";
}

// Each unlock of the front buffer presents once, whatever the lock type, even if nothing was
// written; back and aux unlocks never do. Where no present is expected, the shown colour is the
// 0xDEADBEEF that countMergeCalls leaves.
TEST_F(LfbMerge, FrontBufferUnlockPresentsAtOnce)
{
    static const struct {
        const char *name;
        GrLock_t lockType;
        GrBuffer_t buffer;
        FxU32 targetColor;   // the front target before the lock
        bool writes;
        int presents;
        FxU32 shown;
    } cases[] = {
        {"front write", GR_LFB_WRITE_ONLY, GR_BUFFER_FRONTBUFFER, GREY, true, 1, 0xFF0000},
        {"front read", GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, 0x0000FF, false, 1, 0x0000FF},
        {"front, other type", 2, GR_BUFFER_FRONTBUFFER, 0x00FF00, false, 1, 0x00FF00},
        {"back write", GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GREY, true, 0, 0xDEADBEEF},
        {"aux write", GR_LFB_WRITE_ONLY, GR_BUFFER_AUXBUFFER, GREY, true, 0, 0xDEADBEEF},
    };
    open();
    for (const auto &c : cases) {
        // The two targets get different colours in the cases that only read, so the colour
        // presented tells that the picture came from the front target and not from the grey back
        // one.
        fillTarget(frontIndex(), c.targetColor);
        fillTarget(backIndex(), GREY);
        // Hooked before the lock, so a present made by the lock itself would be counted too and
        // fail the case.
        countMergeCalls();
        GrLfbInfo_t info = newLockInfo();
        ASSERT_EQ(grLfbLock(c.lockType, c.buffer, GR_LFBWRITEMODE_565, 0, 0, &info), FXTRUE) << c.name;
        if (c.writes) {
            FxU16 *units = (FxU16 *)info.lfbPtr;
            for (int i = 0; i < 640 * 480; i++) units[i] = 0xF800;
        }
        EXPECT_EQ(grLfbUnlock(c.lockType, c.buffer), FXTRUE) << c.name;
        EXPECT_EQ(presents, c.presents) << c.name;
        EXPECT_EQ(presentedPixel, c.shown) << c.name;
        if (c.buffer != GR_BUFFER_FRONTBUFFER) {
            // Aux writes never reach the picture.
            FxU32 expected = c.buffer == GR_BUFFER_AUXBUFFER ? GREY : 0xFF0000;
            EXPECT_TRUE(everyPixelIs(backIndex(), expected)) << c.name;
        }
        unhookDeviceMethods();
    }
}

// A program may keep its pointer across swaps. The swap merges what was written, presents it and
// takes the lock again at the same address, while the back and render buffer indices stay as they
// were.
TEST_F(LfbMerge, SwapWithALockHeldMergesPresentsAndLocksAgain)
{
    open();
    fillTarget(backIndex(), GREY);
    int back = backIndex(), render = glideState.renderBufferIndex;
    GrLfbInfo_t info = writeLock(GR_BUFFER_BACKBUFFER);
    writePixel(info, PX, PY, RED565, 2);
    countMergeCalls();
    grBufferSwap(0);
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(presentedPixel, 0xFF0000u) << "merged before the present";
    EXPECT_EQ(backIndex(), back);
    EXPECT_EQ(glideState.renderBufferIndex, render);
    EXPECT_EQ(lfbLocked, 1);
    EXPECT_EQ(savedLfbInfo.lfbPtr, info.lfbPtr);
    // In a 565 lock a row is 640 units, so the pixel is unit 5 * 640 + 7 = 3207. It has to hold
    // the marker again, or the next merge would take the old red for a new write.
    EXPECT_EQ(((FxU16 *)info.lfbPtr)[PY * 640 + PX], LFB_UNWRITTEN_PIXEL) << "locked again: the page is refilled";
    // A second swap with nothing new written merges nothing more.
    grBufferSwap(0);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(lfbLocked, 1);
    unhookDeviceMethods();
    // The close finishes a held lock while the targets exist.
    writePixel(info, PX, PY, RED565, 2);
    startCallLog();
    grSstWinClose();
    std::vector<std::string> lines = stopCallLog();
    ASSERT_GE(lines.size(), 3u);
    // The unlock must follow directly on the first line logged, and grFogMode() is the first call
    // an unlock makes to restore the state.
    EXPECT_EQ(lines[1], "grLfbUnlock()");
    EXPECT_EQ(lines[2], "grFogMode()");
    EXPECT_EQ(lfbLocked, 0);
}

TEST_F(LfbMerge, ScaledOutputCoversWholeBlocks)
{
    setSettingString("Resolution", "3");   // 1280 x 960 for 640 x 480
    bool opened = openGlide(GR_RESOLUTION_640x480);
    // Cleared before the check, so a failed open does not leave the setting behind for later
    // tests.
    clearSettings();
    ASSERT_TRUE(opened);
    ASSERT_EQ(display.scaleX, 2.0f);
    fillTarget(backIndex(), GREY);
    GrLfbInfo_t info = writeLock(GR_BUFFER_BACKBUFFER);
    // The first and the last pixel of the lock. The last one ends at byte 479 * 1280 + 1280 =
    // 614400, exactly 150 pages, so a merge that drops the final page or row is caught.
    writePixel(info, 0, 0, RED565, 2);
    writePixel(info, 639, 479, RED565, 2);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    std::vector<FxU32> pixels = renderTargetPixels(backIndex());
    ASSERT_EQ(pixels.size(), 1280u * 960u);
    for (int y = 0; y < 960; y++)
        for (int x = 0; x < 1280; x++) {
            // At scale 2 each Glide pixel owns a block of 2x2 output pixels: (0, 0) covers 0 to 1
            // on both axes, and (639, 479) covers 1278 to 1279 by 958 to 959.
            bool red = (x < 2 && y < 2) || (x >= 1278 && y >= 958);
            ASSERT_EQ(pixels[y * 1280 + x], red ? 0xFF0000u : GREY) << "output pixel " << x << "," << y;
        }
}

TEST_F(LfbMerge, DeviceStateIsExactlyAsBefore)
{
    open();
    // States a program may have set, away from the defaults.
    grAlphaTestReferenceValue(0x40);
    grAlphaTestFunction(GR_CMP_GEQUAL);
    grDepthBufferMode(GR_DEPTHBUFFER_ZBUFFER);
    grDepthBufferFunction(GR_CMP_LEQUAL);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
    grFogMode(GR_FOG_WITH_TABLE);
    grCullMode(GR_CULL_NEGATIVE);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);
    // The pixel written below, (7, 5), lies outside this window, so it can only appear if the
    // merge sets the clip aside; the viewport captured afterwards shows that it was put back.
    grClipWindow(10, 20, 300, 200);
    IDirect3DDevice9 *device = display.d3dDevice;
    IDirect3DTexture9 *bound = NULL;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &bound, NULL), D3D_OK);
    // A texture of the test's own on two stages, so that a merge which binds its texture and then
    // leaves it, or clears the stage, changes a captured pointer.
    device->SetTexture(0, bound);
    device->SetTexture(1, bound);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);

    // Turns the device state into one line of text per value, so a mismatch names the state. The
    // number ranges may include some that the device refuses; those are skipped, and the two
    // captures are therefore compared in length as well as line by line.
    auto capture = [device]() {
        std::vector<std::string> states;
        char line[96];
        for (DWORD s = 0; s < 256; s++) {
            DWORD v = 0xDEADBEEF;
            if (SUCCEEDED(device->GetRenderState((D3DRENDERSTATETYPE)s, &v))) {
                snprintf(line, sizeof(line), "render state %lu = 0x%lX", s, v);
                states.push_back(line);
            }
        }
        for (DWORD stage = 0; stage < 8; stage++)
            for (DWORD s = 1; s <= 32; s++) {
                DWORD v = 0xDEADBEEF;
                if (SUCCEEDED(device->GetTextureStageState(stage, (D3DTEXTURESTAGESTATETYPE)s, &v))) {
                    snprintf(line, sizeof(line), "stage %lu state %lu = 0x%lX", stage, s, v);
                    states.push_back(line);
                }
            }
        for (DWORD sampler = 0; sampler < 8; sampler++)
            for (DWORD s = 1; s <= 13; s++) {
                DWORD v = 0xDEADBEEF;
                if (SUCCEEDED(device->GetSamplerState(sampler, (D3DSAMPLERSTATETYPE)s, &v))) {
                    snprintf(line, sizeof(line), "sampler %lu state %lu = 0x%lX", sampler, s, v);
                    states.push_back(line);
                }
            }
        DWORD fvf = 0;
        device->GetFVF(&fvf);
        snprintf(line, sizeof(line), "fvf 0x%lX", fvf);
        states.push_back(line);
        for (DWORD stage = 0; stage < 8; stage++) {
            IDirect3DBaseTexture9 *t = NULL;
            device->GetTexture(stage, &t);
            snprintf(line, sizeof(line), "texture %lu = %p", stage, (void *)t);
            states.push_back(line);
            // GetTexture adds a reference, which has to be given back or each capture would keep
            // the texture alive.
            if (t) t->Release();
        }
        D3DVIEWPORT9 v;
        device->GetViewport(&v);
        snprintf(line, sizeof(line), "viewport %lu %lu %lu %lu", v.X, v.Y, v.Width, v.Height);
        states.push_back(line);
        return states;
    };
    std::vector<std::string> before = capture();
    // Guards against an empty proof: if the device refused to report its states, two short lists
    // would match and show nothing.
    ASSERT_GT(before.size(), 300u);
    fillTarget(backIndex(), GREY);
    GrLfbInfo_t info = writeLock(GR_BUFFER_BACKBUFFER);
    writePixel(info, PX, PY, RED565, 2);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    // Captured before the pixel is read back, so that the readback cannot disturb or mend the
    // state being compared.
    std::vector<std::string> after = capture();
    ASSERT_EQ(renderTargetPixel(backIndex(), PX, PY), 0xFF0000u) << "merged whatever the depth, blend and clip";
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); i++) EXPECT_EQ(after[i], before[i]);
    // A bound texture is held by the device as well, so it is unbound before the test gives up its
    // own reference.
    device->SetTexture(0, NULL);
    device->SetTexture(1, NULL);
    bound->Release();
}

namespace {

// GetWriteWatch reports success as 0, so any other result is a failure. The output arguments are
// left untouched.
UINT __stdcall failingWriteWatch(DWORD, PVOID, SIZE_T, PVOID *, ULONG_PTR *, ULONG *)
{
    return 1;
}

// Reports every page of the buffer and a page before and after it.
UINT __stdcall strayWriteWatch(DWORD, PVOID base, SIZE_T size, PVOID *addresses, ULONG_PTR *count, ULONG *pageSize)
{
    ULONG_PTR n = 0;
    addresses[n++] = (FxU8 *)base - 4096;
    // Stops one entry short of the caller's capacity to keep room for the stray page that follows:
    // with space for 10 addresses the loop fills up to index 8 and the last one takes index 9.
    for (SIZE_T at = 0; at < size && n + 1 < *count; at += 4096) addresses[n++] = (FxU8 *)base + at;
    addresses[n++] = (FxU8 *)base + size + 8192;
    *count = n;
    *pageSize = 4096;
    return 0;
}

} // namespace

// Nothing between putting in a replacement and taking it out may leave the test early, which is
// why those stretches use EXPECT and not ASSERT: the real entry and the real staging texture must
// come back for later tests.
TEST_F(LfbMerge, FailedQueryOrStagingLockMergesNothing)
{
    open();
    fillTarget(backIndex(), GREY);
    GetWriteWatchFunction real = getWriteWatchEntry;
    GrLfbInfo_t info = newLockInfo();
    getWriteWatchEntry = failingWriteWatch;
    EXPECT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, 0, 0, 0, &info), FXFALSE);
    EXPECT_EQ(lfbLocked, 0);
    getWriteWatchEntry = real;
    info = writeLock(GR_BUFFER_BACKBUFFER);
    writePixel(info, PX, PY, RED565, 2);
    getWriteWatchEntry = failingWriteWatch;
    // A failed query makes the unlock return FXFALSE and merge nothing, but the lock still ends.
    EXPECT_EQ(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER), FXFALSE);
    getWriteWatchEntry = real;
    EXPECT_EQ(lfbLocked, 0);
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), GREY);

    // Pages outside the buffer are dropped; every page inside is merged.
    getWriteWatchEntry = strayWriteWatch;
    // No new lock is taken. The red pixel is still in the buffer because the failed unlock never
    // merged it, and this unlock succeeds although lfbLocked is already 0. With all pages
    // reported, only units that differ from the marker are drawn, so the neighbour stays grey.
    EXPECT_EQ(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER), FXTRUE);
    getWriteWatchEntry = real;
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), 0xFF0000u);
    EXPECT_EQ(renderTargetPixel(backIndex(), PX + 1, PY), GREY);

    // A staging texture the CPU cannot lock.
    fillTarget(backIndex(), GREY);
    IDirect3DTexture9 *unlockable = NULL;
    // A texture in the default pool without dynamic usage cannot be locked by the CPU; LockRect
    // answers with an invalid call, the error named in both messages below.
    ASSERT_EQ(display.d3dDevice->CreateTexture(640, 480, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &unlockable, NULL),
              D3D_OK);
    IDirect3DTexture9 *staging = overlayStagingTexture;
    overlayStagingTexture = unlockable;
    info = writeLock(GR_BUFFER_BACKBUFFER);
    writePixel(info, PX, PY, RED565, 2);
    EXPECT_EQ(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER), FXFALSE);
    EXPECT_EQ(lfbLocked, 0);
    FxU16 pixel = 0x001F;
    EXPECT_EQ(grLfbWriteRegion(GR_BUFFER_BACKBUFFER, PX, PY + 2, GR_LFB_SRC_FMT_565, 1, 1, 2, &pixel), FXFALSE);
    overlayStagingTexture = staging;
    unlockable->Release();
    // The list is compared whole, so it also shows that the failed page queries above raised no
    // message.
    EXPECT_EQ(shownMessages(),
              (std::vector<std::string>{"lfbunlock lockbuf INVALIDCALL", "lfbwriteregion lockbuf INVALIDCALL"}));
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), GREY);
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY + 2), GREY);
}

TEST_F(LfbMerge, EarlierMergesNeverReappear)
{
    open();
    fillTarget(backIndex(), GREY);
    GrLfbInfo_t info = writeLock(GR_BUFFER_BACKBUFFER);
    writePixel(info, PX, PY, RED565, 2);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    fillTarget(backIndex(), GREY);
    info = writeLock(GR_BUFFER_BACKBUFFER);
    const FxU8 blue[2] = {0x1F, 0x00};
    // Row 300 begins at byte 384000, in page 93, far from page 1 with the first pixel. The second
    // merge thus covers another part of the screen, and the red of the first must not come along.
    writePixel(info, PX, 300, blue, 2);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, 300), 0x0000FFu);
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), GREY);
    // A region write in the row of the first merge.
    fillTarget(backIndex(), GREY);
    FxU16 green = 0x07E0;
    // The harder case: this band includes row 5 itself, so any red texel left at x = 7 by the
    // first merge would be drawn again beside the green one.
    grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 100, PY, GR_LFB_SRC_FMT_565, 1, 1, 2, &green);
    EXPECT_EQ(renderTargetPixel(backIndex(), 100, PY), 0x00FF00u);
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), GREY);
    fillTarget(backIndex(), GREY);
    writeLock(GR_BUFFER_BACKBUFFER);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    EXPECT_TRUE(everyPixelIs(backIndex(), GREY));
}

// Follows lfbWatchUnreset through both changes: a write to the whole screen sets it, and a later
// unlock that finds a single page written clears it.
TEST_F(LfbMerge, WholeScreenWritersAreNotWatchedUntilTheyWriteLess)
{
    open();
    fillTarget(backIndex(), GREY);
    GrLfbInfo_t info = writeLock(GR_BUFFER_BACKBUFFER);
    FxU16 *units = (FxU16 *)info.lfbPtr;
    for (int i = 0; i < 640 * 480; i++) units[i] = 0xF800;
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    EXPECT_TRUE(everyPixelIs(backIndex(), 0xFF0000));
    EXPECT_TRUE(lfbWatchUnreset[backIndex()]);
    // Unwatched, the lock fills the whole buffer again and the unlock finds
    // the one pixel written.
    fillTarget(backIndex(), GREY);
    info = writeLock(GR_BUFFER_BACKBUFFER);
    // Reads through the pointer of the first lock and goes past the 565 picture: that takes 640 *
    // 480 units, but the buffer has room for four bytes a pixel, twice as many, and all of it must
    // hold the marker.
    for (int i = 0; i < 640 * 480 * 2; i++) ASSERT_EQ(units[i], LFB_UNWRITTEN_PIXEL) << "unit " << i;
    const FxU8 blue[2] = {0x1F, 0x00};
    writePixel(info, PX, PY, blue, 2);
    countMergeCalls();
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), 0x0000FFu);
    EXPECT_EQ(renderTargetPixel(backIndex(), PX + 1, PY), GREY);
    EXPECT_FALSE(lfbWatchUnreset[backIndex()]) << "one page written: watched again";
    // Watched again: an unlock with nothing written uploads and draws nothing.
    writeLock(GR_BUFFER_BACKBUFFER);
    // The hooks are still in place, so clearing the two counters after the lock is enough to count
    // the unlock alone.
    updates = draws = 0;
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(draws, 0);
    // The target was not filled again, so the blue pixel of the merge before must still be there.
    EXPECT_EQ(renderTargetPixel(backIndex(), PX, PY), 0x0000FFu);
}

// A snapshot restored by grGlideSetState may name the other buffer as the
// one drawn to; binding it waits for the next call that binds. A merge binds
// it even when it draws nothing, and keeps the clip window.
TEST_F(LfbMerge, AMergeOfNothingStillBindsTheTargetTheStateNames)
{
    open();
    GrState snapshot;
    grGlideGetState(&snapshot);
    static const struct {
        const char *name;
        void (*merge)();
    } cases[] = {
        {"unlock with nothing written",
         [] {
             writeLock(GR_BUFFER_BACKBUFFER);
             grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
         }},
        {"region write below the screen",
         [] {
             FxU16 pixel = 0xF800;
             grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 0, 480, GR_LFB_SRC_FMT_565, 1, 1, 2, &pixel);
         }},
    };
    for (const auto &c : cases) {
        // Binds the front target, after which the snapshot makes the state name the back one while
        // the device keeps the front bound. The merge under test has to settle that difference.
        grRenderBuffer(GR_BUFFER_FRONTBUFFER);
        grGlideSetState(&snapshot);
        grClipWindow(10, 20, 300, 200);
        D3DVIEWPORT9 clip;
        // Direct3D 9 resets the viewport to the whole surface whenever a render target is set, so
        // a merge that binds the target must set the clip window again afterwards; this copy is
        // what it is compared with.
        display.d3dDevice->GetViewport(&clip);
        countMergeCalls();
        c.merge();
        EXPECT_EQ(updates, 0) << c.name;
        EXPECT_EQ(draws, 0) << c.name;
        unhookDeviceMethods();
        IDirect3DSurface9 *bound = NULL;
        ASSERT_EQ(display.d3dDevice->GetRenderTarget(0, &bound), D3D_OK);
        // Only the pointer's value is compared after this, so the reference added by
        // GetRenderTarget can be dropped first, and a failed comparison leaks nothing.
        bound->Release();
        EXPECT_EQ(bound, display.renderTargets[glideState.renderBufferIndex & 1]) << c.name;
        D3DVIEWPORT9 viewport;
        display.d3dDevice->GetViewport(&viewport);
        EXPECT_EQ(memcmp(&viewport, &clip, sizeof(clip)), 0) << c.name << ": the clip window is kept";
    }
}
