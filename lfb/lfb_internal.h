// What the lock, the unlock and the region calls share: the buffer-to-target
// rule, the written-page query, the reduction of a render target into the
// read-back surfaces, the merge of the staging texture and the front-buffer
// present.
#ifndef GLIDE2X_LFB_INTERNAL_H
#define GLIDE2X_LFB_INTERNAL_H

#include "lfb_state.h"
#include "lfb_convert.h"

// The render-target index of a Glide buffer, -1 for a buffer above the aux
// buffer (compared signed).
FxI32 selectRenderTarget(GrBuffer_t buffer);

// The device and every frame-buffer resource exist.
bool lfbResourcesReady();

// Sized for the largest screen, 1600 x 1200 x 4 bytes in 4096-byte pages
// (1875 of them).
enum { LFB_MAX_PAGES = 2000 };

struct LfbWrittenPages {
    uint64_t offsets[LFB_MAX_PAGES];   // from the buffer start, ascending
    size_t count;
    FxU32 pageSize;
};

// The pages of lfbBuffers[index] written since the watch was last reset,
// without resetting it. False when the query fails; pages outside the buffer
// are dropped.
bool queryWrittenPages(FxI32 index, LfbWrittenPages *pages);

FxU32 lfbBufferBytes();

// Per render-target index: the last unlock found most of the screen written,
// so the next write lock leaves the watch as it is (see lfbWatchPays).
extern bool lfbWatchUnreset[2];

// renderTargets[index] reduced into readbackSurface, kept while nothing can
// have changed the target's pixels. With messages, a failed step shows its
// text.
// The render-target index whose reduction readbackSurface holds, -1 for none.
extern FxI32 readbackIndex;
// A region clipped to the screen and to the read-back surface as it is.
LfbRegion readbackRegion(FxU32 x, FxU32 y, FxU32 width, FxU32 height);
bool reduceRenderTarget(FxI32 index, const char *reduceFailure, const char *readbackFailure);
// The reduced picture in readbackSurface copied into memory of our own,
// rows 2 x glideWidth bytes apart; NULL when the surface cannot be locked.
// Kept until the next reduction or invalidateReadback.
const FxU8 *keptReduction();
extern bool readbackKept;

// Draws the unlocked staging texture's rows [first, end) over
// renderTargets[index] and puts the Glide state back through its setters. An
// empty range uploads and draws nothing.
void mergeOverlay(FxI32 index, LfbRows rows);

// Locks rows [first, end) of the staging texture for the CPU, and with
// `clear` sets every texel of them to 0; a caller that writes every texel of
// the rows itself passes false. The rows earlier merges left texels in are
// cleared first, so that outside [first, end) the staging texture, and the
// overlay once it is uploaded, hold nothing the draw could sample.
HRESULT lockStagingRows(LfbRows rows, bool clear, D3DLOCKED_RECT *locked);

void presentFrontBuffer();

void showLfbMessage(const char *text);

#endif
