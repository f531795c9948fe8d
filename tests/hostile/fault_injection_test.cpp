// Every checked platform call of a step fails in turn, on Wine's real device:
// the open, drawing, downloads, state replay, the swap, the frame-buffer
// calls and the close (holding what a game holds then: textures, a read-back
// done, a write lock with pixels written). The step is first run with nothing
// failing to number its checked calls; then once per call with that one
// failing. Every run starts from the same state, a device just opened (and
// for the close, the holdings made again), since a texture or surface kept
// from an earlier run would skip its creation and shift the numbers. After
// each failing run:
// - the injection's records show that the call with that number, of the name
//   it had in the numbering, was reached and failed; a step that makes no
//   checked call fails the test;
// - an open that says FXTRUE has all its resources, and while a device is open
//   the library holds no texture or surface it does not know of;
// - the library works again: the close leaves no device object, surface,
//   texture or frame buffer behind, and the next open clears and reads back
//   exactly.
// Objects are counted by the injection's own records (fault_injection.h),
// independently of the library's.
#include "device_test.h"
#include "display.h"
#include "fault_injection.h"
#include "glide_state.h"
#include "hostile_calls.h"
#include "lfb_state.h"
#include "texture_state.h"

namespace {

typedef void (*Step)();

bool deviceComplete()
{
    return display.d3dDevice && display.renderTargets[0] && display.renderTargets[1] && lfbBuffers[0] &&
           lfbBuffers[1] && lfbBuffers[2] && readbackSurface && readbackTarget && overlaySprite &&
           overlayStagingTexture && overlayTexture;
}

bool nothingLeft()
{
    return !display.d3dDevice && !display.d3dObject && !display.renderTargets[0] && !display.renderTargets[1] &&
           !lfbBuffers[0] && !lfbBuffers[1] && !lfbBuffers[2] && !readbackSurface && !readbackTarget &&
           !overlaySprite && !overlayStagingTexture && !overlayTexture;
}

// The surfaces the library holds by its own records.
long surfacesHeld()
{
    return (display.renderTargets[0] != NULL) + (display.renderTargets[1] != NULL) + (readbackSurface != NULL) +
           (readbackTarget != NULL);
}

std::vector<FxU16> texels(size_t n)
{
    std::vector<FxU16> t(n);
    for (size_t i = 0; i < n; i++) t[i] = (FxU16)(i * 2654435761u >> 16);
    return t;
}

void download(FxU32 address, GrLOD_t lod, GrTextureFormat_t format)
{
    static std::vector<FxU16> data = texels(256 * 256);
    grTexDownloadMipMapLevel(GR_TMU0, address, lod, lod, GR_ASPECT_1x1, format, GR_MIPMAPLEVELMASK_BOTH, data.data());
}

void drawStep()
{
    GrVertex a = vertexAt(10, 10), b = vertexAt(200, 20), c = vertexAt(60, 180);
    grDrawTriangle(&a, &b, &c);
    download(0x10000, GR_LOD_32, GR_TEXFMT_RGB_565);
    GrTexInfo info = {GR_LOD_32, GR_LOD_32, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, NULL};
    callIfExported("grTexSource", {GR_TMU0, 0x10000, GR_MIPMAPLEVELMASK_BOTH, (uint32_t)(uintptr_t)&info});
    grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
    guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    grChromakeyMode(GR_CHROMAKEY_ENABLE);
    grDrawTriangle(&a, &b, &c);
    GrVertex fan[4] = {vertexAt(5, 5), vertexAt(90, 5), vertexAt(90, 90), vertexAt(5, 90)};
    grDrawPolygonVertexList(4, fan);
    grDrawPoint(&a);
    grDrawLine(&a, &b);
    grFogMode(GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_MULT2);
    grDrawTriangle(&a, &b, &c);
}

void downloadStep()
{
    download(0, GR_LOD_256, GR_TEXFMT_ARGB_1555);
    download(0x20000, GR_LOD_64, GR_TEXFMT_P_8);
    download(0x20000, GR_LOD_64, GR_TEXFMT_RGB_332);
    static std::vector<FxU16> data = texels(256 * 256);
    GrTexInfo info = {GR_LOD_8, GR_LOD_64, GR_ASPECT_2x1, GR_TEXFMT_ARGB_4444, data.data()};
    grTexDownloadMipMap(GR_TMU0, 0x40000, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexDownloadMipMapLevelPartial(GR_TMU0, 0x40000, GR_LOD_64, GR_LOD_64, GR_ASPECT_2x1, GR_TEXFMT_ARGB_4444,
                                    GR_MIPMAPLEVELMASK_BOTH, data.data(), 3, 17);
    GuTexPalette palette;
    for (int i = 0; i < 256; i++) palette.data[i] = i * 0x010101;
    callIfExported("grTexDownloadTable", {GR_TMU0, GR_TEXTABLE_PALETTE, (uint32_t)(uintptr_t)&palette});
    uint32_t id = callIfExported("guTexAllocateMemory", {0, 3, 64, 64, GR_TEXFMT_RGB_565, 0, GR_LOD_64, GR_LOD_64,
                                                         GR_ASPECT_1x1, 1, 1, 1, 1, 0, 0});
    if (exportedEntry("guTexDownloadMipMap"))
        callIfExported("guTexDownloadMipMap", {id, (uint32_t)(uintptr_t)data.data(), 0});
}

void stateStep()
{
    GrState state;
    grGlideGetState(&state);
    grDepthBufferMode(GR_DEPTHBUFFER_ZBUFFER_COMPARE_TO_BIAS);
    grClipWindow(10, 10, 100, 100);
    grGammaCorrectionValue(1.3f);
    grGlideSetState(&state);
    grRenderBuffer(GR_BUFFER_FRONTBUFFER);
    grRenderBuffer(GR_BUFFER_BACKBUFFER);
}

void swapStep()
{
    grBufferClear(0x336699, 0, 0);
    grBufferSwap(0);
    grRenderBuffer(GR_BUFFER_FRONTBUFFER);
    grBufferSwap(0);
    grRenderBuffer(GR_BUFFER_BACKBUFFER);
}

// The frame-buffer calls, through the exports as a game makes them.
void lfbStep()
{
    GrLfbInfo_t info = {};
    info.size = sizeof(info);
    if (callIfExported("grLfbLock", {GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, 0, 0,
                                     (uint32_t)(uintptr_t)&info}) == FXTRUE) {
        if (info.lfbPtr) {
            for (int y = 0; y < 40; y++) ((FxU16 *)((BYTE *)info.lfbPtr + y * info.strideInBytes))[y] = 0xF800;
        }
        callIfExported("grLfbUnlock", {GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER});
    }
    info.size = sizeof(info);
    if (callIfExported("grLfbLock", {GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, GR_LFBWRITEMODE_ANY, 0, 0,
                                     (uint32_t)(uintptr_t)&info}) == FXTRUE) {
        callIfExported("grLfbUnlock", {GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER});
    }
    std::vector<FxU16> region(64 * 64, 0x07E0);
    callIfExported("grLfbWriteRegion", {GR_BUFFER_BACKBUFFER, 8, 8, GR_LFB_SRC_FMT_565, 64, 64, 128,
                                        (uint32_t)(uintptr_t)region.data()});
    callIfExported("grLfbReadRegion", {GR_BUFFER_BACKBUFFER, 8, 8, 64, 64, 128, (uint32_t)(uintptr_t)region.data()});
    // A lock held into the swap and the close.
    info.size = sizeof(info);
    callIfExported("grLfbLock", {GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, 0, 0,
                                 (uint32_t)(uintptr_t)&info});
    grBufferSwap(0);
}

bool openSmall()
{
    return grSstWinOpen(0, GR_RESOLUTION_320x240, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB, GR_ORIGIN_UPPER_LEFT, 2, 1) ==
           FXTRUE;
}

struct FaultSweep : DeviceTest {
    void SetUp() override
    {
        clearSettings();
        installFaultInjection();
        resetInjection(INJECT_OFF);
    }
    void TearDown() override
    {
        resetInjection(INJECT_OFF);
        grSstWinClose();
        removeFaultInjection();
        DeviceTest::TearDown();
    }

    // The close of what came before leaves nothing, and the next open works
    // as new: the state every numbered run starts from.
    void expectWorksAgain()
    {
        resetInjection(INJECT_OFF);
        grSstWinClose();
        EXPECT_TRUE(nothingLeft()) << "the close left resources behind";
        EXPECT_EQ(injection.liveTextures, 0) << "device textures alive after the close";
        EXPECT_EQ(injection.liveSurfaces, 0) << "surfaces alive after the close";
        EXPECT_EQ(injection.liveDevices, 0) << "devices alive after the close";
        ASSERT_TRUE(openSmall()) << "the next open failed";
        grBufferClear(0x00C08040, 0, 0);
        EXPECT_EQ(renderTargetPixel(glideState.renderBufferIndex & 1, 5, 5), 0xC08040u) << "the next clear";
    }

    // The names of the calls the numbering run made, by number.
    std::vector<std::string> numberedCalls()
    {
        std::vector<std::string> names;
        for (long n = 0; n < injection.calls && n < INJECTION_NAMES_KEPT; n++) names.push_back(injection.names[n]);
        return names;
    }

    // The run just made failed call k, the call of that number in the numbering.
    void expectFailed(long k, const std::vector<std::string> &numbered)
    {
        ASSERT_EQ(injection.failedAt, k) << "call " << k << " (" << numbered[k - 1]
                                         << ") was not reached or did not fail; the run made " << injection.calls
                                         << " checked calls";
        EXPECT_EQ(injection.failedName, numbered[k - 1]) << "call " << k << " is another call than in the numbering";
    }

    // Runs the step once with nothing failing to number its checked calls,
    // then once per call with that one failing. `prepare` runs before the
    // step each time, with nothing failing, and is not numbered.
    void sweep(Step step, Step prepare = nullptr)
    {
        expectWorksAgain();
        if (HasFatalFailure()) return;
        if (prepare) prepare();
        if (HasFatalFailure()) return;
        resetInjection(INJECT_OFF);
        step();
        const long calls = injection.calls;
        ASSERT_GT(calls, 0) << "the step makes no checked call: the sweep would test nothing";
        ASSERT_LE(calls, (long)INJECTION_NAMES_KEPT) << "more checked calls than the injection keeps names of";
        const std::vector<std::string> numbered = numberedCalls();
        printf("%ld checked calls, each failed once\n", calls);
        for (long k = 1; k <= calls; k++) {
            SCOPED_TRACE(std::string("failing call ") + std::to_string(k) + " of " + std::to_string(calls) + ": " +
                         numbered[k - 1]);
            expectWorksAgain();
            if (HasFatalFailure()) return;
            if (prepare) prepare();
            if (HasFatalFailure()) return;
            resetInjection(INJECT_NTH, k);
            step();
            expectFailed(k, numbered);
            resetInjection(INJECT_OFF);
            if (display.d3dDevice) {
                EXPECT_EQ(injection.liveTextures, texturesHeld()) << "device textures the library lost track of";
                EXPECT_EQ(injection.liveSurfaces, surfacesHeld()) << "surfaces the library lost track of";
            }
            if (HasFailure()) return;
        }
        SCOPED_TRACE("after the last failing call");
        expectWorksAgain();
    }
};

// What a game holds when it closes: its textures on the device, a read-back
// done, and a write lock on the given buffer with pixels written into it.
template <GrBuffer_t LOCKED> void holdWhatAGameHolds()
{
    downloadStep();
    EXPECT_GT(texturesHeld(), 2) << "no texture of the game's on the device besides the frame buffer's two";
    grBufferClear(0x00FF00FF, 0, 0);
    std::vector<FxU16> read(64 * 64);
    ASSERT_EQ(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, 64, 64, 128, read.data()), FXTRUE) << "the read-back";
    EXPECT_EQ(read[5 * 64 + 5], 0xF81F) << "the read-back of a magenta clear";
    GrLfbInfo_t info = {};
    info.size = sizeof(info);
    ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, LOCKED, GR_LFBWRITEMODE_565, GR_ORIGIN_UPPER_LEFT, FXFALSE, &info), FXTRUE)
        << "the write lock";
    ASSERT_TRUE(info.lfbPtr) << "a write lock with no buffer";
    for (int y = 0; y < 40; y++) ((FxU16 *)((BYTE *)info.lfbPtr + y * info.strideInBytes))[y] = 0xF800;
}

} // namespace

