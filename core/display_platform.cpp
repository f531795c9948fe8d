// The plain platform calls behind the window open's seams.
#include "display_platform.h"

static void platformSleep(DWORD milliseconds)
{
    Sleep(milliseconds);
}

static void platformRestoreWallpaper(void)
{
    // With a NULL path Windows goes back to the default wallpaper; the change is broadcast but not
    // written to the user profile.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, NULL, SPIF_SENDWININICHANGE);
}

static IDirect3D9 *platformCreateDirect3D(UINT sdkVersion)
{
    // Failure shows as NULL, not as an HRESULT.
    return Direct3DCreate9(sdkVersion);
}

static HRESULT platformCreateDevice(IDirect3D9 *d3d, HWND focusWindow, DWORD behaviour,
                                    D3DPRESENT_PARAMETERS *parameters, IDirect3DDevice9 **device)
{
    // Hardware device on the default adapter, with no fallback; Direct3D may write corrected
    // values back into the parameters.
    return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focusWindow, behaviour, parameters, device);
}

static void *platformAllocateMemory(SIZE_T size, DWORD allocationType)
{
    // Pages come zeroed, or NULL on failure. The caller's flags decide on write watching, and
    // VirtualFree with MEM_RELEASE frees the block.
    return VirtualAlloc(NULL, size, allocationType, PAGE_READWRITE);
}

static HRESULT platformCreateTextureFromImage(IDirect3DDevice9 *device, const void *image, UINT imageSize,
                                              UINT width, UINT height, DWORD usage, D3DPOOL pool,
                                              IDirect3DTexture9 **texture)
{
    // One level, the format from the image, no filtering, no colour key.
    return D3DXCreateTextureFromFileInMemoryEx(device, image, imageSize, width, height, 1, usage,
                                               D3DFMT_UNKNOWN, pool, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                               0, NULL, NULL, texture);
}

static HRESULT platformCreateSprite(IDirect3DDevice9 *device, ID3DXSprite **sprite)
{
    return D3DXCreateSprite(device, sprite);
}

static HRESULT platformCreateRenderTarget(IDirect3DDevice9 *device, UINT width, UINT height,
                                          D3DFORMAT format, IDirect3DSurface9 **surface)
{
    // TRUE makes the surface lockable, which Direct3D 9 refuses for multisampled targets.
    return device->CreateRenderTarget(width, height, format, D3DMULTISAMPLE_NONE, 0, TRUE, surface, NULL);
}

static HRESULT platformCreateOffscreenSurface(IDirect3DDevice9 *device, UINT width, UINT height,
                                              D3DFORMAT format, IDirect3DSurface9 **surface)
{
    // System memory, as GetRenderTargetData requires of its destination, along with the source's
    // size and format.
    return device->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM, surface, NULL);
}

static FARPROC platformFindFunction(HMODULE module, const char *name)
{
    // NULL for a name the module does not export; findWriteWatch relies on this.
    return GetProcAddress(module, name);
}

static void platformShowMessage(const char *text)
{
    MessageBoxA(NULL, text, "", MB_OK);
}

// Filled by position, so the order must match the member order in DisplayPlatform.
const DisplayPlatform DEFAULT_DISPLAY_PLATFORM = {
    platformSleep,
    platformRestoreWallpaper,
    platformCreateDirect3D,
    platformCreateDevice,
    platformAllocateMemory,
    platformCreateTextureFromImage,
    platformCreateSprite,
    platformCreateRenderTarget,
    platformCreateOffscreenSurface,
    platformFindFunction,
    platformShowMessage,
};

// A writable copy that callers go through: replacing an entry redirects its calls, and assigning
// the defaults undoes that.
DisplayPlatform displayPlatform = DEFAULT_DISPLAY_PLATFORM;
