// The window open's retries and failures on the real device, provoked through
// the platform seams: a refused or lost device, no Direct3D, a resource that
// cannot be made, no write watch. Every failure returns FXFALSE; none leaves a
// device that claims to be open without its resources, and a failed device
// creation lets go of its Direct3D object (the test keeps a reference of its
// own and sees its release be the last).
#include "device_test.h"
#include "display_seams.h"
#include "display.h"
#include "display_platform.h"
#include "glide_state.h"
#include "lfb_state.h"
#include "call_log.h"

namespace {

// Gives each test cleared settings, replaceable platform functions and a call log of its own.
// Tests queue device results in scriptedDeviceResults; once these are used up, creation succeeds
// again. What the open asked for is then read from deviceCreationCalls and sleepCalls.
struct OpenFailureTest : ::testing::Test {
    void SetUp() override
    {
        clearSettings();
        installDisplaySeams();
        prepareLogFolder();
        callLogEnabled = 1;
    }
    void TearDown() override
    {
        // Logging goes off first, so the close that only cleans up is not logged.
        callLogEnabled = 0;
        // Closes whatever the test left open while the seams are still installed; only then are
        // the normal platform functions put back.
        grSstWinClose();
        restoreDisplaySeams();
    }
};

// Returns the lines from the first match on, the match included, so element 1 is the line logged
// right after it. If the line was never logged the result is empty, and the size checks of the
// callers fail.
std::vector<std::string> linesAfter(const std::vector<std::string> &lines, const std::string &first)
{
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i] == first) return std::vector<std::string>(lines.begin() + i, lines.end());
    return {};
}

// The Direct3D object of the last open, with a reference of the test's own:
// once the library has released its own, the test's release is the last.
IDirect3D9 *keptDirect3D;

// Replaces createDirect3D: it makes the real object and takes a second reference for the test.
// Each call overwrites keptDirect3D, so the reference of one open has to be released before the
// next open.
IDirect3D9 *keepingDirect3D(UINT sdkVersion)
{
    keptDirect3D = DEFAULT_DISPLAY_PLATFORM.createDirect3D(sdkVersion);
    if (keptDirect3D) keptDirect3D->AddRef();
    return keptDirect3D;
}

// The references left after the test's own release; 0 once nothing holds it.
ULONG releaseKeptDirect3D()
{
    // Nothing was kept, so no release can be judged. The value differs from 0, so a caller that
    // expects the last release fails instead of passing by accident.
    if (!keptDirect3D) return 0xFFFFFFFF;
    ULONG left = keptDirect3D->Release();
    keptDirect3D = NULL;
    return left;
}

// Looks at the shared pointers only: it shows that they were cleared, while the reference count of
// the Direct3D object is checked through releaseKeptDirect3D.
bool nothingOpen()
{
    return !display.d3dDevice && !display.d3dObject && !display.directDraw && !display.renderTargets[0] &&
           !display.renderTargets[1] && !lfbBuffers[0] && !lfbBuffers[1] && !lfbBuffers[2] && !readbackSurface &&
           !readbackTarget && !overlaySprite && !overlayStagingTexture && !overlayTexture;
}

} // namespace

// One refused call leads to a second try with a back buffer of 1280x960 instead of 640x480, while
// the output size stays as it was.
TEST_F(OpenFailureTest, InvalidCallIsRetriedAtDoubleSize)
{
    scriptedDeviceResults = {D3DERR_INVALIDCALL};
    ASSERT_TRUE(openGlide());
    ASSERT_EQ(deviceCreationCalls.size(), 2u);
    EXPECT_EQ(deviceCreationCalls[0].backBufferWidth, 640u);
    EXPECT_EQ(deviceCreationCalls[1].backBufferWidth, 1280u);
    EXPECT_EQ(deviceCreationCalls[1].backBufferHeight, 960u);
    EXPECT_EQ(display.outputWidth, 640u);
    EXPECT_EQ(display.outputHeight, 480u);
    D3DSURFACE_DESC desc;
    // Asks the surface itself for its size, as the fields of display checked above could be right
    // while the target was made at the doubled size.
    display.renderTargets[0]->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 640u) << "render targets keep the output size";
    // Only a lost device is worth waiting for; this retry follows at once.
    EXPECT_TRUE(sleepCalls.empty());
    std::vector<std::string> tail = linesAfter(readLogLines(), "INVALIDCALL");
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ(tail[1], "DEVOK");
}

