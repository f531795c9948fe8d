// The render states at work on Wine's real device: quads and triangles drawn
// straight through the device after the setters ran, and the render-target
// pixels read back exactly. Colours are saturated or halves so that blending
// rounds by at most one step; sample points keep away from edges unless an
// edge is what is tested.
#include <functional>
#include "device_test.h"
#include "display.h"
#include "glide_state.h"

namespace {

// The field order is the one Direct3D expects for VERTEX_FORMAT: position with rhw, diffuse
// colour, then one texture coordinate pair. sizeof(Vertex) is passed as the stride, 16 + 4 + 8 =
// 28 bytes, so a field added here without a matching format flag shifts what the device reads.
struct Vertex { float x, y, z, rhw; DWORD color; float u, v; };
// XYZRHW marks the positions as already transformed: x and y are pixels of the target and no
// matrix applies. The viewport still cuts the drawing, which the clip window test relies on.
const DWORD VERTEX_FORMAT = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

void drawTriangle(const Vertex (&v)[3])
{
    display.d3dDevice->SetFVF(VERTEX_FORMAT);
    // The vertices are read from the caller's memory during the call, so arrays on the stack are
    // enough and no vertex buffer has to be kept.
    display.d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex));
}

void drawRect(float x0, float y0, float x1, float y1, DWORD argb, float z = 0.5f)
{
    // Strip order is top left, top right, bottom left, bottom right, giving two triangles that
    // share a diagonal. All four texture coordinates are 0.5, the middle of the texture, so the
    // whole quad gets one texel colour and nothing depends on wrapping or filtering.
    Vertex quad[4] = {{x0, y0, z, 1, argb, 0.5f, 0.5f}, {x1, y0, z, 1, argb, 0.5f, 0.5f},
                      {x0, y1, z, 1, argb, 0.5f, 0.5f}, {x1, y1, z, 1, argb, 0.5f, 0.5f}};
    display.d3dDevice->SetFVF(VERTEX_FORMAT);
    display.d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
}

// Uses the output size and not 640x480, so the quad also covers the target when the Resolution
// setting scales it. Anything left undrawn was then kept out by state, not by the quad's own
// edges.
void drawScreen(DWORD argb, float z = 0.5f) { drawRect(0, 0, (float)display.outputWidth, (float)display.outputHeight, argb, z); }

// The whole target, whatever viewport the clip window left.
void clearTarget(DWORD rgb)
{
    // Direct3D limits Clear to the current viewport, so the viewport is widened for the clear and
    // put back after it. Otherwise pixels outside a clip window would keep their old contents.
    // Only the colour is cleared; tests that need fresh depth must get it another way.
    D3DVIEWPORT9 kept;
    display.d3dDevice->GetViewport(&kept);
    D3DVIEWPORT9 all = {0, 0, display.outputWidth, display.outputHeight, 0.0f, 1.0f};
    display.d3dDevice->SetViewport(&all);
    display.d3dDevice->Clear(0, NULL, D3DCLEAR_TARGET, rgb, 1.0f, 0);
    display.d3dDevice->SetViewport(&kept);
}

// Colour and alpha from the vertices, as the drawing code's iterated sources.
void iteratedColorAndAlpha()
{
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, 0);
    // Not in the alpha table: the fallback selects the iterated alpha.
    grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, 0);
}

// Returns NULL when creation fails. Otherwise the caller owns the one reference and must unbind
// and release the texture before closing.
IDirect3DTexture9 *oneTexelTexture(DWORD argb)
{
    IDirect3DTexture9 *texture = NULL;
    if (FAILED(display.d3dDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, NULL)))
        return NULL;
    // With a single texel the row pitch does not matter: the first DWORD at pBits is the whole
    // image, in the same ARGB order as the argument.
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, NULL, 0);
    *(DWORD *)locked.pBits = argb;
    texture->UnlockRect(0);
    return texture;
}

} // namespace

