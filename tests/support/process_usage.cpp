/*
 * Measures what the process holds by asking the system directly, without keeping state between
 * calls. The per-device figure comes from the difference between two such counts taken around
 * repeated device creation and release.
 */
#include <d3d9.h>
#include "process_usage.h"

static BOOL CALLBACK countWindow(HWND, LPARAM count)
{
    ++*(unsigned *)count;
    return TRUE;
}

ProcessUsage processUsage()
{
    ProcessUsage u = {};
    for (uintptr_t value = 4; value < 0x40000; value += 4) {
        DWORD flags;
        if (GetHandleInformation((HANDLE)value, &flags)) u.handles++;
    }
    EnumThreadWindows(GetCurrentThreadId(), countWindow, (LPARAM)&u.windows);
    MEMORY_BASIC_INFORMATION info;
    for (const BYTE *at = NULL; VirtualQuery(at, &info, sizeof(info)) == sizeof(info);
         at = (const BYTE *)info.BaseAddress + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) u.committed += info.RegionSize;
        // A region ending at the top of the address space wraps its end to zero; without this stop
        // the walk would start over.
        if ((uintptr_t)info.BaseAddress + info.RegionSize < (uintptr_t)info.BaseAddress) break;
    }
    return u;
}

unsigned wineHandlesPerDevice(HWND window, const D3DPRESENT_PARAMETERS &parameters)
{
    const unsigned cycles = 10;
    unsigned before = processUsage().handles;
    for (unsigned i = 0; i < cycles; i++) {
        IDirect3D9 *d3d = Direct3DCreate9(31);
        if (!d3d) return 0;
        D3DPRESENT_PARAMETERS p = parameters;
        IDirect3DDevice9 *device = NULL;
        if (SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0x82, &p, &device)))
            device->Release();
        d3d->Release();
    }
    unsigned after = processUsage().handles;
    // Rounds up, so a partial leak still counts: 21 handles over 10 cycles give (21 + 9) / 10 = 3.
    return after > before ? (after - before + cycles - 1) / cycles : 0;
}