TEST_F(OpenFailureTest, LostDeviceIsRetriedOnceTwoSecondsLater)
{
    scriptedDeviceResults = {D3DERR_DEVICELOST};
    ASSERT_TRUE(openGlide());
    EXPECT_EQ(deviceCreationCalls.size(), 2u);
    // Comparing the whole list checks both the number of waits and their length: exactly one, of
    // 2000 milliseconds.
    EXPECT_EQ(sleepCalls, std::vector<DWORD>({2000}));
    std::vector<std::string> tail = linesAfter(readLogLines(), "DEVLOST");
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ(tail[1], "DEVOK");
}

// Runs four sequences of results that end in failure, each followed by a close, and finally an
// open that has to succeed.
TEST_F(OpenFailureTest, FailedCreationLogsTheCodeAndLeavesNoDevice)
{
    // Each kind of retry is granted once, so a second identical result is final. In the last row
    // the invalid call leads to the second creation, the lost device to one sleep and the third,
    // and the memory error ends the open: three calls, one sleep. Unused places in lines are null
    // and skipped below.
    static const struct { std::vector<HRESULT> results; size_t calls; size_t sleeps; const char *lines[3]; } rows[] = {
        {{D3DERR_NOTAVAILABLE}, 1, 0, {"DEVFALSE ERR=8876086A"}},
        {{D3DERR_DEVICELOST, D3DERR_DEVICELOST}, 2, 1, {"DEVLOST", "DEVFALSE ERR=88760868"}},
        {{D3DERR_INVALIDCALL, D3DERR_INVALIDCALL}, 2, 0, {"INVALIDCALL", "DEVFALSE ERR=8876086C"}},
        {{D3DERR_INVALIDCALL, D3DERR_DEVICELOST, E_OUTOFMEMORY}, 3, 1, {"INVALIDCALL", "DEVLOST", "DEVFALSE ERR=8007000E"}},
    };
    displayPlatform.createDirect3D = keepingDirect3D;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.lines[0]);
        // The log, the recorded calls and the restore count start afresh for each row, because the
        // checks compare totals of a single open.
        prepareLogFolder();
        deviceCreationCalls.clear();
        sleepCalls.clear();
        wallpaperRestores = 0;
        scriptedDeviceResults = r.results;
        int cursor = cursorDisplayCount();
        EXPECT_FALSE(openGlide());
        EXPECT_EQ(deviceCreationCalls.size(), r.calls);
        EXPECT_EQ(sleepCalls.size(), r.sleeps);
        // The wallpaper is restored once for the whole open, however many creations were tried.
        EXPECT_EQ(wallpaperRestores, 1);
        EXPECT_TRUE(nothingOpen());
        // A count of 0 means that the test held the last reference. This has to come before the
        // next row, whose open overwrites the kept pointer.
        EXPECT_EQ(releaseKeptDirect3D(), 0u) << "the failed open still holds the Direct3D object";
        EXPECT_FALSE(IsWindowVisible(display.outputWindow)) << "the window is hidden";
        EXPECT_EQ(cursorDisplayCount(), cursor + 1) << "the cursor is shown once";
        std::vector<std::string> lines = readLogLines();
        std::vector<std::string> expected;
        for (const char *l : r.lines)
            if (l) expected.push_back(l);
        ASSERT_GE(lines.size(), expected.size());
        // Only the end of the log is compared, so lines written earlier in the open do not matter.
        // The size check above keeps the start of this range inside the vector.
        EXPECT_EQ(std::vector<std::string>(lines.end() - expected.size(), lines.end()), expected);
        // Takes back the one count the failed open added, so the next row starts from the same
        // cursor count.
        ShowCursor(FALSE);
        grSstWinClose();
    }
    // The next open starts from nothing left behind.
    displayPlatform.createDirect3D = DEFAULT_DISPLAY_PLATFORM.createDirect3D;
    // The last row used up its three results, so this open meets no scripted failure.
    deviceCreationCalls.clear();
    ASSERT_TRUE(openGlide());
    EXPECT_TRUE(display.renderTargets[0] && display.renderTargets[1]);
}

static IDirect3D9 *noDirect3D(UINT)
{
    return NULL;
}

