// Storage of the frame-buffer emulation's resources and lock state.
#include "lfb_state.h"

FxU8 *lfbBuffers[LFB_BUFFER_COUNT];
IDirect3DTexture9 *overlayStagingTexture;
IDirect3DTexture9 *overlayTexture;
ID3DXSprite *overlaySprite;
IDirect3DSurface9 *readbackTarget;
IDirect3DSurface9 *readbackSurface;
GetWriteWatchFunction getWriteWatchEntry;
ResetWriteWatchFunction resetWriteWatchEntry;
FxBool lfbLocked;
FxBool relockAfterSwap;
GrLfbInfo_t savedLfbInfo;
GrColorFormat_t lfbWriteColorFormat;

// The render-target index whose reduction readbackSurface holds, -1 for none.
FxI32 readbackIndex = -1;
bool readbackKept;

void invalidateReadback()
{
    readbackIndex = -1;
    readbackKept = false;
}
