/*
 * Opens the library on a real device, reads its render targets and states back, and closes it
 * after a test. The pixel readers share one locking helper: it either reports a test failure and
 * leaves nothing locked, or hands over a read-only lock that the reader must undo. Pixels and
 * device states are reached through the library's own display record, so a window has to be open
 * before they are read.
 */
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"

bool openGlide(GrScreenResolution_t resolution, GrOriginLocation_t origin, GrColorFormat_t format)
{
    return grSstWinOpen(0, resolution, GR_REFRESH_60Hz, format, origin, 2, 1) == FXTRUE;
}

static bool lockTarget(int index, D3DLOCKED_RECT *locked, D3DSURFACE_DESC *desc)
{
    if (index < 0 || index > 1 || !display.renderTargets[index]) {
        ADD_FAILURE() << "no render target " << index;
        return false;
    }
    IDirect3DSurface9 *surface = display.renderTargets[index];
    surface->GetDesc(desc);
    HRESULT hr = surface->LockRect(locked, NULL, D3DLOCK_READONLY);
    if (FAILED(hr)) {
        ADD_FAILURE() << "LockRect of render target " << index << " failed: 0x" << std::hex << hr;
        return false;
    }
    return true;
}

FxU32 renderTargetPixel(int index, int x, int y)
{
    D3DLOCKED_RECT locked;
    D3DSURFACE_DESC desc;
    // 0xDEADBEEF can't be mistaken for a pixel, since pixels come back with the top byte cleared.
    if (!lockTarget(index, &locked, &desc)) return 0xDEADBEEF;
    FxU32 value = 0xDEADBEEF;
    if (x >= 0 && y >= 0 && (UINT)x < desc.Width && (UINT)y < desc.Height)
        value = ((const FxU32 *)((const BYTE *)locked.pBits + y * locked.Pitch))[x] & 0x00FFFFFF;
    else
        ADD_FAILURE() << "pixel " << x << "," << y << " outside the target";
    display.renderTargets[index]->UnlockRect();
    return value;
}

FxU32 drawnPixel(int x, int y)
{
    // The mask keeps the index within the two targets lockTarget accepts: 2 gives 0, 3 gives 1.
    return renderTargetPixel(glideState.renderBufferIndex & 1, x, y);
}

std::vector<FxU32> renderTargetPixels(int index)
{
    std::vector<FxU32> pixels;
    D3DLOCKED_RECT locked;
    D3DSURFACE_DESC desc;
    if (!lockTarget(index, &locked, &desc)) return pixels;
    // Rows are packed without the surface's pitch padding: at 640 wide, pixel (3,2) lands at 2 *
    // 640 + 3 = 1283.
    pixels.resize((size_t)desc.Width * desc.Height);
    for (UINT y = 0; y < desc.Height; y++) {
        const FxU32 *row = (const FxU32 *)((const BYTE *)locked.pBits + y * locked.Pitch);
        for (UINT x = 0; x < desc.Width; x++) pixels[(size_t)y * desc.Width + x] = row[x] & 0x00FFFFFF;
    }
    display.renderTargets[index]->UnlockRect();
    return pixels;
}

GlideState stateSnapshot()
{
    GrState buffer;
    grGlideGetState(&buffer);
    GlideState s;
    memcpy(&s, &buffer, sizeof(s));
    return s;
}

std::string differingStateBytes(const GlideState &expected, const GlideState &got)
{
    const unsigned char *e = (const unsigned char *)&expected, *g = (const unsigned char *)&got;
    std::string text;
    char item[48];
    for (size_t i = 0; i < sizeof(GlideState); i++)
        if (e[i] != g[i]) {
            snprintf(item, sizeof(item), " [%u] expected %02X got %02X", (unsigned)i, e[i], g[i]);
            text += item;
        }
    return text;
}

void startCallLog()
{
    // The folder is made and the old log deleted before logging starts, so stopCallLog reads this
    // run's lines alone.
    prepareLogFolder();
    callLogEnabled = 1;
}

std::vector<std::string> stopCallLog()
{
    callLogEnabled = 0;
    return readLogLines();
}

DWORD deviceRenderState(D3DRENDERSTATETYPE state)
{
    // Keeps this value if the device writes none, so a failed query shows in the result.
    DWORD value = 0xDEADBEEF;
    display.d3dDevice->GetRenderState(state, &value);
    return value;
}

DWORD deviceStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state)
{
    DWORD value = 0xDEADBEEF;
    display.d3dDevice->GetTextureStageState(stage, state, &value);
    return value;
}

void DeviceTest::TearDown()
{
    // A test that opened no device, or closed it itself, has nothing to close here.
    if (display.d3dDevice) grSstWinClose();
}

GrVertex vertexAt(float x, float y, float r, float g, float b, float a)
{
    GrVertex v;
    memset(&v, 0, sizeof(v));
    v.x = x;
    v.y = y;
    v.r = r;
    v.g = g;
    v.b = b;
    v.a = a;
    v.oow = 1.0f;
    return v;
}

::testing::AssertionResult colorNear(FxU32 expected, FxU32 got, int tolerance)
{
    // All four bytes are compared, the top one too: 0xFF102030 against a read-back 0x00102030
    // fails at any tolerance below 255.
    for (int shift = 0; shift < 32; shift += 8) {
        int e = (int)((expected >> shift) & 0xFF), g = (int)((got >> shift) & 0xFF);
        if (abs(e - g) > tolerance) {
            // Formatted first: an AssertionResult does not keep stream flags.
            char text[80];
            snprintf(text, sizeof(text), "expected 0x%06X got 0x%06X (tolerance %d)", (unsigned)expected,
                     (unsigned)got, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}
