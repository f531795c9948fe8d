// Locks on Wine's device: the info record and the lock fields of the state
// record by type, write mode and origin, the buffers handed out, the marker
// fill of written pages, and read locks of a cleared and a drawn picture read
// back as RGB 565. Failed device steps are made real by putting surfaces of
// the wrong pool in place of the library's.
#include <string.h>
#include "lfb_test_support.h"
#include "glide_state.h"
#include "lfb_internal.h"
#include "device_hooks.h"

namespace {

class LfbLock : public LfbTest {};

void *const UNTOUCHED_POINTER = (void *)0x1234;

FxU16 bufferUnit(int index, size_t unit)
{
    return ((const FxU16 *)lfbBuffers[index])[unit];
}

// The first unit of the buffer that is not the marker, or -1.
long firstUnmarkedUnit(int index)
{
    size_t units = display.glideWidth * display.glideHeight * 2;
    for (size_t i = 0; i < units; i++)
        if (bufferUnit(index, i) != LFB_UNWRITTEN_PIXEL) return (long)i;
    return -1;
}

HRESULT __stdcall refuseReadback(IDirect3DDevice9 *, IDirect3DSurface9 *, IDirect3DSurface9 *)
{
    return D3DERR_INVALIDCALL;
}

enum PointerKind { BACK, FRONT, AUX, UNCHANGED };

} // namespace

TEST_F(LfbLock, InfoAndStateByTypeModeAndOrigin)
{
    static const struct {
        GrLock_t type;
        GrBuffer_t buffer;
        GrLfbWriteMode_t mode;
        GrOriginLocation_t origin;
        FxU32 stride;
        FxI32 reportedMode, reportedOrigin;
        PointerKind pointer;
        bool recordsWriteFields;
    } cases[] = {
        {GR_LFB_READ_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_ANY, GR_ORIGIN_ANY, 1280, 0, 0, BACK, false},
        // A read delivers 16-bit pixels whatever the mode, and says so.
        {GR_LFB_READ_ONLY | GR_LFB_NOIDLE, GR_BUFFER_FRONTBUFFER, GR_LFBWRITEMODE_888, 1, 1280, 4, 1, FRONT, false},
        {GR_LFB_READ_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_1555_DEPTH, 0, 1280, 14, 0, BACK, false},
        {GR_LFB_READ_ONLY, GR_BUFFER_AUXBUFFER, GR_LFBWRITEMODE_565, 0, 1280, 0, 0, AUX, false},
        {GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_8888, 0, 2560, 5, 0, BACK, true},
        {GR_LFB_WRITE_ONLY | GR_LFB_NOIDLE, GR_BUFFER_FRONTBUFFER, GR_LFBWRITEMODE_1555, 1, 1280, 2, 1, FRONT, true},
        {GR_LFB_WRITE_ONLY, GR_BUFFER_AUXBUFFER, GR_LFBWRITEMODE_ANY, GR_ORIGIN_ANY, 1280, 0, 0, AUX, true},
        {GR_LFB_WRITE_ONLY, -1, GR_LFBWRITEMODE_565_DEPTH, 0, 2560, 12, 0, BACK, true},
        {GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_ZA16, 0, 1280, 15, 0, BACK, true},
        {2, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_555_DEPTH, 1, 2560, 13, 1, UNCHANGED, false},
        {2, GR_BUFFER_AUXBUFFER, GR_LFBWRITEMODE_565, 0, 1280, 0, 0, AUX, false},
    };
    grLfbWriteColorFormat(GR_COLORFORMAT_RGBA);
    open();
    EXPECT_EQ(lfbWriteColorFormat, 0) << "every open starts from 0";
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " buffer " << c.buffer << " mode " << c.mode
                                        << " origin " << c.origin);
        glideState.lfbWriteMode = 0x77;
        glideState.lfbOrigin = 0x66;
        GrLfbInfo_t info = newLockInfo();
        info.lfbPtr = UNTOUCHED_POINTER;
        ASSERT_EQ(grLfbLock(c.type, c.buffer, c.mode, c.origin, 0x101, &info), FXTRUE);
        void *expected = c.pointer == BACK    ? (void *)lfbBuffers[backIndex()]
                         : c.pointer == FRONT ? (void *)lfbBuffers[frontIndex()]
                         : c.pointer == AUX   ? (void *)lfbBuffers[LFB_AUX_BUFFER]
                                              : UNTOUCHED_POINTER;
        EXPECT_EQ(info.lfbPtr, expected);
        EXPECT_EQ(info.size, sizeof(info));
        EXPECT_EQ(info.strideInBytes, c.stride);
        EXPECT_EQ(info.writeMode, c.reportedMode);
        EXPECT_EQ(info.origin, c.reportedOrigin);
        EXPECT_EQ(glideState.lfbBytesPerPixel, c.stride / 640);
        EXPECT_EQ(glideState.lfbStride, c.stride);
        EXPECT_EQ(glideState.lfbPixelPipeline, 1) << "the low 8 bits of 0x101";
        EXPECT_EQ(glideState.lfbLockType, c.type);
        EXPECT_EQ(glideState.lfbLockBuffer, c.buffer);
        EXPECT_EQ(glideState.lfbWriteMode, c.recordsWriteFields ? c.reportedMode : 0x77);
        EXPECT_EQ(glideState.lfbOrigin, c.recordsWriteFields ? c.reportedOrigin : 0x66);
        EXPECT_EQ(lfbLocked, 1);
        EXPECT_EQ(memcmp(&savedLfbInfo, &info, sizeof(info)), 0);
        EXPECT_EQ(grLfbUnlock(c.type, c.buffer), FXTRUE);
        EXPECT_EQ(lfbLocked, 0);
    }
    EXPECT_TRUE(shownMessages().empty());
}

