// Long runs on Wine's real device: open/close cycles with textures downloaded
// (and a frame-buffer lock held into the close, once grLfbLock is exported),
// and many frames of mixed drawing, downloads, palette changes and
// frame-buffer writes and reads. The process must not grow: kernel handles,
// windows and committed memory are measured after a warm-up and at the end,
// allowing only the handles Wine's Direct3D keeps per device (measured with
// bare devices); device textures and surfaces are counted as they are made
// and released (fault_injection.h, with nothing failing) against what the
// library's records hold. The test command runs 100 cycles and 2,000 frames;
// GLIDE_LONG_CYCLES and GLIDE_LONG_FRAMES set the soak's counts.
#include "device_test.h"
#include "display.h"
#include "fault_injection.h"
#include "hostile_calls.h"
#include "lfb_state.h"
#include "process_usage.h"
#include "texture_state.h"

namespace {

const SIZE_T MEMORY_SLACK = 1024 * 1024; // below one set of frame buffers (3.6 MB at 640x480)

std::vector<FxU16> texels = [] {
    std::vector<FxU16> t(256 * 256);
    for (size_t i = 0; i < t.size(); i++) t[i] = (FxU16)(i * 2654435761u >> 13);
    return t;
}();

const GrTextureFormat_t FORMATS[] = {GR_TEXFMT_RGB_565, GR_TEXFMT_P_8, GR_TEXFMT_ARGB_1555, GR_TEXFMT_YIQ_422,
                                     GR_TEXFMT_ARGB_4444, GR_TEXFMT_AP_88, GR_TEXFMT_INTENSITY_8};

void download(int i)
{
    const FxU32 address = 0x10000 * (FxU32)(i % 16);
    const GrLOD_t lod = (GrLOD_t)(1 + i % 5);
    grTexDownloadMipMapLevel(GR_TMU0, address, lod, lod, GR_ASPECT_1x1, FORMATS[i % 7], GR_MIPMAPLEVELMASK_BOTH,
                             texels.data());
    GrTexInfo info = {lod, lod, GR_ASPECT_1x1, FORMATS[i % 7], texels.data()};
    callIfExported("grTexSource", {GR_TMU0, address, GR_MIPMAPLEVELMASK_BOTH, (uint32_t)(uintptr_t)&info});
}

void drawSome(int i)
{
    GrVertex a = vertexAt(10, 10, 255, 0, 0), b = vertexAt(300, 30, 0, 255, 0), c = vertexAt(40, 220, 0, 0, 255);
    a.tmuvtx[0].sow = 0, b.tmuvtx[0].sow = 255, c.tmuvtx[0].tow = 255;
    guColorCombineFunction(i % 2 ? GR_COLORCOMBINE_DECAL_TEXTURE : GR_COLORCOMBINE_ITRGB);
    grDrawTriangle(&a, &b, &c);
    GrVertex fan[4] = {vertexAt(5, 5), vertexAt(90, 5), vertexAt(90, 90), vertexAt(5, 90)};
    grDrawPolygonVertexList(4, fan);
    grDrawLine(&a, &c);
}

void paletteChange(int i)
{
    GuTexPalette palette;
    for (int e = 0; e < 256; e++) palette.data[e] = (FxU32)(e * 0x010203 + i);
    callIfExported("grTexDownloadTable", {GR_TMU0, GR_TEXTABLE_PALETTE, (uint32_t)(uintptr_t)&palette});
}

bool lockForWriting(GrLfbInfo_t *info)
{
    *info = GrLfbInfo_t();
    info->size = sizeof(*info);
    return callIfExported("grLfbLock", {GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565,
                                        GR_ORIGIN_UPPER_LEFT, 0, (uint32_t)(uintptr_t)info}) == FXTRUE;
}

void frameBufferTraffic(int i)
{
    GrLfbInfo_t info;
    if (lockForWriting(&info) && info.lfbPtr) {
        for (int y = 0; y < 32; y++) ((FxU16 *)((BYTE *)info.lfbPtr + (y + i % 64) * info.strideInBytes))[y] = 0x07E0;
        callIfExported("grLfbUnlock", {GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER});
    }
    std::vector<FxU16> region(32 * 32);
    callIfExported("grLfbReadRegion", {GR_BUFFER_BACKBUFFER, 0, 0, 32, 32, 64, (uint32_t)(uintptr_t)region.data()});
    callIfExported("grLfbWriteRegion", {GR_BUFFER_BACKBUFFER, 40, 40, GR_LFB_SRC_FMT_565, 32, 32, 64,
                                        (uint32_t)(uintptr_t)region.data()});
}

bool openSmall()
{
    return grSstWinOpen(0, GR_RESOLUTION_320x240, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB, GR_ORIGIN_UPPER_LEFT, 2, 1) ==
           FXTRUE;
}

void cycle(int i)
{
    ASSERT_TRUE(openSmall()) << "cycle " << i;
    for (int t = 0; t < 4; t++) download(i * 4 + t);
    drawSome(i);
    grBufferSwap(0);
    GrLfbInfo_t info;
    lockForWriting(&info); // held into the close
    grSstWinClose();
    ASSERT_EQ(injection.liveTextures + injection.liveSurfaces + injection.liveDevices, 0)
        << "cycle " << i << ": textures " << injection.liveTextures << ", surfaces " << injection.liveSurfaces
        << ", devices " << injection.liveDevices << " alive after the close";
}

struct LongRun : DeviceTest {
    void SetUp() override
    {
        clearSettings();
        installFaultInjection();
        resetInjection(INJECT_OFF);
    }
    void TearDown() override
    {
        grSstWinClose();
        removeFaultInjection();
        DeviceTest::TearDown();
    }
    void expectNoGrowth(const ProcessUsage &before, const ProcessUsage &after, unsigned devices)
    {
        unsigned wine = wineHandlesPerDevice(display.outputWindow, display.presentParameters);
        ASSERT_GT(before.handles, 0u) << "no handle found: the count cannot see a leak";
        EXPECT_LE(after.handles, before.handles + devices * wine + 4)
            << "kernel handles " << before.handles << " -> " << after.handles << ", Wine's own " << wine
            << " per device";
        EXPECT_EQ(after.windows, before.windows) << "windows " << before.windows << " -> " << after.windows;
        EXPECT_LE(after.committed, before.committed + MEMORY_SLACK)
            << "committed private bytes " << before.committed << " -> " << after.committed;
    }
};

} // namespace