TEST(BlendPixels, FactorsOfEachColumn)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    // Needed for the alpha blend rows: without it the alpha would come from the constant colour
    // and the 0x80 in the drawn colours would never reach the blender.
    iteratedColorAndAlpha();
    // Source alpha traced: 0x80 is 128/255, so red gives 255 * 128/255 = 0x80 and the blue
    // background keeps 255 * 127/255 = 0x7F. For 6 as destination the background is scaled by one
    // minus the source: red 0xFF * (1 - 0x40/255) = 0xBF, green 0x80 * (1 - 0x80/255) = 0x40.
    static const struct {
        const char *name;
        GrAlphaBlendFnc_t source, destination;
        DWORD drawn, background, expected;
    } cases[] = {
        {"off", 4, 0, 0x80FF0000, 0x0000FF, 0xFF0000},
        {"source alpha", 1, 5, 0x80FF0000, 0x0000FF, 0x80007F},
        {"one one", 4, 4, 0xFF400000, 0x002040, 0x402040},
        // 2 and 6 name the destination colour as a source factor, the source
        // colour as a destination factor.
        {"2 as source", 2, 0, 0xFF808080, 0xFF4000, 0x802000},
        {"2 as destination", 0, 2, 0xFF808080, 0xFF4000, 0x802000},
        {"6 as source", 6, 0, 0xFF808080, 0xFF4000, 0x006080},
        {"6 as destination", 0, 6, 0xFF408000, 0xFF8000, 0xBF4000},
        {"unknown factors are zero", 9, 9, 0xFFFFFFFF, 0xFFFFFF, 0x000000},
    };
    for (const auto &c : cases) {
        // Only the colour factors vary. The alpha pair stays at 4 and 0, one and zero, so the
        // first row is the one where both pairs are the identity and the drawn alpha of 0x80 must
        // have no effect.
        grAlphaBlendFunction(c.source, c.destination, 4, 0);
        clearTarget(c.background);
        drawScreen(c.drawn);
        EXPECT_TRUE(colorNear(c.expected, drawnPixel(320, 240), 1)) << c.name;
    }
    grSstWinClose();
}

TEST(AlphaTestPixels, ReferenceLowByteAndNeverPassing)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    // The default alpha combine takes the alpha of the constant colour.
    grConstantColorValue(0x40FFFFFF);
    // The tested alpha is 0x40 in each row. References count by their low byte: 0x140 acts as
    // 0x40, so GREATER fails, while 0x13F acts as 0x3F and passes. GR_CMP_NEVER and the unknown
    // function 12 both let the quad through.
    static const struct { GrCmpFnc_t function; GrAlpha_t reference; bool drawn; } cases[] = {
        {GR_CMP_GREATER, 0x3F, true},   {GR_CMP_GREATER, 0x40, false}, {GR_CMP_GREATER, 0x140, false},
        {GR_CMP_GREATER, 0x13F, true},  {GR_CMP_LESS, 0x41, true},     {GR_CMP_LESS, 0x40, false},
        {GR_CMP_EQUAL, 0x40, true},     {GR_CMP_EQUAL, 0x240, true},   {GR_CMP_NOTEQUAL, 0x40, false},
        {GR_CMP_LEQUAL, 0x40, true},    {GR_CMP_GEQUAL, 0x41, false},  {GR_CMP_NEVER, 0xFF, true},
        {GR_CMP_ALWAYS, 0xFF, true},    {12, 0xFF, true},
    };
    for (const auto &c : cases) {
        grAlphaTestFunction(c.function);
        grAlphaTestReferenceValue(c.reference);
        clearTarget(0x000000);
        // The quad's own alpha is 0xFF on purpose. If the test looked at it instead of the
        // constant's 0x40, GREATER with reference 0x40 would draw and the row would fail.
        drawScreen(0xFF00FF00);
        EXPECT_EQ(drawnPixel(320, 240), c.drawn ? 0x00FF00u : 0u)
            << "function " << c.function << " reference 0x" << std::hex << c.reference;
    }
    grSstWinClose();
}