TEST_F(LfbLock, RefusedCallsReturnFalseAndChangeNothing)
{
    static FxU16 pixels[16];
    static const struct {
        const char *name;
        const char *logLine;
        FxBool (*call)(GrLfbInfo_t *info);
        bool withDevice;
    } cases[] = {
        {"lock of buffer 3", "grLfbLock()",
         [](GrLfbInfo_t *i) { return grLfbLock(GR_LFB_WRITE_ONLY, 3, 0, 0, 0, i); }, true},
        {"lock of the largest buffer", "grLfbLock()",
         [](GrLfbInfo_t *i) { return grLfbLock(GR_LFB_READ_ONLY, 0x7FFFFFFF, 0, 0, 0, i); }, true},
        {"lock without info", "grLfbLock()",
         [](GrLfbInfo_t *) { return grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, 0, 0, 0, NULL); }, true},
        {"unlock of buffer 5", "grLfbUnlock()", [](GrLfbInfo_t *) { return grLfbUnlock(GR_LFB_WRITE_ONLY, 5); }, true},
        {"region read without destination", "grLfbReadRegion()",
         [](GrLfbInfo_t *) { return grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, 1, 1, 2, NULL); }, true},
        {"region read of buffer 3", "grLfbReadRegion()",
         [](GrLfbInfo_t *) { return grLfbReadRegion(3, 0, 0, 1, 1, 2, pixels); }, true},
        {"region write without source", "grLfbWriteRegion()",
         [](GrLfbInfo_t *) { return grLfbWriteRegion(GR_BUFFER_BACKBUFFER, 0, 0, 0, 1, 1, 2, NULL); }, true},
        {"region write of buffer 3", "grLfbWriteRegion()",
         [](GrLfbInfo_t *) { return grLfbWriteRegion(3, 0, 0, 0, 1, 1, 2, pixels); }, true},
        {"lock without a device", "grLfbLock()",
         [](GrLfbInfo_t *i) { return grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, 0, 0, 0, i); }, false},
        {"read lock without a device", "grLfbLock()",
         [](GrLfbInfo_t *i) { return grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, 0, 0, 0, i); }, false},
        {"unlock without a device", "grLfbUnlock()",
         [](GrLfbInfo_t *) { return grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_FRONTBUFFER); }, false},
        {"region read without a device", "grLfbReadRegion()",
         [](GrLfbInfo_t *) { return grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, 4, 4, 8, pixels); }, false},
        {"region write without a device", "grLfbWriteRegion()",
         [](GrLfbInfo_t *) { return grLfbWriteRegion(GR_BUFFER_FRONTBUFFER, 0, 0, 0, 4, 4, 8, pixels); }, false},
    };
    for (const auto &c : cases) {
        if (c.withDevice && !display.d3dDevice) open();
        if (!c.withDevice && display.d3dDevice) grSstWinClose();
        GrLfbInfo_t info = newLockInfo();
        info.lfbPtr = UNTOUCHED_POINTER;
        GrLfbInfo_t before = info;
        memset(pixels, 0xA5, sizeof(pixels));
        GlideState state = stateSnapshot();
        FxBool locked = lfbLocked;
        startCallLog();
        EXPECT_EQ(c.call(&info), FXFALSE) << c.name;
        std::vector<std::string> lines = stopCallLog();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), c.logLine) << c.name;
        EXPECT_EQ(memcmp(&info, &before, sizeof(info)), 0) << c.name;
        EXPECT_EQ(differingStateBytes(state, stateSnapshot()), "") << c.name;
        EXPECT_EQ(lfbLocked, locked) << c.name;
        for (FxU16 p : pixels) EXPECT_EQ(p, 0xA5A5) << c.name;
    }
}

