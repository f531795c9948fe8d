// Buffer clear, swap and render-buffer choice on the real device: which
// target a clear reaches, in which colour, with which depth, after which
// swaps; the pacing of one real swap pair. Pixels are read back exactly from
// the lockable X8R8G8B8 render targets; the depth buffer, which cannot be
// read, is probed by drawing a quad at a known depth with the depth test on.
#include "device_test.h"
#include "display.h"
#include <mmsystem.h>
#include <string.h>
#include <utility>
#include "glide_state.h"
#include "lfb_state.h"
#include "call_log.h"

namespace {

// Settings are cleared before the test body opens anything. The close sits in TearDown so that it
// also runs when an ASSERT leaves a test early. Tests that close for themselves, or never open,
// still reach it, so grSstWinClose must accept having nothing open.
struct BufferTest : ::testing::Test {
    void SetUp() override { clearSettings(); }
    void TearDown() override { grSstWinClose(); }
};

// GetRenderTarget adds a reference, which is given back at once. The pointer returned is therefore
// borrowed and good for comparing, not for keeping. A failed read gives NULL.
IDirect3DSurface9 *boundTarget()
{
    IDirect3DSurface9 *bound = NULL;
    if (display.d3dDevice->GetRenderTarget(0, &bound) == D3D_OK) bound->Release();
    return bound;
}

// Compares surface pointers instead of trusting glideState, so a test can tell what the state
// claims from what the device has bound. A surface that is neither target, or a failed read, gives
// -1, which no test expects.
int boundIndex()
{
    IDirect3DSurface9 *bound = boundTarget();
    return bound == display.renderTargets[0] ? 0 : bound == display.renderTargets[1] ? 1 : -1;
}

// Draws a white quad over 100..200 at depth z with the test "less": it shows
// only where the cleared depth is above z.
bool quadPassesDepthTest(float z)
{
    IDirect3DDevice9 *d = display.d3dDevice;
    // The member order must match the vertex format set below: position with rhw, then the diffuse
    // colour. XYZRHW vertices are already in screen space, so z reaches the depth test as given,
    // without a projection.
    struct { float x, y, z, rhw; D3DCOLOR color; } quad[4] = {
        {100, 100, z, 1, 0xFFFFFFFF}, {200, 100, z, 1, 0xFFFFFFFF}, {100, 200, z, 1, 0xFFFFFFFF}, {200, 200, z, 1, 0xFFFFFFFF},
    };
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    // With depth writes off the probe leaves the cleared depth as it found it.
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetTexture(0, NULL);
    // Stage 0 passes the diffuse colour through and stage 1 ends the chain, so the quad comes out
    // pure white whatever combine state the library had set.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
    // The pixel lies in the middle of the quad. The answer means something only if the target was
    // not already white there, so callers clear to another colour first. The test is strict: a
    // quad at exactly the cleared depth fails.
    return drawnPixel(150, 150) == 0xFFFFFF;
}

// The whole target drawn to, whatever viewport the clip window left.
void clearWholeTarget()
{
    // Clear without rectangles is still limited to the viewport, so the viewport is widened for
    // the call and then put back. Without the restore the clip window under test would be lost.
    D3DVIEWPORT9 kept;
    display.d3dDevice->GetViewport(&kept);
    D3DVIEWPORT9 all = {0, 0, display.outputWidth, display.outputHeight, 0.0f, 1.0f};
    display.d3dDevice->SetViewport(&all);
    display.d3dDevice->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0);
    display.d3dDevice->SetViewport(&kept);
}

// Two white triangles over the whole Glide screen.
void drawWholeScreen()
{
    // Both triangles run clockwise on a screen with y downwards and share the edge from b to c, so
    // culling treats them alike and no gap is left between them.
    GrVertex a = vertexAt(0, 0), b = vertexAt(640, 0), c = vertexAt(0, 480), d = vertexAt(640, 480);
    grDrawTriangle(&a, &b, &c);
    grDrawTriangle(&b, &d, &c);
}

