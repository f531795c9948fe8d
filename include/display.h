// The display globals: Direct3D objects, the window and the sizes in use.
#ifndef GLIDE2X_DISPLAY_H
#define GLIDE2X_DISPLAY_H

#include <windows.h>
#include <d3d9.h>
#include <ddraw.h>
#include "glide.h"

struct DisplayContext {
    IDirect3D9 *d3dObject;
    IDirect3DDevice9 *d3dDevice;     // null while no device is open
    IDirectDraw *directDraw;
    D3DPRESENT_PARAMETERS presentParameters;
    IDirect3DSurface9 *renderTargets[2];   // Glide front and back buffers
    HWND outputWindow;
    FxBool windowAdopted;
    FxI32 savedWindowStyle;
    FxU32 glideWidth, glideHeight;
    FxU32 outputWidth, outputHeight;
    float scaleX, scaleY;
    FxI32 colorFormat;
    FxU32 refreshRate;
    float gammaSetting;
    FxBool firstOpenDone;
    FxU32 lastSwapTime;
    FxU32 lastRetraceTime;
};

extern DisplayContext display;

// Binds a render target as the one drawn to. Binding resets the device
// viewport to the whole target, and the viewport holds the clip window: the
// one in force is set again, so a clip window set once holds across swaps
// and buffer changes.
void bindRenderTarget(IDirect3DSurface9 *target);

// Takes the Glide size from outputWidth/outputHeight and sets the sizes,
// scales and base gamma from the registry.
void readRegistrySettings();

#endif