TEST_F(LfbLock, WriteLockFillsWrittenPagesWithTheMarker)
{
    open();
    GrLfbInfo_t info = newLockInfo();
    ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, 0, 0, 0, &info), FXTRUE);
    // The zero fill at the open counts as written: all of the buffer.
    EXPECT_EQ(firstUnmarkedUnit(backIndex()), -1);
    FxU16 *units = (FxU16 *)info.lfbPtr;
    units[5 * 2048 + 3] = 0xF800;
    units[100 * 2048] = 0x001F;
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    // A write the watch does not see stays: only reported pages are filled.
    units[7 * 2048 + 1] = 0x07E0;
    resetWriteWatchEntry(info.lfbPtr, 640 * 480 * 4);
    units[5 * 2048 + 3] = 0xF800;
    ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, 0, 0, 0, &info), FXTRUE);
    EXPECT_EQ(firstUnmarkedUnit(backIndex()), 7 * 2048 + 1);
    EXPECT_EQ(units[7 * 2048 + 1], 0x07E0);
    EXPECT_EQ(units[100 * 2048], 0x001F) << "a page written before the reset is not reported again";
    EXPECT_EQ(units[5 * 2048 + 3], LFB_UNWRITTEN_PIXEL);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    units[7 * 2048 + 1] = LFB_UNWRITTEN_PIXEL;
    // The copy of a read lock counts as written too.
    ASSERT_EQ(grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_BACKBUFFER, 0, 0, 0, &info), FXTRUE);
    EXPECT_EQ(units[0], 0) << "the cleared picture";
    grLfbUnlock(GR_LFB_READ_ONLY, GR_BUFFER_BACKBUFFER);
    ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, 0, 0, 0, &info), FXTRUE);
    EXPECT_EQ(firstUnmarkedUnit(backIndex()), -1);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    // Aux locks work on the back buffer's watch and never fill the aux buffer.
    lfbBuffers[LFB_AUX_BUFFER][0] = 0x55;
    ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_AUXBUFFER, 0, 0, 0, &info), FXTRUE);
    EXPECT_EQ(info.lfbPtr, (void *)lfbBuffers[LFB_AUX_BUFFER]);
    EXPECT_EQ(lfbBuffers[LFB_AUX_BUFFER][0], 0x55);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_AUXBUFFER);
}