void writeOnePixelThroughALock()
{
    GrLfbInfo_t info;
    memset(&info, 0, sizeof(info));
    // Glide expects the caller to fill in the size before the lock, so it is set after the memset
    // that zeroes the rest.
    info.size = sizeof(info);
    if (grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, GR_ORIGIN_UPPER_LEFT, FXFALSE, &info) !=
        FXTRUE)
        return;
    *(FxU16 *)info.lfbPtr = 0x001F;
    // The unlock is the event of interest; the blue pixel at the corner is wiped by
    // clearWholeTarget before anything is read.
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
}

} // namespace

TEST_F(BufferTest, ClearColourFollowsTheOpenColourFormat)
{
    // Four different bytes make any mix-up of channels visible. 0x11223344 as ABGR has blue 22,
    // green 33 and red 44, hence 0x443322; as RGBA the last byte is alpha, hence 0x112233. The
    // unknown format 7 is expected to read as RGBA.
    static const struct { GrColorFormat_t format; GrColor_t color; FxU32 expected; } rows[] = {
        {GR_COLORFORMAT_ARGB, 0x00FF0000, 0xFF0000},
        {GR_COLORFORMAT_ARGB, 0x11223344, 0x223344},
        {GR_COLORFORMAT_ABGR, 0x11223344, 0x443322},
        {GR_COLORFORMAT_RGBA, 0x00FF0000, 0x00FF00},
        {GR_COLORFORMAT_RGBA, 0x11223344, 0x112233},
        {GR_COLORFORMAT_BGRA, 0x11223344, 0x332211},
        {7, 0x11223344, 0x112233},
    };
    for (const auto &r : rows) {
        // The colour format is an argument of the open, so each row needs its own open and close.
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_UPPER_LEFT, r.format));
        grBufferClear(r.color, 0x80, 0xFFFF);
        EXPECT_EQ(drawnPixel(100, 100), r.expected) << std::hex << "format " << r.format << " colour 0x" << r.color;
        EXPECT_EQ(drawnPixel(0, 0), r.expected) << "the whole target";
        EXPECT_EQ(drawnPixel(639, 479), r.expected) << "the whole target";
        EXPECT_EQ(renderTargetPixel(1, 100, 100), 0u) << "the other target was cleared too";
        grSstWinClose();
    }
}

TEST_F(BufferTest, ColourMaskOffClearsOnlyTheDepth)
{
    // Each row first paints 0x123456 with depth mode 0, which leaves depth 0.0. A quad at 0.5 that
    // passes afterwards thus proves that the second clear wrote depth 1.0 while the colour was
    // masked.
    static const struct { FxBool mask; FxI32 mode; float z; bool passes; } rows[] = {
        {0, 1, 0.5f, true},     // depth cleared to 1.0
        {0, 0, 0.25f, false},   // depth cleared to 0.0
        {2, 1, 0.5f, true},     // only exactly 1 lets the colour through
        {2, 0, 0.25f, false},
    };
    ASSERT_TRUE(openGlide());
    for (const auto &r : rows) {
        glideState.colorMaskRgb = 1;
        glideState.depthBufferMode = 0;
        grBufferClear(0x123456, 0, 0);
        glideState.colorMaskRgb = r.mask;
        glideState.depthBufferMode = r.mode;
        grBufferClear(0xFF0000, 0, 0xFFFF);
        // The colour is read at 300,300, outside the quad at 100..200, so the probe cannot disturb
        // it.
        EXPECT_EQ(drawnPixel(300, 300), 0x123456u) << "colour mask " << r.mask << ": the colour was cleared";
        EXPECT_EQ(quadPassesDepthTest(r.z), r.passes) << "colour mask " << r.mask << " depth mode " << r.mode;
    }
}