// Without a Direct3D object no device creation is tried, yet the log ends with the same code as
// for a device refused with D3DERR_NOTAVAILABLE.
TEST_F(OpenFailureTest, NoDirect3DFailsAsARefusedDevice)
{
    displayPlatform.createDirect3D = noDirect3D;
    EXPECT_FALSE(openGlide());
    EXPECT_TRUE(deviceCreationCalls.empty());
    EXPECT_TRUE(nothingOpen());
    std::vector<std::string> lines = readLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "DEVFALSE ERR=8876086A");
}

TEST_F(OpenFailureTest, FailedOpenGivesAnAdoptedWindowBackForTheNextOpen)
{
    HWND app = CreateWindowExA(0, "STATIC", "app", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
    HWND child = CreateWindowExA(0, "STATIC", "c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, app, NULL, NULL, NULL);
    // The visible bit is left out on both sides, because the open and the close may show or hide
    // the window; the other style bits have to come back unchanged.
    const LONG before = GetWindowLongA(app, GWL_STYLE) & ~WS_VISIBLE;
    scriptedDeviceResults = {D3DERR_NOTAVAILABLE};
    EXPECT_FALSE(grSstWinOpen((FxU32)(uintptr_t)app, GR_RESOLUTION_640x480, 0, 0, 0, 2, 1));
    EXPECT_EQ(GetWindowLongA(app, GWL_STYLE) & ~WS_VISIBLE, before);
    // Reads the child's own style bit; IsWindowVisible would also depend on whether the parent is
    // shown.
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE);
    // The next open saves the window's own style, not a stripped one, and its
    // close gives that back.
    ShowWindow(app, SW_SHOW);
    // The single scripted result was spent on the first open, so this one gets its device.
    ASSERT_TRUE(grSstWinOpen((FxU32)(uintptr_t)app, GR_RESOLUTION_640x480, 0, 0, 0, 2, 1));
    EXPECT_EQ(display.savedWindowStyle & ~WS_VISIBLE, before);
    grSstWinClose();
    EXPECT_EQ(GetWindowLongA(app, GWL_STYLE) & ~WS_VISIBLE, before);
    DestroyWindow(app);
}

// Resource creations made to fail, one at a time: the n-th call of one kind.
namespace {

// One value for each replaceable creation function below; the kind chosen by the test is the only
// one that is counted.
enum FailingKind { ALLOCATION, TEXTURE, SPRITE, RENDER_TARGET, OFFSCREEN_SURFACE };
FailingKind failingKind;
int failingCall, callsSoFar;

// Counts only calls of the chosen kind, since the second half is not evaluated for the others, and
// fails exactly one of them. With TEXTURE and 2, the first texture is made, the second fails and a
// third would be made again.
bool failsNow(FailingKind kind)
{
    return kind == failingKind && ++callsSoFar == failingCall;
}

// Reports failure as a null pointer, whereas the other replacements return an error code; calls
// not chosen go on to the real function.
void *failingAllocation(SIZE_T size, DWORD type)
{
    return failsNow(ALLOCATION) ? NULL : DEFAULT_DISPLAY_PLATFORM.allocateMemory(size, type);
}

HRESULT failingTexture(IDirect3DDevice9 *device, const void *image, UINT imageSize, UINT width, UINT height,
                       DWORD usage, D3DPOOL pool, IDirect3DTexture9 **texture)
{
    if (failsNow(TEXTURE)) return E_OUTOFMEMORY;
    return DEFAULT_DISPLAY_PLATFORM.createTextureFromImage(device, image, imageSize, width, height, usage, pool, texture);
}

HRESULT failingSprite(IDirect3DDevice9 *device, ID3DXSprite **sprite)
{
    if (failsNow(SPRITE)) return E_OUTOFMEMORY;
    return DEFAULT_DISPLAY_PLATFORM.createSprite(device, sprite);
}

// Serves the two output targets and the read-back target alike, which is why the latter is call 3
// of this kind.
HRESULT failingRenderTarget(IDirect3DDevice9 *device, UINT width, UINT height, D3DFORMAT format,
                            IDirect3DSurface9 **surface)
{
    if (failsNow(RENDER_TARGET)) return D3DERR_OUTOFVIDEOMEMORY;
    return DEFAULT_DISPLAY_PLATFORM.createRenderTarget(device, width, height, format, surface);
}

HRESULT failingOffscreen(IDirect3DDevice9 *device, UINT width, UINT height, D3DFORMAT format,
                         IDirect3DSurface9 **surface)
{
    if (failsNow(OFFSCREEN_SURFACE)) return D3DERR_OUTOFVIDEOMEMORY;
    return DEFAULT_DISPLAY_PLATFORM.createOffscreenSurface(device, width, height, format, surface);
}

} // namespace

TEST_F(OpenFailureTest, AResourceThatCannotBeMadeFailsTheOpenAndReleasesTheRest)
{
    // The call numbers count within one kind, starting at 1: the three frame buffers are
    // allocations 1 to 3 and the overlay image is the fourth. The error is the code the
    // replacement returns, or the out-of-memory code for a null allocation.
    static const struct { FailingKind kind; int call; const char *error; const char *name; } rows[] = {
        {ALLOCATION, 1, "8007000E", "frame buffer 0"},
        {ALLOCATION, 3, "8007000E", "frame buffer 2"},
        {ALLOCATION, 4, "8007000E", "overlay image"},
        {TEXTURE, 1, "8007000E", "staging texture"},
        {TEXTURE, 2, "8007000E", "overlay texture"},
        {SPRITE, 1, "8007000E", "sprite"},
        {RENDER_TARGET, 1, "8876017C", "render target 0"},
        {RENDER_TARGET, 2, "8876017C", "render target 1"},
        {OFFSCREEN_SURFACE, 1, "8876017C", "read-back surface"},
        {RENDER_TARGET, 3, "8876017C", "read-back target"},
    };
    displayPlatform.allocateMemory = failingAllocation;
    displayPlatform.createTextureFromImage = failingTexture;
    displayPlatform.createSprite = failingSprite;
    displayPlatform.createRenderTarget = failingRenderTarget;
    displayPlatform.createOffscreenSurface = failingOffscreen;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        prepareLogFolder();
        failingKind = r.kind;
        failingCall = r.call;
        callsSoFar = 0;
        EXPECT_FALSE(openGlide());
        // Equality shows two things: the failing call was reached, and no further resource of that
        // kind was asked for afterwards.
        EXPECT_EQ(callsSoFar, r.call) << "the failing call was not reached";
        EXPECT_TRUE(nothingOpen());
        EXPECT_EQ(cursorDisplayCount(), 0);
        // Failed opens do not count as the first open; the successful one at the end sets this to
        // 1.
        EXPECT_EQ(display.firstOpenDone, 0);
        std::vector<std::string> lines = readLogLines();
        ASSERT_GE(lines.size(), 2u);
        // The failing open goes through the close before it logs its error, so these two lines
        // come last, in this order.
        EXPECT_EQ(lines[lines.size() - 2], "grSstWinClose()");
        EXPECT_EQ(lines.back(), std::string("DEVFALSE ERR=") + r.error);
    }
    // The counter is raised before it is compared, so it never equals 0 and every creation goes
    // through, although the replacements are still installed.
    failingCall = 0;
    ASSERT_TRUE(openGlide());
    EXPECT_EQ(display.firstOpenDone, 1);
}