TEST_F(LfbLock, ReadLockDeliversThePictureTopRowFirst)
{
    for (GrOriginLocation_t origin : {GR_ORIGIN_UPPER_LEFT, GR_ORIGIN_LOWER_LEFT}) {
        SCOPED_TRACE(testing::Message() << "origin " << origin);
        open(origin);
        grBufferClear(0x0000FF00, 0, 0);
        // A white triangle near Glide row 10, which is near the bottom of
        // the screen with the lower-left origin.
        GrVertex a = vertexAt(10, 10), b = vertexAt(30, 10), c = vertexAt(10, 30);
        grDrawTriangle(&a, &b, &c);
        RECT red = {600, 0, 640, 4}, grey = {600, 476, 640, 480};
        display.d3dDevice->ColorFill(display.renderTargets[backIndex()], &red, 0x00FF0000);
        display.d3dDevice->ColorFill(display.renderTargets[backIndex()], &grey, 0x00808080);
        display.d3dDevice->ColorFill(display.renderTargets[frontIndex()], NULL, 0x000000FF);
        GrLfbInfo_t info = newLockInfo();
        ASSERT_EQ(grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, origin, 0, &info), FXTRUE);
        ASSERT_EQ(info.lfbPtr, (void *)lfbBuffers[backIndex()]);
        // The copy is packed at 2 x width bytes whatever the mode asked for.
        EXPECT_EQ(info.strideInBytes, 1280u);
        const FxU16 *rows = (const FxU16 *)info.lfbPtr;
        int triangleRow = origin == GR_ORIGIN_LOWER_LEFT ? 480 - 1 - 12 : 12;
        int clearRow = origin == GR_ORIGIN_LOWER_LEFT ? 12 : 480 - 1 - 12;
        EXPECT_EQ(rows[triangleRow * 640 + 12], 0xFFFF);
        EXPECT_EQ(rows[clearRow * 640 + 12], 0x07E0);
        EXPECT_EQ(rows[0 * 640 + 620], 0xF800);
        // 0x80 in all three: 16, 32, 16 after truncation; the device may round.
        FxU16 g = rows[479 * 640 + 620];
        EXPECT_NEAR(g >> 11, 16, 1) << std::hex << g;
        EXPECT_NEAR((g >> 5) & 0x3F, 32, 1) << std::hex << g;
        EXPECT_NEAR(g & 0x1F, 16, 1) << std::hex << g;
        grLfbUnlock(GR_LFB_READ_ONLY, GR_BUFFER_BACKBUFFER);
        ASSERT_EQ(grLfbLock(GR_LFB_READ_ONLY | GR_LFB_NOIDLE, GR_BUFFER_FRONTBUFFER, 0, 0, 0, &info), FXTRUE);
        EXPECT_EQ(((const FxU16 *)info.lfbPtr)[320 * 640 + 7], 0x001F);
        grLfbUnlock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER);
        grSstWinClose();
    }
}

namespace {

UINT __stdcall failingWriteWatch(DWORD, PVOID, SIZE_T, PVOID *, ULONG_PTR *, ULONG *)
{
    return 1;
}

// Fails every call after the first `passing` ones.
int watchCallsPassing;
GetWriteWatchFunction realWriteWatch;
UINT __stdcall writeWatchFailingLater(DWORD f, PVOID b, SIZE_T s, PVOID *a, ULONG_PTR *c, ULONG *p)
{
    if (watchCallsPassing-- > 0) return realWriteWatch(f, b, s, a, c, p);
    return 1;
}

} // namespace