TEST_F(LongRun, OpenCloseCyclesWithTexturesAndALockHeld)
{
    const int cycles = (int)environmentNumber("GLIDE_LONG_CYCLES", 100);
    for (int i = 0; i < 3; i++) {
        cycle(i);
        if (HasFatalFailure()) return;
    }
    // Wine's per-device handles are measured before the cycles: the bare
    // devices add their own share to the count.
    unsigned wine = wineHandlesPerDevice(display.outputWindow, display.presentParameters);
    ProcessUsage before = processUsage();
    for (int i = 0; i < cycles; i++) {
        cycle(3 + i);
        if (HasFatalFailure()) return;
    }
    ProcessUsage after = processUsage();
    EXPECT_LE(after.handles, before.handles + cycles * wine + 4)
        << "kernel handles " << before.handles << " -> " << after.handles << ", Wine's own " << wine << " per device";
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_LE(after.committed, before.committed + MEMORY_SLACK)
        << "committed private bytes " << before.committed << " -> " << after.committed;
    printf("cycles %d\n", cycles);
}

TEST_F(LongRun, FramesOfMixedWork)
{
    const int frames = (int)environmentNumber("GLIDE_LONG_FRAMES", 2000);
    const int warmUp = 100;
    ASSERT_TRUE(openSmall());
    ProcessUsage before = {};
    for (int i = 0; i < warmUp + frames; i++) {
        if (i == warmUp) before = processUsage();
        grBufferClear(0x102030, 0, 0);
        if (i % 10 == 0) download(i / 10);
        if (i % 25 == 0) paletteChange(i);
        drawSome(i);
        if (i % 5 == 0) frameBufferTraffic(i);
        grBufferSwap(0);
        if (i % 500 == 0) {
            ASSERT_EQ(injection.liveTextures, texturesHeld()) << "frame " << i << ": device textures not in a record";
        }
    }
    ProcessUsage after = processUsage();
    EXPECT_EQ(injection.liveTextures, texturesHeld());
    EXPECT_LE(after.handles, before.handles + 4) << "kernel handles " << before.handles << " -> " << after.handles;
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_LE(after.committed, before.committed + MEMORY_SLACK)
        << "committed private bytes " << before.committed << " -> " << after.committed;
    grSstWinClose();
    EXPECT_EQ(injection.liveTextures + injection.liveSurfaces + injection.liveDevices, 0);
    printf("frames %d\n", frames);
}
