// The platform calls of the window open and the frame buffer that a test
// must be able to stand in for: the ones that can block (the retry's sleep,
// the wallpaper broadcast, the message box) and the creations whose failure a
// real device never shows on demand.
// Each member starts as the plain platform call.
#ifndef GLIDE2X_DISPLAY_PLATFORM_H
#define GLIDE2X_DISPLAY_PLATFORM_H

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

struct DisplayPlatform {
    void (*sleep)(DWORD milliseconds);
    void (*restoreWallpaper)(void);
    IDirect3D9 *(*createDirect3D)(UINT sdkVersion);
    HRESULT (*createDevice)(IDirect3D9 *d3d, HWND focusWindow, DWORD behaviour,
                            D3DPRESENT_PARAMETERS *parameters, IDirect3DDevice9 **device);
    void *(*allocateMemory)(SIZE_T size, DWORD allocationType);
    HRESULT (*createTextureFromImage)(IDirect3DDevice9 *device, const void *image, UINT imageSize,
                                      UINT width, UINT height, DWORD usage, D3DPOOL pool,
                                      IDirect3DTexture9 **texture);
    HRESULT (*createSprite)(IDirect3DDevice9 *device, ID3DXSprite **sprite);
    HRESULT (*createRenderTarget)(IDirect3DDevice9 *device, UINT width, UINT height,
                                  D3DFORMAT format, IDirect3DSurface9 **surface);
    HRESULT (*createOffscreenSurface)(IDirect3DDevice9 *device, UINT width, UINT height,
                                      D3DFORMAT format, IDirect3DSurface9 **surface);
    FARPROC (*findFunction)(HMODULE module, const char *name);
    // The frame-buffer calls' failure notes: a box with no owner, no caption
    // and an OK button, which waits for a user.
    void (*showMessage)(const char *text);
};

extern DisplayPlatform displayPlatform;

// The record as it is at load, for a test to put back.
extern const DisplayPlatform DEFAULT_DISPLAY_PLATFORM;

#endif