// Many programs never test what grLfbLock returns and write through lfbPtr
// all the same: a lock whose read-back or page query fails says FXFALSE and
// holds no lock, but hands out the buffer, as it stands (a failed page query
// marks all of it), with the layout of a lock described in the record and in
// the state alike.
TEST_F(LfbLock, AFailedLockSaysSoButHandsOutTheBufferAsItStands)
{
    open();
    IDirect3DSurface9 *wrongPool = NULL;
    ASSERT_EQ(display.d3dDevice->CreateOffscreenPlainSurface(640, 480, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &wrongPool,
                                                             NULL),
              D3D_OK);
    enum Failure { REDUCTION, READBACK, SURFACE_LOCK, PAGE_QUERY };
    static const struct {
        const char *name;
        Failure failure;
        GrLock_t type;
        GrBuffer_t buffer;
        const char *message;
        FxU32 stride;
    } cases[] = {
        {"reduction", REDUCTION, GR_LFB_READ_ONLY, GR_BUFFER_BACKBUFFER, "lfblock str failed", 1280},
        {"read-back", READBACK, GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, "lfblock rtdata failed", 1280},
        {"surface lock", SURFACE_LOCK, GR_LFB_READ_ONLY | GR_LFB_NOIDLE, GR_BUFFER_BACKBUFFER,
         "lfblock lockbuf failed", 1280},
        {"read-back of the aux buffer", READBACK, GR_LFB_READ_ONLY, GR_BUFFER_AUXBUFFER, "lfblock rtdata failed",
         1280},
        {"page query", PAGE_QUERY, GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, NULL, 2560},
        {"page query of the front buffer", PAGE_QUERY, GR_LFB_WRITE_ONLY | GR_LFB_NOIDLE, GR_BUFFER_FRONTBUFFER,
         NULL, 2560},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shownMessages().clear();
        invalidateReadback();
        int index = c.buffer == GR_BUFFER_FRONTBUFFER ? frontIndex() : backIndex();
        FxU8 *handedOut = c.buffer == GR_BUFFER_AUXBUFFER ? lfbBuffers[LFB_AUX_BUFFER] : lfbBuffers[index];
        IDirect3DSurface9 *originalTarget = readbackTarget;
        GetWriteWatchFunction originalWatch = getWriteWatchEntry;
        D3DLOCKED_RECT held;
        if (c.failure == REDUCTION) {
            // A system-memory surface cannot receive a StretchRect.
            readbackTarget = wrongPool;
        } else if (c.failure == READBACK) {
            hookDeviceMethods();
            replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::GetRenderTargetData), (void *)refuseReadback);
        } else if (c.failure == SURFACE_LOCK) {
            // A reduction kept from a first read, then the surface held.
            GrLfbInfo_t first = newLockInfo();
            ASSERT_EQ(grLfbLock(GR_LFB_READ_ONLY, c.buffer, 0, 0, 0, &first), FXTRUE);
            grLfbUnlock(GR_LFB_READ_ONLY, c.buffer);
            ASSERT_EQ(readbackSurface->LockRect(&held, NULL, 0), D3D_OK);
        } else {
            getWriteWatchEntry = failingWriteWatch;
        }
        memset(lfbBuffers[index], 0x5A, 640 * 480 * 4);
        GrLfbInfo_t saved = savedLfbInfo;
        GrLfbInfo_t info = newLockInfo();
        info.lfbPtr = UNTOUCHED_POINTER;
        EXPECT_EQ(grLfbLock(c.type, c.buffer, GR_LFBWRITEMODE_8888, GR_ORIGIN_LOWER_LEFT, FXTRUE, &info), FXFALSE);
        readbackTarget = originalTarget;
        getWriteWatchEntry = originalWatch;
        unhookDeviceMethods();
        if (c.failure == SURFACE_LOCK) readbackSurface->UnlockRect();

        EXPECT_EQ(info.lfbPtr, (void *)handedOut);
        EXPECT_EQ(info.strideInBytes, c.stride);
        EXPECT_EQ(info.writeMode, GR_LFBWRITEMODE_8888);
        EXPECT_EQ(info.origin, GR_ORIGIN_LOWER_LEFT);
        EXPECT_EQ(glideState.lfbStride, c.stride);
        EXPECT_EQ(glideState.lfbBytesPerPixel, c.stride / 640);
        EXPECT_EQ(glideState.lfbPixelPipeline, 1);
        if (c.failure == PAGE_QUERY) {
            EXPECT_EQ(glideState.lfbWriteMode, GR_LFBWRITEMODE_8888);
            EXPECT_EQ(glideState.lfbOrigin, GR_ORIGIN_LOWER_LEFT);
        }
        EXPECT_EQ(lfbLocked, 0) << "no lock is held";
        EXPECT_EQ(memcmp(&savedLfbInfo, &saved, sizeof(saved)), 0) << "only a lock held is saved for the swap";
        if (c.failure == PAGE_QUERY) {
            // The pages of the last lock are not known: all of them are marked.
            EXPECT_EQ(firstUnmarkedUnit(index), -1) << "a unit left unmarked";
        } else {
            EXPECT_EQ(lfbBuffers[index][0], 0x5A) << "no stale picture copied";
            EXPECT_EQ(lfbBuffers[index][640 * 480 * 4 - 1], 0x5A);
        }
        EXPECT_EQ(shownMessages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});

        // The program goes on as if it had its lock: it writes a whole
        // screen of pixels at the stride it was told, and unlocks.
        for (FxU32 y = 0; y < 480; y++) memset((FxU8 *)info.lfbPtr + y * info.strideInBytes, 0x11, info.strideInBytes);
        EXPECT_EQ(grLfbUnlock(c.type, c.buffer), FXTRUE);
        EXPECT_EQ(lfbLocked, 0);
        GrLfbInfo_t again = newLockInfo();
        EXPECT_EQ(grLfbLock(c.type, c.buffer, GR_LFBWRITEMODE_565, 0, 0, &again), FXTRUE) << "the next lock works";
        EXPECT_EQ(grLfbUnlock(c.type, c.buffer), FXTRUE);
    }
    wrongPool->Release();
}

