#include "device_hooks.h"
#include "display.h"

namespace {
// IUnknown's three and IDirect3DDevice9's own.
const int DEVICE_METHODS = 119;
void *hookedMethods[DEVICE_METHODS];
void **originalMethods;
}

void hookDeviceMethods()
{
    originalMethods = *(void ***)display.d3dDevice;
    memcpy(hookedMethods, originalMethods, sizeof(hookedMethods));
    *(void ***)display.d3dDevice = hookedMethods;
}

void *replaceDeviceMethod(int slot, void *replacement)
{
    void *previous = hookedMethods[slot];
    hookedMethods[slot] = replacement;
    return previous;
}

void unhookDeviceMethods()
{
    if (originalMethods && display.d3dDevice && *(void ***)display.d3dDevice == hookedMethods)
        *(void ***)display.d3dDevice = originalMethods;
    originalMethods = nullptr;
}