TEST_F(BufferTest, ClearDepthIsTheArgumentScaledOnlyWithDepthBuffering)
{
    // The depth is the argument divided by 65535: 0x8000 gives 32768 / 65535 = 0.5000076 and
    // 0x4000 gives 0.2500038. Quads about 0.0001 to either side bracket the value. The row at z
    // 0.0 fails because 0.0 is not less than 0.0.
    static const struct { FxI32 mode; FxU16 depth; float z; bool passes; } rows[] = {
        {1, 0xFFFF, 0.999f, true},     // 1.0
        {1, 0x8000, 0.4999f, true},    // 0.5000076
        {1, 0x8000, 0.5001f, false},
        {1, 0x4000, 0.2499f, true},
        {1, 0x4000, 0.2501f, false},
        {2, 0x8000, 0.4999f, true},
        {4, 0xFFFF, 0.999f, true},
        {1, 0x0000, 0.0f, false},
        {0, 0xFFFF, 0.0001f, false},   // 0.0 whatever the argument
        {0, 0x8000, 0.0001f, false},
    };
    ASSERT_TRUE(openGlide());
    for (const auto &r : rows) {
        glideState.depthBufferMode = r.mode;
        grBufferClear(0, 0, r.depth);
        EXPECT_EQ(quadPassesDepthTest(r.z), r.passes)
            << "mode " << r.mode << " depth 0x" << std::hex << r.depth << " quad at " << r.z;
    }
}

TEST_F(BufferTest, SwapPresentsTheBackBufferAndExchangesTheTargets)
{
    ASSERT_TRUE(openGlide());
    // Blue goes to target 0 and, after the swap, green to target 1. Reading both shows that the
    // second clear left the presented picture alone.
    grBufferClear(0x0000FF, 0, 0);
    grBufferSwap(1);
    EXPECT_EQ(glideState.backBufferIndex, 1);
    EXPECT_EQ(glideState.renderBufferIndex, 1);
    EXPECT_EQ(boundIndex(), 1);
    grBufferClear(0x00FF00, 0, 0);
    EXPECT_EQ(renderTargetPixel(1, 5, 5), 0x00FF00u) << "drawing goes to the new back buffer";
    EXPECT_EQ(renderTargetPixel(0, 5, 5), 0x0000FFu) << "the presented front buffer changed";
    IDirect3DSurface9 *backBuffer = NULL;
    ASSERT_EQ(display.d3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 640u);
    EXPECT_EQ(desc.Height, 480u);
    // GetBackBuffer added a reference; keeping it would hold on to the device's surface past the
    // close.
    backBuffer->Release();
}

TEST_F(BufferTest, RenderBufferAndSwapsChooseTheTargetDrawnTo)
{
    ASSERT_TRUE(openGlide());
    // The steps build on each other, so their order matters. Buffer -2 means no grRenderBuffer
    // call. The front buffer is the target that is not the back one, and a swap flips both
    // indices: with back 0 and drawn 1 it gives back 1 and drawn 0.
    static const struct { const char *step; FxI32 buffer; bool swap; FxI32 back, drawn; } steps[] = {
        {"open", -2, false, 0, 0},
        {"front buffer", GR_BUFFER_FRONTBUFFER, false, 0, 1},
        {"swap: the new front buffer", -2, true, 1, 0},
        {"back buffer", GR_BUFFER_BACKBUFFER, false, 1, 1},
        {"swap: the new back buffer", -2, true, 0, 0},
        {"aux buffer changes nothing", GR_BUFFER_AUXBUFFER, false, 0, 0},
        {"buffer 5 changes nothing", 5, false, 0, 0},
        {"front buffer again", GR_BUFFER_FRONTBUFFER, false, 0, 1},
        {"-1 binds the current target again", -1, false, 0, 1},
    };
    // A new colour for every step keeps an earlier clear from passing for the current one. Nine
    // additions end at 0x6A737C, so no channel carries into the next.
    FxU32 color = 0x101010;
    for (const auto &s : steps) {
        if (s.buffer != -2) grRenderBuffer(s.buffer);
        if (s.swap) grBufferSwap(0);
        EXPECT_EQ(glideState.backBufferIndex, s.back) << s.step;
        EXPECT_EQ(glideState.renderBufferIndex, s.drawn) << s.step;
        EXPECT_EQ(boundIndex(), s.drawn) << s.step;
        color += 0x0A0B0C;
        grBufferClear(color, 0, 0);
        EXPECT_EQ(renderTargetPixel(s.drawn, 320, 240), color) << s.step << ": the clear missed the drawn target";
    }
}