namespace {

UINT __stdcall failingWatchReset(LPVOID, SIZE_T)
{
    return 1;
}

} // namespace

// A write lock whose page query fails cannot tell which pages hold the last
// lock's pixels; it still leaves none of them to be merged again, over a
// picture changed since. Only what the program writes after it is merged.
TEST_F(LfbLock, AFailedPageQueryLeavesNoEarlierPixelToMergeAgain)
{
    const FxU32 GREY = 0x404040;
    const int PX = 7, PY = 5, BY = 300;
    static const struct {
        const char *name;
        bool wholeScreenFirst;  // the earlier write leaves the buffer unwatched
        bool resetFails;
    } cases[] = {
        {"a watched buffer", false, false},
        {"the watch reset failing too", false, true},
        {"a buffer left unwatched", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        fillTarget(backIndex(), GREY);
        GrLfbInfo_t info = newLockInfo();
        ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, 0, 0, &info), FXTRUE);
        FxU16 *units = (FxU16 *)info.lfbPtr;
        if (c.wholeScreenFirst) {
            for (int i = 0; i < 640 * 480; i++) units[i] = 0xF800;
        } else {
            units[PY * 640 + PX] = 0xF800;
        }
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        ASSERT_EQ(renderTargetPixel(backIndex(), PX, PY), 0xFF0000u) << "the earlier merge";
        ASSERT_EQ(lfbWatchUnreset[backIndex()], c.wholeScreenFirst);

        fillTarget(backIndex(), GREY);
        GetWriteWatchFunction realQuery = getWriteWatchEntry;
        ResetWriteWatchFunction realReset = resetWriteWatchEntry;
        getWriteWatchEntry = failingWriteWatch;
        if (c.resetFails) resetWriteWatchEntry = failingWatchReset;
        info = newLockInfo();
        EXPECT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, 0, 0, &info), FXFALSE)
            << "the failed query is reported";
        getWriteWatchEntry = realQuery;
        resetWriteWatchEntry = realReset;
        ASSERT_EQ(info.lfbPtr, (void *)lfbBuffers[backIndex()]);
        ((FxU16 *)info.lfbPtr)[BY * 640 + PX] = 0x001F;
        EXPECT_EQ(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER), FXTRUE);

        std::vector<FxU32> pixels = renderTargetPixels(backIndex());
        ASSERT_EQ(pixels.size(), 640u * 480u);
        EXPECT_EQ(pixels[BY * 640 + PX], 0x0000FFu) << "the pixel written after the failed lock";
        size_t stale = 0;
        for (size_t i = 0; i < pixels.size(); i++)
            if (i != (size_t)(BY * 640 + PX) && pixels[i] != GREY) stale++;
        EXPECT_EQ(stale, 0u) << "pixels written before the failed lock were merged again; (" << PX << ", " << PY
                             << ") is 0x" << std::hex << pixels[PY * 640 + PX];
        grSstWinClose();
    }
}