TEST(DepthPixels, CompareFunctionsAndWriteMask)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    iteratedColorAndAlpha();
    // The second quad's z is compared with the 0.5 left by the first: LESS with 0.7 fails and red
    // stays, LESS with 0.3 passes and gives green. Black means that neither quad was drawn.
    static const struct { GrCmpFnc_t function; float secondZ; DWORD expected; } cases[] = {
        {GR_CMP_LESS, 0.7f, 0xFF0000},   {GR_CMP_LESS, 0.3f, 0x00FF00},    {GR_CMP_GREATER, 0.7f, 0x00FF00},
        {GR_CMP_EQUAL, 0.5f, 0x00FF00},  {GR_CMP_NOTEQUAL, 0.5f, 0xFF0000}, {GR_CMP_LEQUAL, 0.5f, 0x00FF00},
        {GR_CMP_GEQUAL, 0.3f, 0xFF0000}, {GR_CMP_ALWAYS, 0.9f, 0x00FF00},  {GR_CMP_NEVER, 0.1f, 0x000000},
        {8, 0.1f, 0x000000},
    };
    // The mode is set again in each pass because that call clears the depth buffer to the far
    // plane. clearTarget touches colour only, so without the repeated call the depth of one row
    // would decide the next.
    for (const auto &c : cases) {
        clearTarget(0x000000);
        // The first quad always lands on the cleared far plane, unless nothing passes.
        grDepthBufferMode(GR_DEPTHBUFFER_ZBUFFER_COMPARE_TO_BIAS);
        // GR_CMP_NEVER and 8 are used for the first quad as well. Drawn with ALWAYS it would leave
        // red, and the rows could not show the black they expect.
        grDepthBufferFunction(c.function == GR_CMP_NEVER || c.function == 8 ? c.function : GR_CMP_ALWAYS);
        drawScreen(0xFFFF0000, 0.5f);
        grDepthBufferFunction(c.function);
        drawScreen(0xFF00FF00, c.secondZ);
        EXPECT_EQ(drawnPixel(320, 240), c.expected) << "function " << c.function << " second z " << c.secondZ;
    }
    // With writes off the first quad leaves the far plane for the second.
    clearTarget(0x000000);
    grDepthBufferMode(GR_DEPTHBUFFER_ZBUFFER_COMPARE_TO_BIAS);
    grDepthBufferFunction(GR_CMP_LESS);
    // With writes on, the first quad would store 0.3 and the second, at 0.7, would fail LESS and
    // leave red. Green therefore proves that the first quad's depth was not stored.
    grDepthMask(FXFALSE);
    drawScreen(0xFFFF0000, 0.3f);
    drawScreen(0xFF00FF00, 0.7f);
    EXPECT_EQ(drawnPixel(320, 240), 0x00FF00u) << "depth written with the mask off";
    // Depth off: the last quad wins whatever its depth.
    grDepthMask(FXTRUE);
    grDepthBufferMode(GR_DEPTHBUFFER_DISABLE);
    drawScreen(0xFF0000FF, 0.99f);
    EXPECT_EQ(drawnPixel(320, 240), 0x0000FFu) << "depth test still on";
    grSstWinClose();
}

TEST(CullPixels, EachModeKeepsOneWinding)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    iteratedColorAndAlpha();
    // Left: clockwise on screen (y grows downwards); right: counter-clockwise.
    const Vertex clockwise[3] = {{100, 100, 0.5f, 1, 0xFFFF0000, 0, 0}, {250, 100, 0.5f, 1, 0xFFFF0000, 0, 0},
                                 {100, 250, 0.5f, 1, 0xFFFF0000, 0, 0}};
    const Vertex counter[3] = {{400, 100, 0.5f, 1, 0xFF00FF00, 0, 0}, {400, 250, 0.5f, 1, 0xFF00FF00, 0, 0},
                               {550, 100, 0.5f, 1, 0xFF00FF00, 0, 0}};
    // GR_CULL_NEGATIVE keeps the clockwise triangle and GR_CULL_POSITIVE the other one; the
    // unknown mode 5 culls nothing, like GR_CULL_DISABLE.
    static const struct { GrCullMode_t mode; bool clockwiseDrawn, counterDrawn; } cases[] = {
        {GR_CULL_DISABLE, true, true}, {GR_CULL_NEGATIVE, true, false}, {GR_CULL_POSITIVE, false, true},
        {5, true, true},
    };
    for (const auto &c : cases) {
        grCullMode(c.mode);
        clearTarget(0x000000);
        drawTriangle(clockwise);
        drawTriangle(counter);
        // Both sample points lie well inside their triangles: (130, 130) is 30 pixels from each
        // straight edge, and 30 + 30 is far below the 150 at which the slanted edge is met.
        EXPECT_EQ(drawnPixel(130, 130), c.clockwiseDrawn ? 0xFF0000u : 0u) << "mode " << c.mode << " clockwise";
        EXPECT_EQ(drawnPixel(430, 130), c.counterDrawn ? 0x00FF00u : 0u) << "mode " << c.mode << " counter";
    }
    grSstWinClose();
}