TEST_F(BufferTest, RenderBufferMinusOneRebindsAfterTheTargetWasChanged)
{
    ASSERT_TRUE(openGlide());
    // The target is changed behind the library's back, so glideState still says 0. Passing -1 must
    // bind from that index even though the index itself does not change.
    display.d3dDevice->SetRenderTarget(0, display.renderTargets[1]);
    grRenderBuffer(-1);
    EXPECT_EQ(boundIndex(), 0);
    EXPECT_EQ(glideState.renderBufferIndex, 0);
}

TEST_F(BufferTest, RestoredIndicesOutOfRangeStillNameATarget)
{
    ASSERT_TRUE(openGlide());
    // A snapshot may carry any index; only its low bit picks a target.
    glideState.backBufferIndex = 7;
    // The swap flips the low bit and keeps the rest: 7 becomes 6, and -3, which ends in binary 01,
    // becomes -4, ending in 00. Both then pick target 0, while the 5 set later picks target 1.
    glideState.renderBufferIndex = -3;
    grBufferSwap(0);
    EXPECT_EQ(glideState.backBufferIndex, 6);
    EXPECT_EQ(glideState.renderBufferIndex, -4);
    EXPECT_EQ(boundIndex(), 0);
    glideState.renderBufferIndex = 5;
    grRenderBuffer(-1);
    EXPECT_EQ(boundIndex(), 1);
}

TEST_F(BufferTest, WithoutADeviceOnlyLogsAndRenderBufferStoresItsIndex)
{
    prepareLogFolder();
    callLogEnabled = 1;
    // glideState is global, so both indices are set here instead of relying on what ran before.
    // Front buffer with back index 0 must then store 1, and an unchanged back index shows that the
    // swap did not flip it.
    glideState.backBufferIndex = 0;
    glideState.renderBufferIndex = 0;
    grBufferClear(0xFFFFFF, 0xFF, 0xFFFF);
    grBufferSwap(1);
    grRenderBuffer(GR_BUFFER_FRONTBUFFER);
    callLogEnabled = 0;
    EXPECT_EQ(glideState.renderBufferIndex, 1);
    EXPECT_EQ(glideState.backBufferIndex, 0);
    EXPECT_EQ(readLogLines(), std::vector<std::string>({"grBufferClear()", "grBufferSwap()", "grRenderBuffer()"}));
    EXPECT_EQ(display.lastSwapTime, 0u) << "no pacing without a device";
}

TEST_F(BufferTest, SwapIntervalOneWaitsAtLeastTheFramePeriod)
{
    ASSERT_TRUE(openGlide());
    ASSERT_EQ(display.firstOpenDone, 1);
    // This swap supplies the starting time for the measurement. A frame at 60 Hz lasts 16.7 ms,
    // rounded up to 17. Only lower limits are checked, since a busy machine may take longer, and
    // unsigned subtraction stays right when the timer wraps.
    grBufferSwap(1);
    FxU32 first = display.lastSwapTime;
    grBufferSwap(1);
    FxU32 second = display.lastSwapTime;
    EXPECT_GE(second - first, 17u) << "60 Hz, interval 1: 17 ms between swaps";
    grBufferSwap(2);
    EXPECT_GE(display.lastSwapTime - second, 34u) << "interval 2: 34 ms";
}