// The swap unlocks a held lock, presents, and locks again; when that lock
// fails, the program still holds its lock as far as it knows, so the lock
// stays held and no swap exchanges the buffers under it.
TEST_F(LfbLock, AHeldLockWhoseRelockFailsStaysHeldOverTheSwap)
{
    open();
    int back = backIndex(), render = glideState.renderBufferIndex;
    for (GrLock_t type : {GR_LFB_READ_ONLY, GR_LFB_WRITE_ONLY}) {
        SCOPED_TRACE(testing::Message() << "lock type " << type);
        GrLfbInfo_t info = newLockInfo();
        ASSERT_EQ(grLfbLock(type, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, 0, 0, &info), FXTRUE);
        GetWriteWatchFunction originalWatch = getWriteWatchEntry;
        if (type == GR_LFB_READ_ONLY) {
            hookDeviceMethods();
            replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::GetRenderTargetData), (void *)refuseReadback);
        } else {
            // The swap's unlock finds the written pages; its relock fails.
            realWriteWatch = originalWatch;
            watchCallsPassing = 1;
            getWriteWatchEntry = writeWatchFailingLater;
            ((FxU16 *)info.lfbPtr)[5 * 640 + 7] = 0xF800;
        }
        grBufferSwap(0);
        getWriteWatchEntry = originalWatch;
        unhookDeviceMethods();
        EXPECT_EQ(lfbLocked, 1);
        EXPECT_EQ(backIndex(), back);
        EXPECT_EQ(glideState.renderBufferIndex, render);
        EXPECT_EQ(savedLfbInfo.lfbPtr, (void *)lfbBuffers[back]);
        EXPECT_EQ(savedLfbInfo.strideInBytes, 1280u);
        if (type == GR_LFB_WRITE_ONLY) {
            EXPECT_EQ(renderTargetPixel(back, 7, 5), 0xFF0000u) << "merged at the swap";
        }
        // The next swap takes the lock again, still on the same buffers.
        grBufferSwap(0);
        EXPECT_EQ(lfbLocked, 1);
        EXPECT_EQ(backIndex(), back);
        EXPECT_EQ(grLfbUnlock(type, GR_BUFFER_BACKBUFFER), FXTRUE);
    }
    // With the lock given back, swaps exchange the buffers again.
    grBufferSwap(0);
    EXPECT_EQ(backIndex(), back ^ 1);
    EXPECT_EQ(lfbLocked, 0);
}

// A snapshot restored while a lock is held can name a buffer that the
// close's unlock refuses. The close ends the lock all the same: the next
// open holds none, and its swaps exchange the buffers.
TEST_F(LfbLock, TheCloseEndsALockItsUnlockRefuses)
{
    open();
    GrLfbInfo_t info = newLockInfo();
    ASSERT_EQ(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, 0, 0, &info), FXTRUE);
    grBufferSwap(0);
    ASSERT_EQ(lfbLocked, 1);
    ASSERT_EQ(relockAfterSwap, 1);
    GlideState restored = stateSnapshot();
    restored.lfbLockBuffer = 7;
    GrState snapshot;
    memcpy(&snapshot, &restored, sizeof(restored));
    grGlideSetState(&snapshot);
    grSstWinClose();
    EXPECT_EQ(lfbLocked, 0) << "the close left the lock held";
    EXPECT_EQ(relockAfterSwap, 0);

    open();
    EXPECT_EQ(lfbLocked, 0) << "the open inherited a lock";
    const int back = backIndex();
    grBufferClear(0x00FF0000, 0, 0);
    grBufferSwap(0);
    EXPECT_EQ(backIndex(), back ^ 1) << "the swap kept the buffers where they were";
    EXPECT_EQ(renderTargetPixel(frontIndex(), 20, 20), 0xFF0000u) << "the cleared buffer is not the front one";
    EXPECT_EQ(lfbLocked, 0);
}

TEST_F(LfbLock, ColorFormatIsStoredAndTheOthersOnlyLog)
{
    static const struct {
        const char *logLine;
        void (*call)();
        GrColorFormat_t storedFormat;
    } cases[] = {
        {"grLfbWriteColorFormat()", [] { grLfbWriteColorFormat(7); }, 7},
        {"grLfbWriteColorSwizzle()", [] { grLfbWriteColorSwizzle(FXTRUE, FXTRUE); }, 7},
        {"grLfbConstantAlpha()", [] { grLfbConstantAlpha(0x80); }, 7},
        {"grLfbConstantDepth()", [] { grLfbConstantDepth(0x1234); }, 7},
        {"grLfbWriteColorFormat()", [] { grLfbWriteColorFormat(GR_COLORFORMAT_ARGB); }, 0},
    };
    open();
    for (const auto &c : cases) {
        GlideState state = stateSnapshot();
        startCallLog();
        c.call();
        EXPECT_EQ(stopCallLog(), std::vector<std::string>{c.logLine});
        EXPECT_EQ(lfbWriteColorFormat, c.storedFormat) << c.logLine;
        EXPECT_EQ(differingStateBytes(state, stateSnapshot()), "") << c.logLine;
    }
}