TEST(ClipWindowPixels, DrawingStaysInsideTheWindow)
{
    // The minimum edges belong to the window and the maximum edges do not, so 100 to 200 covers
    // pixels 100 to 199. With a lower left origin y counts from the bottom: 480 - 150 = 330 is the
    // top row and 480 - 100 - 1 = 379 the last.
    static const struct {
        const char *name;
        const char *resolution;
        GrOriginLocation_t origin;
        FxU32 minx, miny, maxx, maxy;
        // Points sit on both sides of the edges, so a shift by one pixel is caught. Some outside
        // points detect a mistaken origin: (150, 355) would be inside the first window if y were
        // flipped. In the inverted row, x 100 to 199 would turn white if the two limits were
        // swapped.
        std::vector<std::pair<int, int>> inside, outside;
    } cases[] = {
        {"upper left", "0", GR_ORIGIN_UPPER_LEFT, 100, 100, 200, 150,
         {{100, 100}, {199, 149}, {150, 125}}, {{99, 125}, {200, 125}, {150, 99}, {150, 150}, {150, 355}}},
        {"lower left", "0", GR_ORIGIN_LOWER_LEFT, 100, 100, 200, 150,
         {{100, 330}, {199, 379}, {150, 355}}, {{150, 329}, {150, 380}, {99, 355}, {150, 125}}},
        {"scaled 1.6", "1", GR_ORIGIN_UPPER_LEFT, 10, 20, 110, 220,
         {{16, 32}, {175, 351}}, {{15, 32}, {16, 31}, {176, 351}, {175, 352}}},
        {"scaled 1.6 lower left", "1", GR_ORIGIN_LOWER_LEFT, 10, 20, 110, 220,
         {{16, 415}, {175, 734}}, {{16, 414}, {175, 735}, {15, 500}}},
        {"past the corner", "0", GR_ORIGIN_UPPER_LEFT, 600, 400, 700, 500,
         {{600, 400}, {639, 479}}, {{599, 479}, {639, 399}}},
        {"inverted is empty", "0", GR_ORIGIN_UPPER_LEFT, 200, 0, 100, 480,
         {}, {{100, 240}, {150, 240}, {199, 240}, {200, 240}, {0, 0}}},
    };
    for (const auto &c : cases) {
        // Resolution and origin are given when the window opens, so each row opens and closes its
        // own.
        clearSettings();
        setSettingString("Resolution", c.resolution);
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, c.origin));
        iteratedColorAndAlpha();
        clearTarget(0x000000);
        grClipWindow(c.minx, c.miny, c.maxx, c.maxy);
        drawScreen(0xFFFFFFFF);
        for (const auto &p : c.inside)
            EXPECT_EQ(drawnPixel(p.first, p.second), 0xFFFFFFu) << c.name << ": " << p.first << "," << p.second;
        for (const auto &p : c.outside)
            EXPECT_EQ(drawnPixel(p.first, p.second), 0u) << c.name << ": " << p.first << "," << p.second;
        grSstWinClose();
    }
}