TEST_F(BufferTest, IntervalsThatWrapBelowZeroDoNotWait)
{
    // The hostile caller's seed 4 hung here: INT_MIN's period wrapped into a
    // wait of 24 days.
    ASSERT_TRUE(openGlide());
    ASSERT_EQ(display.firstOpenDone, 1);
    for (FxI32 interval : {INT32_MIN, INT32_MIN + 1, -1}) {
        // Interval 0 sets a fresh swap time to measure from. The limit of 1000 ms is generous for
        // a slow swap yet far below the 2^31 ms that make up the 24 days.
        grBufferSwap(0);
        FxU32 before = display.lastSwapTime;
        grBufferSwap(interval);
        EXPECT_LT(display.lastSwapTime - before, 1000u) << "interval " << interval << " waited";
    }
}

TEST_F(BufferTest, NoPacingUntilTheFirstOpenIsDone)
{
    ASSERT_TRUE(openGlide());
    // As during the first open and the splash it plays.
    display.firstOpenDone = 0;
    grBufferSwap(1);
    FxU32 before = display.lastSwapTime;
    // 1000 intervals of 17 ms would be 17000 ms, so staying under 16000 shows that the pacing was
    // skipped.
    grBufferSwap(1000);
    EXPECT_LT(display.lastSwapTime - before, 16000u) << "interval 1000 would wait 17 s";
    // display outlives the test, so the flag is put back for whatever runs next.
    display.firstOpenDone = 1;
}

TEST_F(BufferTest, RetraceIsTrueOnlyMoreThan25msAfterTheLastTrueAnswer)
{
    ASSERT_TRUE(openGlide());
    // A call is judged only when the timer did not step during it, so its
    // "now" is known exactly.
    static const struct { FxU32 since; FxBool expected; } rows[] = {
        {26, FXTRUE}, {25, FXFALSE}, {10, FXFALSE}, {0, FXFALSE},
    };
    for (const auto &r : rows) {
        bool judged = false;
        for (int attempt = 0; attempt < 100 && !judged; attempt++) {
            FxU32 now = timeGetTime();
            // The last true answer is placed exactly r.since ms before now. The limit is strict:
            // 26 ms answers true, 25 ms does not.
            display.lastRetraceTime = now - r.since;
            FxBool got = grSstVRetraceOn();
            if (timeGetTime() != now) continue;
            judged = true;
            EXPECT_EQ(got, r.expected) << r.since << " ms after the last true answer";
            // A true answer stores now as the new reference, while a false one must leave the old
            // time; otherwise frequent polling would keep pushing the next true answer away.
            EXPECT_EQ(display.lastRetraceTime, r.expected ? now : now - r.since) << r.since << " ms after";
        }
        // Keeps a row from passing without having been checked when all 100 attempts were skipped.
        EXPECT_TRUE(judged) << "the timer stepped during every call";
    }
    // The sum wraps in 32 bits, so a time near the end of the range is long past.
    display.lastRetraceTime = 0xFFFFFFF0u;
    // 0xFFFFFFF0 plus 25 wraps to 9, which the current time has long passed.
    EXPECT_EQ(grSstVRetraceOn(), FXTRUE);
}

TEST_F(BufferTest, SwapKeepsTheCursorHidden)
{
    ASSERT_TRUE(openGlide());
    // Shown by someone else meanwhile: the swap hides it again at once.
    while (ShowCursor(TRUE) < 0) {
    }
    // ShowCursor works on a counter, and the cursor shows while it is 0 or more. The loop above
    // stops at 0, and one hide takes it to -1, so the next ShowCursor(TRUE) returns 0. A double
    // hide would make that -1.
    grBufferSwap(0);
    EXPECT_EQ(ShowCursor(TRUE), 0) << "the swap hides a shown cursor twice";
    ShowCursor(FALSE);
}

