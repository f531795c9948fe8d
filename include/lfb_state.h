// The linear-frame-buffer emulation: CPU buffers the application reads and
// writes, the overlay that merges written pixels into the picture, the
// read-back surfaces, and the state of the current lock. Made by the window
// open, released by the close, shared with the swap.
#ifndef GLIDE2X_LFB_STATE_H
#define GLIDE2X_LFB_STATE_H

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include "glide.h"

// The value a write lock stores in every 16-bit unit of a page written since
// the previous write lock, so the unlock can tell untouched pixels.
enum { LFB_UNWRITTEN_PIXEL = 0x1002 };

// Front and back buffer (by render-target index), then the aux buffer.
enum { LFB_BUFFER_COUNT = 3, LFB_AUX_BUFFER = 2 };

typedef UINT(WINAPI *GetWriteWatchFunction)(DWORD flags, PVOID base, SIZE_T size, PVOID *addresses,
                                            ULONG_PTR *count, ULONG *pageSize);
typedef UINT(WINAPI *ResetWriteWatchFunction)(LPVOID base, SIZE_T size);

// glideWidth x glideHeight x 4 bytes each, write-watched.
extern FxU8 *lfbBuffers[LFB_BUFFER_COUNT];
extern IDirect3DTexture9 *overlayStagingTexture;   // system memory
extern IDirect3DTexture9 *overlayTexture;          // default pool, dynamic
extern ID3DXSprite *overlaySprite;
extern IDirect3DSurface9 *readbackTarget;          // Glide size, R5G6B5, lockable
extern IDirect3DSurface9 *readbackSurface;         // Glide size, R5G6B5, system memory
extern GetWriteWatchFunction getWriteWatchEntry;
extern ResetWriteWatchFunction resetWriteWatchEntry;
extern FxBool lfbLocked;
extern FxBool relockAfterSwap;
extern GrLfbInfo_t savedLfbInfo;
extern GrColorFormat_t lfbWriteColorFormat;

// The reduced picture in readbackSurface stays valid for repeated reads
// until something may change a render target: every draw, clear, merge,
// swap and change of the render buffer calls this.
void invalidateReadback();

// The overlay textures are made anew, all zero: no row of them holds the
// texels of an earlier merge, whatever the last device left.
void forgetOverlayRows();

#endif