TEST(CombinePixels, SourcesInvertFlagsFallbackAndUtilities)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    // The three colour channels differ, so a swap would show, and the complement 0x007FBF is far
    // from the plain 0xFF8040. The alpha of 0x80 is half, for the blending further down.
    IDirect3DTexture9 *texture = oneTexelTexture(0x80FF8040);
    ASSERT_TRUE(texture);
    display.d3dDevice->SetTexture(0, texture);
    grConstantColorValue(0xFF00FF00);
    const int SO = GR_COMBINE_FUNCTION_SCALE_OTHER, LO = GR_COMBINE_FUNCTION_LOCAL, ONE = GR_COMBINE_FACTOR_ONE;
    const int LIT = GR_COMBINE_LOCAL_ITERATED, LCO = GR_COMBINE_LOCAL_CONSTANT;
    const int OIT = GR_COMBINE_OTHER_ITERATED, OTX = GR_COMBINE_OTHER_TEXTURE, OCO = GR_COMBINE_OTHER_CONSTANT;
    static const struct {
        const char *name;
        FxBool rgbInvert;
        std::function<void()> call;
        DWORD drawn, expected;
    } cases[] = {
        {"iterated", 0, [&] { grColorCombine(LO, ONE, LIT, OCO, 0); }, 0xFFFF0000, 0xFF0000},
        {"constant", 0, [&] { grColorCombine(LO, ONE, LCO, OCO, 0); }, 0xFFFF0000, 0x00FF00},
        {"texture", 0, [&] { grColorCombine(SO, ONE, LIT, OTX, 0); }, 0xFFFF0000, 0xFF8040},
        {"texture, texture inverted", 1, [&] { grColorCombine(SO, ONE, LIT, OTX, 0); }, 0xFFFF0000, 0x007FBF},
        {"inverting row", 0, [&] { grColorCombine(SO, ONE, LCO, OTX, 1); }, 0xFFFF0000, 0x007FBF},
        {"inverting row, inverted once", 1, [&] { grColorCombine(SO, ONE, LCO, OTX, 1); }, 0xFFFF0000, 0x007FBF},
        {"fallback adds iterated and constant", 0, [&] { grColorCombine(SO, ONE, LIT, OIT, 2); }, 0xFF400000,
         0x40FF00},
        {"guColorCombineFunction decal", 0, [] { guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE); },
         0xFFFF0000, 0xFF8040},
    };
    for (const auto &c : cases) {
        // The flag is written straight into the library's record and must be there before the
        // combine call, which reads it when choosing the texture argument. A row that inverts by
        // itself stays inverted once with the flag set, and does not return to 0xFF8040.
        glideState.texCombineRgbInvert = c.rgbInvert;
        c.call();
        clearTarget(0x000000);
        drawScreen(c.drawn);
        EXPECT_TRUE(colorNear(c.expected, drawnPixel(320, 240), 1)) << c.name;
    }

    // Iterated colour is interpolated across the primitive.
    grColorCombine(LO, ONE, LIT, OCO, 0);
    clearTarget(0x000000);
    // Black at x = 0 and white at x = 640, so the colour is 255 * x / 640: about 0x80 at 320 and
    // 0x40 at 160.
    Vertex gradient[4] = {{0, 0, 0.5f, 1, 0xFF000000, 0, 0}, {640, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                          {0, 480, 0.5f, 1, 0xFF000000, 0, 0}, {640, 480, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    display.d3dDevice->SetFVF(VERTEX_FORMAT);
    display.d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, gradient, sizeof(Vertex));
    EXPECT_TRUE(colorNear(0x808080, drawnPixel(320, 240), 2)) << "iterated colour half way";
    EXPECT_TRUE(colorNear(0x404040, drawnPixel(160, 240), 2)) << "iterated colour a quarter of the way";

    // The texture's alpha through guAlphaSource, seen through blending over black.
    guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
    // Over black the result is the texture colour times its alpha. With 0x80 the colour 0xFF8040
    // is halved to 0x804020; the inverted alpha 0x7F gives one step less where rounding shows it.
    static const struct { FxBool alphaInvert; DWORD expected; } alphas[] = {{0, 0x804020}, {1, 0x7F3F20}};
    for (const auto &a : alphas) {
        glideState.texCombineAlphaInvert = a.alphaInvert;
        guAlphaSource(GR_ALPHASOURCE_TEXTURE_ALPHA);
        clearTarget(0x000000);
        drawScreen(0xFFFFFFFF);
        EXPECT_TRUE(colorNear(a.expected, drawnPixel(320, 240), 1)) << "texture alpha, invert " << a.alphaInvert;
    }
    // The default alpha combine: the constant colour's alpha.
    grAlphaCombine(SO, ONE, LCO, OCO, 0);
    // A quarter of 0xFF8040 is 0x402010. The quad's vertex alpha is 0xFF, which would have given
    // the full texture colour.
    grConstantColorValue(0x40FFFFFF);
    clearTarget(0x000000);
    drawScreen(0xFFFFFFFF);
    EXPECT_TRUE(colorNear(0x402010, drawnPixel(320, 240), 1)) << "constant alpha";

    // The device holds its own reference to a bound texture. Unbinding drops that one and Release
    // the creator's, so the texture is gone before the window closes.
    display.d3dDevice->SetTexture(0, NULL);
    texture->Release();
    grSstWinClose();
}

// Iterated and constant colour through grDrawTriangle, no texture bound: rows
// whose function or factor is a number other than the defaults', each with a
// picture that the fallback and the rows next to it do not give.
TEST(CombinePixels, IteratedAndConstantRowsThroughTriangles)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    const int SO = GR_COMBINE_FUNCTION_SCALE_OTHER, LIT = GR_COMBINE_LOCAL_ITERATED;
    const int LCO = GR_COMBINE_LOCAL_CONSTANT, OIT = GR_COMBINE_OTHER_ITERATED, OCO = GR_COMBINE_OTHER_CONSTANT;
    // The product of 0xFFFF00 and 0x80FF80 is 0x80FF00. Adding the iterated alpha 0x40 to each
    // channel gives 0xC0, 0xFF by saturation, and 0x40.
    static const struct {
        const char *name;
        std::function<void()> combine;
        bool blend; // source alpha over the clear shows the alpha combine
        DWORD expected;
    } cases[] = {
        // Iterated 0xFFFF00 alpha 0x40, constant 0x80FF80 alpha 0x40.
        {"iterated times constant", [&] { grColorCombine(SO, GR_COMBINE_FACTOR_LOCAL, LIT, OCO, 0); }, false,
         0x80FF00},
        {"iterated times constant, plus iterated alpha",
         [&] { grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL_ALPHA, GR_COMBINE_FACTOR_LOCAL, LIT, OCO, 0); },
         false, 0xC0FF40},
        {"zero", [&] { grColorCombine(GR_COMBINE_FUNCTION_ZERO, GR_COMBINE_FACTOR_ZERO, LCO, OCO, 0); }, false, 0},
        {"guColorCombineFunction ONE", [] { guColorCombineFunction(GR_COLORCOMBINE_ONE); }, false, 0xFFFFFF},
        {"guColorCombineFunction CCRGB", [] { guColorCombineFunction(GR_COLORCOMBINE_CCRGB); }, false, 0x80FF80},
        // Alpha (1 - 0x40) * 0x40 = 0x30, over the blue clear.
        {"alpha one minus iterated, times iterated",
         [&] { grAlphaCombine(SO, GR_COMBINE_FACTOR_ONE_MINUS_LOCAL, LIT, OIT, 0); }, true, 0x3030CF},
    };
    for (const auto &c : cases) {
        // Each case starts from iterated colour and alpha.
        iteratedColorAndAlpha();
        grConstantColorValue(0x4080FF80);
        c.combine();
        if (c.blend) {
            // The row sets only the alpha combine; colour comes from the vertices. Weighted with
            // alpha 0x30, 0xFFFF00 over blue gives 0x30 in red and green and leaves 0xCF of the
            // blue.
            guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
            grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
        } else {
            grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
        }
        // Blue, so that the black of the zero row shows it was drawn.
        grBufferClear(0x0000FF, 0, 0);
        GrVertex a = vertexAt(0, 0, 255, 255, 0, 64), b = vertexAt(640, 0, 255, 255, 0, 64),
                 d = vertexAt(0, 480, 255, 255, 0, 64);
        grDrawTriangle(&a, &b, &d);
        // The triangle covers only the upper left half of the screen. The centre lies on its
        // slanted edge, so the sample is taken at (160, 120), halfway to that edge.
        EXPECT_TRUE(colorNear(c.expected, drawnPixel(160, 120), 2)) << c.name;
    }
    grSstWinClose();
}

TEST(ColorMaskPixels, ActsOnTheClearOnly)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    iteratedColorAndAlpha();
    // Blue goes in while the mask is still open. The white clear must then leave it alone, and the
    // green quad must replace it although the mask is still closed.
    grBufferClear(0x0000FF, 0, 0);
    grColorMask(FXFALSE, FXFALSE);
    grBufferClear(0xFFFFFF, 0, 0);
    EXPECT_EQ(drawnPixel(320, 240), 0x0000FFu) << "the clear ignored the colour mask";
    drawScreen(0xFF00FF00);
    EXPECT_EQ(drawnPixel(320, 240), 0x00FF00u) << "the colour mask reached drawing";
    grSstWinClose();
}
