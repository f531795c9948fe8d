// The window open and close on Wine's real device in the virtual desktop:
// what the open creates and in which sizes, what it does to the window it
// uses, and what the close gives back. White-box: the library's records are
// read directly, and the device-creation seam records the window as the open
// left it (Direct3D restyles and moves a full-screen window itself).
#include "device_test.h"
#include "display_seams.h"
#include "display.h"
#include "glide_state.h"
#include "lfb_state.h"
#include "texture_state.h"
#include <mmsystem.h>

namespace {

// A NULL surface gives an all-zero description. A resource that was never made then fails hasSize
// with "got 0x0" instead of crashing the test.
D3DSURFACE_DESC surfaceDesc(IDirect3DSurface9 *surface)
{
    D3DSURFACE_DESC desc = {};
    if (surface) surface->GetDesc(&desc);
    return desc;
}

// Describes the top mip level, with the same all-zero result for a NULL texture.
D3DSURFACE_DESC textureDesc(IDirect3DTexture9 *texture)
{
    D3DSURFACE_DESC desc = {};
    if (texture) texture->GetLevelDesc(0, &desc);
    return desc;
}

::testing::AssertionResult hasSize(const D3DSURFACE_DESC &desc, UINT width, UINT height, D3DFORMAT format)
{
    if (desc.Width == width && desc.Height == height && desc.Format == format)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << width << "x" << height << " format " << format << ", got "
                                         << desc.Width << "x" << desc.Height << " format " << desc.Format;
}

// RegionSize runs from the given page to the end of the neighbouring pages with the same state and
// protection. For a buffer with an allocation of its own, that is its size in whole pages. Memory
// that is not committed counts as 0.
SIZE_T committedBytes(const void *base)
{
    MEMORY_BASIC_INFORMATION info = {};
    VirtualQuery(base, &info, sizeof(info));
    return info.State == MEM_COMMIT ? info.RegionSize : 0;
}

// The children are 10x10 and stacked 20 pixels apart, created with the visible bit set so that a
// later hide can be seen. Destroying the window destroys them too.
HWND makeAppWindow(DWORD style, int x, int y, int width, int height, int children)
{
    HWND window = CreateWindowExA(0, "STATIC", "app", style, x, y, width, height, NULL, NULL, NULL, NULL);
    for (int i = 0; i < children; i++)
        CreateWindowExA(0, "STATIC", "child", WS_CHILD | WS_VISIBLE, 0, 20 * i, 10, 10, window, NULL, NULL, NULL);
    return window;
}

// Reads each child's own style bit. IsWindowVisible would also depend on the parent being visible
// and could report a child as hidden that nobody hid.
std::vector<bool> childrenVisible(HWND window)
{
    std::vector<bool> visible;
    for (HWND child = FindWindowExA(window, NULL, NULL, NULL); child; child = FindWindowExA(window, child, NULL, NULL))
        visible.push_back((GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0);
    return visible;
}

// The close runs while the seams are still installed, and the settings are cleared last so that no
// "Resolution" value reaches a later test.
struct WindowOpenTest : ::testing::Test {
    void SetUp() override
    {
        clearSettings();
        installDisplaySeams();
    }
    void TearDown() override
    {
        grSstWinClose();
        restoreDisplaySeams();
        clearSettings();
    }
};

} // namespace

// Two sizes are followed through each open. The Glide size comes from the code alone; the output
// size equals it unless a "Resolution" setting replaces it. Setting "2" at 640x480 keeps the Glide
// size at 640x480 and makes the output 1280x800.
TEST_F(WindowOpenTest, SizesFollowTheCodeAndTheResolutionSetting)
{
    // A NULL setting leaves the registry value absent. Some codes open at another size than their
    // name says, such as 320x200 at 320x240, and both GR_RESOLUTION_NONE and the code 16 give
    // 640x480.
    static const struct { GrScreenResolution_t code; const char *setting; UINT glideW, glideH, outW, outH; } rows[] = {
        {GR_RESOLUTION_640x480, NULL, 640, 480, 640, 480},
        {GR_RESOLUTION_320x200, NULL, 320, 240, 320, 240},
        {GR_RESOLUTION_400x256, NULL, 400, 300, 400, 300},
        {GR_RESOLUTION_640x400, NULL, 640, 400, 640, 400},
        {GR_RESOLUTION_960x720, NULL, 1024, 768, 1024, 768},
        {GR_RESOLUTION_512x256, NULL, 512, 384, 512, 384},
        {GR_RESOLUTION_1600x1200, NULL, 1600, 1200, 1600, 1200},
        {GR_RESOLUTION_NONE, NULL, 640, 480, 640, 480},
        {16, NULL, 640, 480, 640, 480},
        {GR_RESOLUTION_640x480, "1", 640, 480, 1024, 768},
        {GR_RESOLUTION_640x480, "2", 640, 480, 1280, 800},
        {GR_RESOLUTION_800x600, "6", 800, 600, 1600, 1200},
        {GR_RESOLUTION_320x240, "9", 320, 240, 1920, 1440},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(::testing::Message() << "code " << r.code << " setting " << (r.setting ? r.setting : "none"));
        clearSettings();
        if (r.setting) setSettingString("Resolution", r.setting);
        // Emptied for each row, so the count of one further down covers this row's open alone.
        deviceCreationCalls.clear();
        ASSERT_TRUE(openGlide(r.code));
        EXPECT_EQ(display.glideWidth, r.glideW);
        EXPECT_EQ(display.glideHeight, r.glideH);
        EXPECT_EQ(display.outputWidth, r.outW);
        EXPECT_EQ(display.outputHeight, r.outH);
        EXPECT_EQ(grSstScreenWidth(), r.glideW) << "the Glide size, not the output size";
        EXPECT_EQ(grSstScreenHeight(), r.glideH);
        IDirect3DSurface9 *backBuffer = NULL;
        ASSERT_EQ(display.d3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
        EXPECT_TRUE(hasSize(surfaceDesc(backBuffer), r.outW, r.outH, D3DFMT_X8R8G8B8)) << "back buffer";
        // GetBackBuffer added a reference. Kept, it would hold the surface, and with it the
        // device, past the close.
        backBuffer->Release();
        EXPECT_TRUE(hasSize(surfaceDesc(display.renderTargets[0]), r.outW, r.outH, D3DFMT_X8R8G8B8));
        EXPECT_TRUE(hasSize(surfaceDesc(display.renderTargets[1]), r.outW, r.outH, D3DFMT_X8R8G8B8));
        // The read-back pair has the Glide size in 16-bit colour even when the back buffer is
        // larger, as does the 32-bit overlay pair below.
        EXPECT_TRUE(hasSize(surfaceDesc(readbackSurface), r.glideW, r.glideH, D3DFMT_R5G6B5)) << "read-back surface";
        EXPECT_TRUE(hasSize(surfaceDesc(readbackTarget), r.glideW, r.glideH, D3DFMT_R5G6B5)) << "read-back target";
        EXPECT_TRUE(hasSize(textureDesc(overlayStagingTexture), r.glideW, r.glideH, D3DFMT_A8R8G8B8));
        EXPECT_TRUE(hasSize(textureDesc(overlayTexture), r.glideW, r.glideH, D3DFMT_A8R8G8B8));
        // Four bytes per pixel, rounded up to whole 4096-byte pages. 640x480 needs 1228800 bytes,
        // exactly 300 pages; 400x300 needs 480000, which rounds up to 118 pages or 483328 bytes.
        const SIZE_T pages = ((SIZE_T)r.glideW * r.glideH * 4 + 4095) & ~(SIZE_T)4095;
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(committedBytes(lfbBuffers[i]), pages) << "frame buffer " << i;
        // The window the device was made for had the output size (its own
        // window here); GR_RESOLUTION_NONE leaves it as it was.
        ASSERT_EQ(deviceCreationCalls.size(), 1u);
        if (r.code == GR_RESOLUTION_NONE) {
            // The `continue` skips the close at the end of the loop, so this row closes here.
            grSstWinClose();
            continue;
        }
        // The rectangle was taken at the moment of device creation; measured now, it could show
        // what Direct3D did to the window afterwards.
        const RECT &rect = deviceCreationCalls[0].windowRect;
        EXPECT_EQ(rect.right - rect.left, (LONG)r.outW);
        EXPECT_EQ(rect.bottom - rect.top, (LONG)r.outH);
        grSstWinClose();
        EXPECT_EQ(grSstScreenWidth(), r.glideW) << "kept after the close";
        EXPECT_EQ(grSstScreenHeight(), r.glideH);
    }
}

TEST_F(WindowOpenTest, OverlayAndReadbackResourcesAsMade)
{
    ASSERT_TRUE(openGlide());
    EXPECT_EQ(overlayStagingTexture->GetLevelCount(), 1u);
    EXPECT_EQ(overlayTexture->GetLevelCount(), 1u);
    D3DSURFACE_DESC staging = textureDesc(overlayStagingTexture), overlay = textureDesc(overlayTexture);
    // Direct3D 9's UpdateTexture takes a system-memory source and a default-pool destination, and
    // these two textures match that pairing.
    EXPECT_EQ(staging.Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(staging.Usage, 0u);
    EXPECT_EQ(overlay.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(overlay.Usage, (DWORD)D3DUSAGE_DYNAMIC);
    EXPECT_EQ(surfaceDesc(readbackSurface).Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(surfaceDesc(readbackTarget).Usage, (DWORD)D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(lfbWriteColorFormat, 0);
    // Both are function pointers, and the first is called below.
    EXPECT_TRUE(getWriteWatchEntry && resetWriteWatchEntry);
    // Zero, and every page reported written: the zero fill counts as a write.
    const SIZE_T size = 640 * 480 * 4;
    for (int i = 0; i < 3; i++) {
        for (SIZE_T at = 0; at < size; at += 4) {
            // One report per buffer is enough, so the scan stops at the first value that is not
            // zero.
            if (*(FxU32 *)(lfbBuffers[i] + at) != 0) {
                ADD_FAILURE() << "frame buffer " << i << " not zero at " << at;
                break;
            }
        }
        static PVOID pages[2000];
        // Going in, this is the room in `pages`; coming out, the number of pages written. 2000 is
        // ample for the 300 pages of a 640x480 buffer, and a smaller array could cap the count.
        ULONG_PTR count = 2000;
        ULONG pageSize = 0;
        // The flag 0 reads the write record without resetting it. A return of 0 means success.
        ASSERT_EQ(getWriteWatchEntry(0, lfbBuffers[i], size, pages, &count, &pageSize), 0u);
        ASSERT_GT(pageSize, 0u);
        // Rounded up to whole pages: 1228800 bytes at a page size of 4096 give 300, so each page
        // must be reported.
        EXPECT_EQ(count, (size + pageSize - 1) / pageSize) << "frame buffer " << i;
    }
    // The sprite was made for this device.
    IDirect3DDevice9 *spriteDevice = NULL;
    ASSERT_EQ(overlaySprite->GetDevice(&spriteDevice), D3D_OK);
    EXPECT_EQ(spriteDevice, display.d3dDevice);
    // GetDevice added a reference to the device, which has to be given back before the close.
    spriteDevice->Release();
}

TEST_F(WindowOpenTest, DeviceParameters)
{
    // The open's retrace time must lie between two readings of the same millisecond clock, one on
    // each side of the call.
    DWORD beforeOpen = timeGetTime();
    ASSERT_TRUE(grSstWinOpen(0, GR_RESOLUTION_800x600, GR_REFRESH_85Hz, GR_COLORFORMAT_ABGR, GR_ORIGIN_LOWER_LEFT, 2, 1));
    DWORD afterOpen = timeGetTime();
    EXPECT_GE(display.lastRetraceTime, beforeOpen) << "the retrace counts from the open";
    EXPECT_LE(display.lastRetraceTime, afterOpen);
    const D3DPRESENT_PARAMETERS &p = display.presentParameters;
    EXPECT_EQ(p.BackBufferWidth, 800u);
    EXPECT_EQ(p.BackBufferHeight, 600u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_FALSE(p.Windowed);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24X8);
    EXPECT_EQ(p.Flags, (DWORD)D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
    // The field holds the rate in Hz, not the Glide refresh code that was passed.
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 85u);
    EXPECT_EQ(p.PresentationInterval, (UINT)D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(display.refreshRate, 85u);
    EXPECT_EQ(display.colorFormat, GR_COLORFORMAT_ABGR);
    ASSERT_EQ(deviceCreationCalls.size(), 1u);
    // Without the FPU flag Direct3D 9 switches the calling thread's floating-point unit to single
    // precision, which would change the program's own double arithmetic.
    EXPECT_EQ(deviceCreationCalls[0].behaviour, (DWORD)(D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE));
    D3DDEVICE_CREATION_PARAMETERS creation = {};
    display.d3dDevice->GetCreationParameters(&creation);
    EXPECT_EQ(creation.hFocusWindow, display.outputWindow);
    EXPECT_EQ(creation.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(creation.AdapterOrdinal, 0u);
}

TEST_F(WindowOpenTest, RefreshCodes)
{
    // The codes do not rise with the rates: 5 is 90 Hz, 6 is 100 and 7 is 85. Codes outside the
    // known range, such as 9, 0xFF and -1, fall back to 60.
    static const struct { GrScreenRefresh_t code; FxU32 rate; } rows[] = {
        {0, 60}, {1, 70}, {2, 72}, {3, 75}, {4, 80}, {5, 90}, {6, 100}, {7, 85}, {8, 120}, {9, 60}, {0xFF, 60}, {-1, 60},
    };
    // The rate is chosen before the device exists: a refused device still shows it.
    for (const auto &r : rows) {
        // Set again for each row, so no device is ever made here and the rows need no close.
        scriptedDeviceResults = {D3DERR_NOTAVAILABLE};
        EXPECT_FALSE(grSstWinOpen(0, GR_RESOLUTION_640x480, r.code, 0, 0, 2, 1));
        EXPECT_EQ(display.refreshRate, r.rate) << "refresh code " << r.code;
        EXPECT_EQ(display.presentParameters.FullScreen_RefreshRateInHz, r.rate) << "refresh code " << r.code;
    }
}

TEST_F(WindowOpenTest, OwnWindowWhenThereIsNoWindow)
{
    // The precondition of this case: an active window on this thread would be used instead of a
    // new one.
    ASSERT_EQ(GetActiveWindow(), (HWND)NULL);
    ASSERT_TRUE(openGlide());
    ASSERT_EQ(deviceCreationCalls.size(), 1u);
    const DeviceCreationCall &call = deviceCreationCalls[0];
    EXPECT_EQ(call.window, display.outputWindow);
    EXPECT_STREQ(call.windowClass, "OrveltWnd");
    EXPECT_STREQ(call.windowTitle, "");
    // Overlapped windows always clip their siblings.
    EXPECT_EQ(call.windowStyle, (LONG)(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS));
    EXPECT_EQ(call.windowRect.left, 0);
    EXPECT_EQ(call.windowRect.top, 0);
    EXPECT_EQ(call.windowRect.right, 640);
    EXPECT_EQ(call.windowRect.bottom, 480);
    // The flag marks a passed window whose style has to be given back; the library's own window
    // has nothing to restore.
    EXPECT_EQ(display.windowAdopted, 0);
    HWND own = display.outputWindow;
    grSstWinClose();
    EXPECT_TRUE(IsWindow(own)) << "the library's own window stays for the next open";
    // The next open finds it as the active window and makes no other.
    ASSERT_TRUE(openGlide(GR_RESOLUTION_800x600));
    EXPECT_EQ(display.outputWindow, own);
    ASSERT_EQ(deviceCreationCalls.size(), 2u);
    // The window is reused but still resized, from 640x480 to the 800x600 of this open.
    EXPECT_EQ(deviceCreationCalls[1].windowRect.right - deviceCreationCalls[1].windowRect.left, 800);
    EXPECT_EQ(deviceCreationCalls[1].windowRect.bottom - deviceCreationCalls[1].windowRect.top, 600);
}

// A window passed by handle is changed the most: it loses its frame bits, its children are hidden
// and it takes the output size. The close gives back the style and the children but not the size.
TEST_F(WindowOpenTest, AdoptedWindowLosesFrameBitsAndGetsThemBack)
{
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    HWND app = makeAppWindow(style, 50, 60, 300, 200, 2);
    // Read back from the window instead of taken from `style`, because Windows adds bits of its
    // own, such as WS_CLIPSIBLINGS.
    const LONG before = GetWindowLongA(app, GWL_STYLE);
    // The mask joins the caption (0x00C00000), thick frame (0x00040000) and maximize (0x01000000)
    // bits. The expected 0x00C40000 means the first two are set and the window is not maximized.
    ASSERT_EQ(before & 0x01C40000, 0x00C40000) << "caption and thick frame to lose";
    ASSERT_TRUE(grSstWinOpen((FxU32)(uintptr_t)app, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, 0, 0, 2, 1));
    EXPECT_EQ(display.outputWindow, app);
    EXPECT_EQ(display.windowAdopted, 1);
    EXPECT_EQ(display.savedWindowStyle, before);
    ASSERT_EQ(deviceCreationCalls.size(), 1u);
    const DeviceCreationCall &call = deviceCreationCalls[0];
    EXPECT_EQ(call.windowStyle, before & ~0x01C40000) << std::hex << "style 0x" << call.windowStyle;
    EXPECT_EQ(call.childrenVisible, std::vector<bool>({false, false}));
    // Keeps its place, gets the output size.
    EXPECT_EQ(call.windowRect.left, 50);
    EXPECT_EQ(call.windowRect.top, 60);
    EXPECT_EQ(call.windowRect.right - call.windowRect.left, 640);
    EXPECT_EQ(call.windowRect.bottom - call.windowRect.top, 480);

    grSstWinClose();
    EXPECT_EQ(GetWindowLongA(app, GWL_STYLE), before);
    EXPECT_EQ(childrenVisible(app), std::vector<bool>({true, true}));
    RECT rect;
    GetWindowRect(app, &rect);
    // It was 300x200 before the open and keeps the 640x480 it was given.
    EXPECT_EQ(rect.right - rect.left, 640) << "the size is not given back";
    EXPECT_EQ(rect.bottom - rect.top, 480);
    DestroyWindow(app);
}

TEST_F(WindowOpenTest, AdoptedMaximizedWindowLosesMaximize)
{
    HWND app = makeAppWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0);
    ShowWindow(app, SW_MAXIMIZE);
    // Taken after the maximize, so the saved style contains WS_MAXIMIZE and the close has to bring
    // that bit back too.
    const LONG before = GetWindowLongA(app, GWL_STYLE);
    ASSERT_TRUE(before & WS_MAXIMIZE);
    ASSERT_TRUE(grSstWinOpen((FxU32)(uintptr_t)app, GR_RESOLUTION_640x480, 0, 0, 0, 2, 1));
    ASSERT_EQ(deviceCreationCalls.size(), 1u);
    EXPECT_EQ(deviceCreationCalls[0].windowStyle, before & ~0x01C40000);
    grSstWinClose();
    EXPECT_EQ(GetWindowLongA(app, GWL_STYLE), before);
    DestroyWindow(app);
}

// With GR_RESOLUTION_NONE the passed window is still the device's window, but its style, children,
// place and size stay as they were.
TEST_F(WindowOpenTest, ResolutionNoneLeavesThePassedWindowAlone)
{
    HWND app = makeAppWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200, 1);
    const LONG before = GetWindowLongA(app, GWL_STYLE);
    ASSERT_TRUE(grSstWinOpen((FxU32)(uintptr_t)app, GR_RESOLUTION_NONE, 0, 0, 0, 2, 1));
    EXPECT_EQ(display.outputWindow, app);
    EXPECT_EQ(display.windowAdopted, 0);
    ASSERT_EQ(deviceCreationCalls.size(), 1u);
    const DeviceCreationCall &call = deviceCreationCalls[0];
    EXPECT_EQ(call.windowStyle, before);
    EXPECT_EQ(call.childrenVisible, std::vector<bool>({true}));
    EXPECT_EQ(call.windowRect.left, 50);
    EXPECT_EQ(call.windowRect.top, 60);
    // The original rectangle: 50 + 300 across and, below, 60 + 200 down.
    EXPECT_EQ(call.windowRect.right, 350);
    EXPECT_EQ(call.windowRect.bottom, 260);
    // Still a full-screen device at the output size.
    EXPECT_EQ(display.presentParameters.BackBufferWidth, 640u);
    EXPECT_FALSE(display.presentParameters.Windowed);
    grSstWinClose();
    EXPECT_EQ(childrenVisible(app), std::vector<bool>({true}));
    DestroyWindow(app);
}

// Lies between the two cases above: a window found because it is active takes the output size, but
// keeps its style and its visible children, so the close has no style to restore.
TEST_F(WindowOpenTest, ActiveWindowIsResizedButNotAdopted)
{
    HWND app = makeAppWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200, 1);
    SetActiveWindow(app);
    ASSERT_EQ(GetActiveWindow(), app);
    const LONG before = GetWindowLongA(app, GWL_STYLE);
    // The handle passed is not the test's window, so the open falls back to the active one.
    ASSERT_TRUE(grSstWinOpen(0x1234, GR_RESOLUTION_800x600, 0, 0, 0, 2, 1));
    EXPECT_EQ(display.outputWindow, app);
    EXPECT_EQ(display.windowAdopted, 0);
    ASSERT_EQ(deviceCreationCalls.size(), 1u);
    const DeviceCreationCall &call = deviceCreationCalls[0];
    EXPECT_EQ(call.windowStyle, before);
    EXPECT_EQ(call.childrenVisible, std::vector<bool>({true}));
    EXPECT_EQ(call.windowRect.left, 50);
    EXPECT_EQ(call.windowRect.right - call.windowRect.left, 800);
    EXPECT_EQ(call.windowRect.bottom - call.windowRect.top, 600);
    grSstWinClose();
    DestroyWindow(app);
}

TEST_F(WindowOpenTest, CursorHiddenWhileOpenAndShownAfterClose)
{
    ASSERT_EQ(cursorDisplayCount(), 0);
    ASSERT_TRUE(openGlide());
    EXPECT_EQ(cursorDisplayCount(), -2) << "hidden once by the open, once by its swap";
    grBufferSwap(0);
    grBufferSwap(0);
    // Each swap lowers the count by one more, from -2 to -4.
    EXPECT_EQ(cursorDisplayCount(), -4);
    grSstWinClose();
    // One close makes up for all the swaps. Both closes here fit one rule: raise the count at
    // least once, and go on until it is no longer negative, so -4 ends at 0 and 0 ends at 1.
    EXPECT_EQ(cursorDisplayCount(), 0);
    grSstWinClose();
    EXPECT_EQ(cursorDisplayCount(), 1) << "a close without a device still shows the cursor once";
    // Takes the count from 1 back to 0.
    ShowCursor(FALSE);
}

TEST_F(WindowOpenTest, SnapshotAfterOpenHoldsTheDefaultsWithBothIndicesZero)
{
    // Whatever the application set before, every field takes its default;
    // the bytes alignment leaves between fields are never written.
    GrState before;
    // Fills the whole state with a value unlike the defaults, so a field that the open fails to
    // set stands out.
    memset(&before, 0x5A, sizeof(before));
    grGlideSetState(&before);
    ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_LOWER_LEFT));
    GrState snapshot;
    // A different filler from the one above, so bytes the snapshot call does not write can be told
    // from bytes it copied out of the state.
    memset(&snapshot, 0xCD, sizeof(snapshot));
    grGlideGetState(&snapshot);

    GlideState e;
    // Starts from the same 0x5A as the state did. The padding between fields keeps that value on
    // both sides, which is what allows a comparison byte by byte.
    memset(&e, 0x5A, sizeof(e));
    e.originLocation = GR_ORIGIN_LOWER_LEFT;
    e.cullMode = 0;
    // The clip window covers the full 640x480 Glide size of this open.
    e.clipMinX = 0; e.clipMinY = 0; e.clipMaxX = 640; e.clipMaxY = 480;
    e.colorMaskRgb = 1; e.colorMaskAlpha = 1;
    e.depthFunction = 1; e.depthWriteMask = 1; e.depthBiasLevel = 0; e.depthBufferMode = 0;
    e.lfbLockType = 1; e.lfbLockBuffer = 1;
    e.backBufferIndex = 0; e.renderBufferIndex = 0;   // the open's own swap exchanged them
    // The stride is 640 pixels of 2 bytes each, 1280 in all.
    e.lfbWriteMode = 0; e.lfbOrigin = 0; e.lfbBytesPerPixel = 2; e.lfbStride = 1280; e.lfbPixelPipeline = 0;
    e.ditherMode = 2;
    e.fogMode = 0; e.fogColorValue = 0;
    memset(e.fogColorRgb, 0, sizeof(e.fogColorRgb));
    memset(e.fogTable, 0, sizeof(e.fogTable));
    e.chromaKeyValue = 0;
    memset(e.chromaKeyRgb, 0, sizeof(e.chromaKeyRgb));
    e.chromaKeyMode = 0;
    e.constantColor = 0xFFFFFFFF;
    e.colorCombineFunction = 3; e.colorCombineFactor = 8; e.colorCombineLocal = 0; e.colorCombineOther = 0;
    e.colorCombineInvert = 0;
    e.alphaCombineFunction = 3; e.alphaCombineFactor = 8; e.alphaCombineLocal = 1; e.alphaCombineOther = 2;
    e.alphaCombineInvert = 0;
    e.alphaBlendEnabled = 0;
    e.blendRgbSource = 4; e.blendRgbDestination = 0; e.blendAlphaSource = 4; e.blendAlphaDestination = 0;
    e.alphaTestFunction = 7; e.alphaTestReference = 0;
    e.texCombineRgbFunction = 1; e.texCombineRgbFactor = 0; e.texCombineAlphaFunction = 1;
    e.texCombineAlphaFactor = 0; e.texCombineRgbInvert = 0; e.texCombineAlphaInvert = 0;
    e.textureActive = 0; e.stwHint = 0;
    e.texClampS = 1; e.texClampT = 1; e.texMinFilter = 0; e.texMagFilter = 0;
    e.currentTextureAddress = 0; e.nccTableSelector = 0;
    const unsigned char *want = (const unsigned char *)&e, *got = (const unsigned char *)&snapshot;
    // Compared byte by byte so that a failure names the offset of the field that differs; a new
    // field in GlideState needs its default added above.
    for (size_t i = 0; i < sizeof(GlideState); i++)
        EXPECT_EQ(got[i], want[i]) << "byte " << i;
    for (size_t i = sizeof(GlideState); i < sizeof(snapshot); i++)
        EXPECT_EQ(got[i], 0xCD) << "byte " << i << " was written";
    // Restoring it changes nothing.
    grGlideSetState(&snapshot);
    // The snapshot is compared with the live record after the replay, so a setter that stores
    // something other than what it was given shows up here.
    EXPECT_EQ(memcmp(&snapshot, &glideState, sizeof(GlideState)), 0);
}

// The first shutdown finds no device and must leave things as they are. The second has to do the
// work of a close: release the device and the render targets and bring the cursor count back to 0.
TEST_F(WindowOpenTest, ShutdownClosesAnOpenDeviceAndIsHarmlessWithout)
{
    grGlideShutdown();
    EXPECT_FALSE(display.d3dDevice);
    ASSERT_TRUE(openGlide());
    grGlideShutdown();
    EXPECT_FALSE(display.d3dDevice);
    EXPECT_FALSE(display.renderTargets[0]);
    EXPECT_EQ(cursorDisplayCount(), 0);
}

TEST_F(WindowOpenTest, CloseDeletesTextureRecordsAndOpenEmptiesTheTables)
{
    ASSERT_TRUE(openGlide());
    // The first slot, one in between and the last one, so a cleanup loop that misses either end of
    // the table is noticed.
    static const FxU32 addresses[] = {0, 0x1000, TEXTURE_MEMORY_SIZE - 1};
    IDirect3DTexture9 *textures[3];
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(display.d3dDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[i], NULL),
                  D3D_OK);
        textures[i]->AddRef();   // a reference of the test's own, to see the close release the record's
        TextureRecord *record = new TextureRecord();
        record->convertedTexture = textures[i];
        // From here the table owns the record and the reference that CreateTexture returned; the
        // test keeps just the one it added.
        storeTextureRecord(addresses[i], record);
    }
    textureMemory[0x1000] = 0x5A;
    // A consistent set: three ids in use, the last at index 2 and also the current one.
    mipMapIdCount = 3;
    mipMapIdTable[2] = 77;
    currentMipMapId = 2;
    grSstWinClose();
    for (int i = 0; i < 3; i++) {
        EXPECT_FALSE(textureRecordTable[addresses[i]]) << "slot " << addresses[i];
        // Two references existed, the record's and the test's. Once the close has dropped the
        // record's, this Release reaches 0; a higher result means the texture leaked.
        EXPECT_EQ(textures[i]->Release(), 0u) << "texture " << i << " still held";
    }
    EXPECT_EQ(mipMapIdCount, 0u);
    EXPECT_EQ(mipMapIdTable[2], 0u);
    EXPECT_EQ(currentMipMapId, GR_NULL_MIPMAP_HANDLE);
    EXPECT_EQ(textureMemory[0x1000], 0x5A) << "texels survive the close";

    // The open empties the tables without deleting (the close did that).
    textureRecordTable[0x2000] = (TextureRecord *)&textureMemory[0];   // never dereferenced
    mipMapIdCount = 4;
    currentMipMapId = 1;
    // This flag and the next are set to the opposite of what the open should leave, so the checks
    // below cannot pass on old values.
    textureTablesDirty = 0;
    forceOpaquePass = 1;
    ASSERT_TRUE(openGlide());
    EXPECT_FALSE(textureRecordTable[0x2000]);
    EXPECT_EQ(mipMapIdCount, 0u);
    EXPECT_EQ(currentMipMapId, GR_NULL_MIPMAP_HANDLE);
    EXPECT_EQ(textureTablesDirty, 1);
    EXPECT_EQ(forceOpaquePass, 0);
    EXPECT_EQ(textureMemory[0x1000], 0x5A);
}