// Hides just this one function; any other name is looked up as usual.
static FARPROC noWriteWatch(HMODULE module, const char *name)
{
    return strcmp(name, "ResetWriteWatch") == 0 ? NULL : GetProcAddress(module, name);
}

// Unlike the failures above, this one comes after the device, the frame buffers and the sprite are
// made but before the render targets, and the open returns without releasing them.
TEST_F(OpenFailureTest, NoWriteWatchLeavesAHalfOpenDeviceForTheClose)
{
    displayPlatform.findFunction = noWriteWatch;
    EXPECT_FALSE(openGlide());
    EXPECT_EQ(readLogLines().back(), "DEVOK") << "nothing is logged after DEVOK";
    EXPECT_TRUE(display.d3dDevice && lfbBuffers[0] && overlaySprite);
    EXPECT_FALSE(display.renderTargets[0] || readbackSurface);
    EXPECT_EQ(display.firstOpenDone, 0);
    // Calls made on the half-open device find no render target and do no harm.
    grBufferClear(0, 0, 0);
    grBufferSwap(0);
    grRenderBuffer(GR_BUFFER_FRONTBUFFER);
    // The shutdown has to release what the failed open left; the checks after it find every
    // pointer cleared and the cursor count back at 0.
    grGlideShutdown();
    EXPECT_TRUE(nothingOpen());
    EXPECT_EQ(cursorDisplayCount(), 0);
}
