// The window open and close on Wine's real device in the virtual desktop:
// what the open creates, in which sizes, and what the close gives back.
// White-box: the library's records are read directly.
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "lfb_state.h"

namespace {

D3DSURFACE_DESC surfaceDesc(IDirect3DSurface9 *surface)
{
    D3DSURFACE_DESC desc = {};
    if (surface) surface->GetDesc(&desc);
    return desc;
}


} // namespace

TEST(WindowOpen, OpensAt640x480AndCloseReleasesEverything)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    ASSERT_TRUE(display.d3dDevice);
    EXPECT_EQ(display.glideWidth, 640u);
    EXPECT_EQ(display.glideHeight, 480u);
    EXPECT_EQ(display.outputWidth, 640u);
    EXPECT_EQ(display.outputHeight, 480u);
    EXPECT_EQ(glideState.backBufferIndex, 0);
    EXPECT_EQ(glideState.renderBufferIndex, 0);
    for (int i = 0; i < 2; i++) {
        D3DSURFACE_DESC d = surfaceDesc(display.renderTargets[i]);
        EXPECT_EQ(d.Width, 640u) << "render target " << i;
        EXPECT_EQ(d.Height, 480u) << "render target " << i;
        EXPECT_EQ(d.Format, D3DFMT_X8R8G8B8) << "render target " << i;
        EXPECT_EQ(renderTargetPixel(i, 320, 240), 0u) << "render target " << i << " not cleared black";
    }
    IDirect3DSurface9 *bound = NULL;
    ASSERT_EQ(display.d3dDevice->GetRenderTarget(0, &bound), D3D_OK);
    EXPECT_EQ(bound, display.renderTargets[0]) << "the open's swap binds renderTargets[0]";
    bound->Release();
    for (int i = 0; i < 3; i++) EXPECT_TRUE(lfbBuffers[i]) << "frame buffer " << i;
    EXPECT_TRUE(readbackSurface && readbackTarget && overlaySprite && overlayStagingTexture && overlayTexture);

    grSstWinClose();
    EXPECT_FALSE(display.d3dDevice);
    EXPECT_FALSE(display.d3dObject);
    EXPECT_FALSE(display.directDraw);
    EXPECT_FALSE(display.renderTargets[0] || display.renderTargets[1]);
    EXPECT_FALSE(lfbBuffers[0] || lfbBuffers[1] || lfbBuffers[2]);
    EXPECT_FALSE(readbackSurface || readbackTarget || overlaySprite || overlayStagingTexture || overlayTexture);
}

TEST(BufferClear, ClearsTheDrawnTargetInTheOpenColourFormat)
{
    clearSettings();
    static const struct { GrColorFormat_t format; GrColor_t color; FxU32 expected; } rows[] = {
        {GR_COLORFORMAT_ARGB, 0x00FF0000, 0xFF0000},
        {GR_COLORFORMAT_ARGB, 0x11223344, 0x223344},
        {GR_COLORFORMAT_ABGR, 0x11223344, 0x443322},
        {GR_COLORFORMAT_RGBA, 0x00FF0000, 0x00FF00},
        {GR_COLORFORMAT_RGBA, 0x11223344, 0x112233},
        {GR_COLORFORMAT_BGRA, 0x11223344, 0x332211},
        {7, 0x11223344, 0x112233},
    };
    for (const auto &r : rows) {
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_UPPER_LEFT, r.format));
        grBufferClear(r.color, 0x80, 0xFFFF);
        EXPECT_EQ(drawnPixel(100, 100), r.expected)
            << std::hex << "format " << r.format << " colour 0x" << r.color;
        EXPECT_EQ(renderTargetPixel(1, 100, 100), 0u) << "the other target was cleared too";
        grSstWinClose();
    }
}

TEST(BufferSwap, PresentsTheBackBufferAndExchangesTheTargets)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    grBufferClear(0x0000FF, 0, 0);                   // into the back buffer, target 0
    grBufferSwap(1);
    EXPECT_EQ(glideState.backBufferIndex, 1);
    EXPECT_EQ(glideState.renderBufferIndex, 1);
    IDirect3DSurface9 *bound = NULL, *backBuffer = NULL;
    ASSERT_EQ(display.d3dDevice->GetRenderTarget(0, &bound), D3D_OK);
    EXPECT_EQ(bound, display.renderTargets[1]);
    bound->Release();
    grBufferClear(0x00FF00, 0, 0);
    EXPECT_EQ(renderTargetPixel(1, 5, 5), 0x00FF00u) << "drawing goes to the new back buffer";
    EXPECT_EQ(renderTargetPixel(0, 5, 5), 0x0000FFu) << "the presented front buffer changed";
    // The device's own back buffer, which the swap stretches onto, has the output size.
    ASSERT_EQ(display.d3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    D3DSURFACE_DESC desc = surfaceDesc(backBuffer);
    EXPECT_EQ(desc.Width, 640u);
    EXPECT_EQ(desc.Height, 480u);
    backBuffer->Release();
    grSstWinClose();
}
