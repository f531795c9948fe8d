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
