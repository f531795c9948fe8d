// The frame-buffer lock. The library has no CPU-addressable picture, so each
// Glide buffer gets a write-watched CPU buffer: a read lock fills it with the
// reduced picture, a write lock fills every page written since the last
// write lock with the marker so that the unlock can tell the application's
// pixels from untouched ones.
#include "lfb_internal.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"

static bool isReadLock(GrLock_t type)
{
    return type == GR_LFB_READ_ONLY || type == (GR_LFB_READ_ONLY | GR_LFB_NOIDLE);
}

static bool isWriteLock(GrLock_t type)
{
    return type == GR_LFB_WRITE_ONLY || type == (GR_LFB_WRITE_ONLY | GR_LFB_NOIDLE);
}

// The reduced picture, top row first whatever the origin, packed at
// 2 x glideWidth bytes per row.
static bool readPicture(FxI32 index)
{
    if (!reduceRenderTarget(index, "lfblock str failed", "lfblock rtdata failed")) return false;
    D3DLOCKED_RECT locked;
    if (FAILED(readbackSurface->LockRect(&locked, NULL, D3DLOCK_READONLY))) {
        showLfbMessage("lfblock lockbuf failed");
        return false;
    }
    LfbRegion screen = readbackRegion(0, 0, display.glideWidth, display.glideHeight);
    lfbCopyRegionOut((const FxU8 *)locked.pBits, locked.Pitch, screen, lfbBuffers[index], display.glideWidth * 2);
    readbackSurface->UnlockRect();
    return true;
}

static void markUnits(FxU8 *start, size_t bytes)
{
    FxU16 *unit = (FxU16 *)start;
    for (size_t i = 0; i < bytes / 2; i++) unit[i] = LFB_UNWRITTEN_PIXEL;
}

// False when the written pages cannot be known; the whole buffer is marked
// then, so that the unlock merges no pixel of an earlier lock again, whatever
// the watch reports.
static bool markUnwrittenPages(FxI32 index)
{
    static LfbWrittenPages pages;
    FxU32 bytes = lfbBufferBytes();
    bool known = queryWrittenPages(index, &pages);
    if (!known) {
        markUnits(lfbBuffers[index], bytes);
    } else {
        for (size_t n = 0; n < pages.count; n++) {
            uint64_t end = pages.offsets[n] + pages.pageSize;
            if (end > bytes) end = bytes;
            markUnits(lfbBuffers[index] + pages.offsets[n], (size_t)(end - pages.offsets[n]));
        }
    }
    // The fill itself must not count as written; a buffer left unwatched
    // reports every page again and has all of them filled.
    if (!lfbWatchUnreset[index]) resetWriteWatchEntry(lfbBuffers[index], bytes);
    return known;
}

extern "C" FxBool FX_CALL grLfbLock(GrLock_t type, GrBuffer_t buffer, GrLfbWriteMode_t writeMode,
                                    GrOriginLocation_t origin, FxBool pixelPipeline, GrLfbInfo_t *info)
{
    logApiCall("grLfbLock()");
    FxI32 index = selectRenderTarget(buffer);
    if (index < 0 || !info || !lfbResourcesReady()) return FXFALSE;
    bool read = isReadLock(type), write = isWriteLock(type);
    bool prepared = true;
    if (read) prepared = readPicture(index);
    else if (write) prepared = markUnwrittenPages(index);
    // A read delivers 16-bit pixels packed whatever mode was asked for.
    glideState.lfbBytesPerPixel = read ? 2 : (FxU8)lfbPixelSize(writeMode);
    glideState.lfbStride = glideState.lfbBytesPerPixel * display.glideWidth;
    info->strideInBytes = glideState.lfbStride;
    info->writeMode = writeMode == GR_LFBWRITEMODE_ANY ? 0 : writeMode;
    info->origin = origin == GR_ORIGIN_ANY ? 0 : origin;
    // A failed read-back or watch query still hands out the buffer as it
    // stands, described as a lock would describe it: many programs never
    // test the result and read or write through lfbPtr all the same.
    if (read || write) info->lfbPtr = lfbBuffers[index];
    if (write) {
        glideState.lfbWriteMode = info->writeMode;
        glideState.lfbOrigin = info->origin;
    }
    // The aux buffer's writes go to a buffer of their own, never merged.
    if (buffer == GR_BUFFER_AUXBUFFER) info->lfbPtr = lfbBuffers[LFB_AUX_BUFFER];
    glideState.lfbPixelPipeline = (FxU8)pixelPipeline;
    glideState.lfbLockBuffer = buffer;
    glideState.lfbLockType = type;
    // ... but its content is not what a lock promises: no lock is held.
    if (!prepared) {
        lfbLocked = 0;
        return FXFALSE;
    }
    lfbLocked = 1;
    // memmove: the swap locks again into savedLfbInfo itself.
    memmove(&savedLfbInfo, info, sizeof(savedLfbInfo));
    return FXTRUE;
}

extern "C" void FX_CALL grLfbWriteColorFormat(GrColorFormat_t colorFormat)
{
    logApiCall("grLfbWriteColorFormat()");
    lfbWriteColorFormat = colorFormat;
}

extern "C" void FX_CALL grLfbWriteColorSwizzle(FxBool swizzleBytes, FxBool swapWords)
{
    logApiCall("grLfbWriteColorSwizzle()");
}

extern "C" void FX_CALL grLfbConstantAlpha(GrAlpha_t alpha)
{
    logApiCall("grLfbConstantAlpha()");
}

extern "C" void FX_CALL grLfbConstantDepth(FxU16 depth)
{
    logApiCall("grLfbConstantDepth()");
}