TEST_F(FaultSweep, Open)
{
    resetInjection(INJECT_OFF);
    ASSERT_TRUE(openSmall());
    const long calls = injection.calls;
    ASSERT_GT(calls, 5);
    ASSERT_LE(calls, (long)INJECTION_NAMES_KEPT);
    const std::vector<std::string> numbered = numberedCalls();
    grSstWinClose();
    printf("%ld checked calls, each failed once\n", calls);
    for (long k = 1; k <= calls; k++) {
        SCOPED_TRACE(std::string("failing call ") + std::to_string(k) + " of " + std::to_string(calls) + ": " +
                     numbered[k - 1]);
        resetInjection(INJECT_NTH, k);
        FxBool opened = grSstWinOpen(0, GR_RESOLUTION_320x240, GR_REFRESH_60Hz, 0, 0, 2, 1);
        expectFailed(k, numbered);
        resetInjection(INJECT_OFF);
        if (opened) {
            EXPECT_TRUE(deviceComplete()) << "an open that succeeded lacks a resource";
            EXPECT_EQ(injection.liveTextures, texturesHeld());
            EXPECT_EQ(injection.liveSurfaces, surfacesHeld());
        }
        expectWorksAgain();
        grSstWinClose();
        if (HasFailure()) return;
    }
}

TEST_F(FaultSweep, Drawing)
{
    sweep(drawStep);
}

TEST_F(FaultSweep, Downloads)
{
    sweep(downloadStep);
}

TEST_F(FaultSweep, StateAndSwap)
{
    sweep([] { stateStep(); swapStep(); });
}

TEST_F(FaultSweep, FrameBuffer)
{
    ASSERT_TRUE(exportedEntry("grLfbLock")) << "grLfbLock is not exported";
    sweep(lfbStep);
}

// The close merges the locked buffer's written pixels before it releases
// anything; whichever of its calls fails, everything is still released.
TEST_F(FaultSweep, Close)
{
    sweep([] { grSstWinClose(); }, holdWhatAGameHolds<GR_BUFFER_BACKBUFFER>);
}

// A front-buffer lock is presented at its unlock as well.
TEST_F(FaultSweep, CloseWithFrontBufferLock)
{
    sweep([] { grSstWinClose(); }, holdWhatAGameHolds<GR_BUFFER_FRONTBUFFER>);
}