// A clip window set once keeps limiting clears and drawing whatever binds a
// render target afterwards. Points are output pixels just inside and just
// outside the window's viewport.
TEST_F(BufferTest, ClipWindowHoldsAcrossSwapsRenderBuffersAndMerges)
{
    typedef std::vector<std::pair<int, int>> Points;
    // The maximum edges are exclusive. From the lower left, y 100 to 150 on 480 lines becomes 480
    // - 150 = 330 up to 379. At scale 1.6, x 10 to 110 becomes 16 to 175. The scaled rows start at
    // 415, one above the exact 260 * 1.6 = 416, so these points also depend on how the viewport
    // calculation rounds.
    static const struct {
        const char *name;
        const char *resolution;
        GrOriginLocation_t origin;
        FxU32 minx, miny, maxx, maxy;
        Points inside, outside;
    } windows[] = {
        {"upper left", "0", GR_ORIGIN_UPPER_LEFT, 100, 100, 300, 300,
         {{100, 100}, {299, 299}}, {{50, 50}, {99, 200}, {300, 200}, {200, 99}, {200, 300}}},
        {"lower left", "0", GR_ORIGIN_LOWER_LEFT, 100, 100, 300, 150,
         {{100, 330}, {299, 379}}, {{50, 50}, {200, 329}, {200, 380}, {99, 355}, {300, 355}}},
        {"scaled 1.6 lower left", "1", GR_ORIGIN_LOWER_LEFT, 10, 20, 110, 220,
         {{16, 415}, {175, 734}}, {{16, 414}, {175, 735}, {15, 500}, {176, 500}}},
    };
    // The events run in this order on one open device, each starting from the target the previous
    // one left. The clip window is not set again between them, apart from the snapshot event.
    static const struct {
        const char *name;
        void (*run)();
    } events[] = {
        {"a swap", [] { grBufferSwap(0); }},
        {"grRenderBuffer(0)", [] { grRenderBuffer(GR_BUFFER_FRONTBUFFER); }},
        {"grRenderBuffer(1)", [] { grRenderBuffer(GR_BUFFER_BACKBUFFER); }},
        {"a second swap", [] { grBufferSwap(0); }},
        {"a restored snapshot and a swap", [] {
             // The wide window set between saving and restoring makes the restore matter: if it
             // did not bring back the narrow one, the following clear would reach the outside
             // points.
             GrState saved;
             grGlideGetState(&saved);
             grClipWindow(0, 0, 640, 480);
             grGlideSetState(&saved);
             grBufferSwap(0);
         }},
        {"an unlock", writeOnePixelThroughALock},
        {"a region write", [] {
             const FxU16 blue = 0x001F;
             grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 0, 0, GR_LFB_SRC_FMT_565, 1, 1, 2, &blue);
         }},
    };
    for (const auto &w : windows) {
        // The setting must be in place before the open, which decides the output size.
        setSettingString("Resolution", w.resolution);
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, w.origin)) << w.name;
        grClipWindow(w.minx, w.miny, w.maxx, w.maxy);
        for (const auto &e : events) {
            e.run();
            // What a clear or the triangles leave, inside the window and out.
            auto expectOnlyInside = [&](FxU32 colour, const char *what) {
                for (const auto &p : w.inside)
                    EXPECT_EQ(drawnPixel(p.first, p.second), colour)
                        << w.name << ", after " << e.name << ": " << what << " missed " << p.first << "," << p.second;
                for (const auto &p : w.outside)
                    EXPECT_EQ(drawnPixel(p.first, p.second), 0u)
                        << w.name << ", after " << e.name << ": " << what << " reached " << p.first << "," << p.second;
            };
            // Black is laid over the whole target first, so an outside point that is not 0 was
            // reached by the step being checked.
            clearWholeTarget();
            grBufferClear(0xFF0000, 0, 0);
            expectOnlyInside(0xFF0000, "the clear");
            // Wiped again, so that the red of the clear cannot be mistaken for something the
            // triangles drew outside the window.
            clearWholeTarget();
            drawWholeScreen();
            expectOnlyInside(0xFFFFFF, "the triangles");
        }
        grSstWinClose();
        clearSettings();
    }
}
