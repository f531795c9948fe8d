/*
 * Points the live device at a writable copy of its method table, so that chosen methods can be
 * replaced. Call hookDeviceMethods first, then replaceDeviceMethod or countDeviceStateSets, and
 * unhookDeviceMethods at the end. The original table itself is never written.
 */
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
    // Needs an open device that is not hooked yet, since the table found here is the one put back
    // later.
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

int deviceStateSets;

namespace {
typedef HRESULT(__stdcall *SetState)(IDirect3DDevice9 *, D3DRENDERSTATETYPE, DWORD);
typedef HRESULT(__stdcall *SetStageState)(IDirect3DDevice9 *, DWORD, D3DTEXTURESTAGESTATETYPE, DWORD);
SetState realSetState;
SetStageState realSetStageState;

HRESULT __stdcall countSetState(IDirect3DDevice9 *device, D3DRENDERSTATETYPE state, DWORD value)
{
    deviceStateSets++;
    return realSetState(device, state, value);
}

HRESULT __stdcall countSetStageState(IDirect3DDevice9 *device, DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                     DWORD value)
{
    deviceStateSets++;
    return realSetStageState(device, stage, state, value);
}
} // namespace

void countDeviceStateSets()
{
    realSetState = (SetState)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::SetRenderState),
                                                 (void *)countSetState);
    realSetStageState = (SetStageState)replaceDeviceMethod(
        deviceMethodSlot(&IDirect3DDevice9::SetTextureStageState), (void *)countSetStageState);
    deviceStateSets = 0;
}

void unhookDeviceMethods()
{
    // Restores only a device that still uses the copy, so calling this without a hook, or after
    // the device pointer became null, changes no table.
    if (originalMethods && display.d3dDevice && *(void ***)display.d3dDevice == hookedMethods)
        *(void ***)display.d3dDevice = originalMethods;
    originalMethods = nullptr;
}
