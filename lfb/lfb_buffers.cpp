// The CPU buffers: which one a Glide buffer names, and which of their pages
// the application wrote.
#include "lfb_internal.h"
#include "display.h"
#include "display_platform.h"
#include "glide_state.h"

FxI32 selectRenderTarget(GrBuffer_t buffer)
{
    if (buffer > GR_BUFFER_AUXBUFFER) return -1;
    // Indices restored from a snapshot may hold anything; only their low bit
    // names a target.
    FxI32 back = glideState.backBufferIndex & 1;
    return buffer == GR_BUFFER_FRONTBUFFER ? back ^ 1 : back;
}

bool lfbResourcesReady()
{
    if (!display.d3dDevice || !display.renderTargets[0] || !display.renderTargets[1]) return false;
    for (FxU8 *b : lfbBuffers)
        if (!b) return false;
    return overlayStagingTexture && overlayTexture && readbackTarget && readbackSurface && getWriteWatchEntry &&
           resetWriteWatchEntry && display.glideWidth > 0 && display.glideHeight > 0;
}

bool lfbWatchUnreset[2];

FxU32 lfbBufferBytes()
{
    return display.glideWidth * display.glideHeight * 4;
}

bool queryWrittenPages(FxI32 index, LfbWrittenPages *pages)
{
    static PVOID addresses[LFB_MAX_PAGES];
    ULONG_PTR count = LFB_MAX_PAGES;
    ULONG pageSize = 0;
    pages->count = 0;
    pages->pageSize = 0;
    FxU8 *base = lfbBuffers[index];
    FxU32 bytes = lfbBufferBytes();
    if (getWriteWatchEntry(0, base, bytes, addresses, &count, &pageSize) != 0 || pageSize == 0) return false;
    if (count > LFB_MAX_PAGES) count = LFB_MAX_PAGES;
    uint64_t previous = 0;
    for (ULONG_PTR n = 0; n < count; n++) {
        uintptr_t at = (uintptr_t)addresses[n];
        if (at < (uintptr_t)base || at >= (uintptr_t)base + bytes) continue;
        uint64_t offset = at - (uintptr_t)base;
        // The row arithmetic counts on ascending pages.
        if (pages->count > 0 && offset <= previous) continue;
        pages->offsets[pages->count++] = previous = offset;
    }
    pages->pageSize = pageSize;
    return true;
}

void showLfbMessage(const char *text)
{
    displayPlatform.showMessage(text);
}
