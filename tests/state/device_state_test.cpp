// The render-state setters on Wine's real device: the render states, texture
// stage states and viewport read back exactly after each call and after a
// replayed snapshot. White-box: the library's records are read directly.
#include <math.h>
#include <functional>
#include "device_test.h"
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "call_log.h"

namespace {

D3DVIEWPORT9 viewport()
{
    D3DVIEWPORT9 v = {};
    display.d3dDevice->GetViewport(&v);
    return v;
}

// AssertionResult formats each value on its own, so hex is spelled out here.
std::string hex(DWORD value)
{
    // The longest text is 0x and eight digits with the terminator, 11 characters, so a 32-bit
    // value always fits.
    char text[16];
    snprintf(text, sizeof(text), "0x%lX", (unsigned long)value);
    return text;
}

struct RenderStateValue { D3DRENDERSTATETYPE state; DWORD value; };

::testing::AssertionResult renderStatesAre(const std::vector<RenderStateValue> &want)
{
    // Stops at the first state that differs and names it by its Direct3D number, so later entries
    // of a failing list go unreported.
    for (const RenderStateValue &w : want) {
        DWORD got = deviceRenderState(w.state);
        if (got != w.value)
            return ::testing::AssertionFailure() << "render state " << (int)w.state << " expected " << hex(w.value)
                                                 << " got " << hex(got);
    }
    return ::testing::AssertionSuccess();
}

// One half of texture stage 0, colour or alpha: the operation and its first two arguments. The
// third argument, ARG0, is left out because few operations use it; tests that care about it read
// it separately.
struct Stage { DWORD op, arg1, arg2; };

::testing::AssertionResult stageIs(const char *unit, const Stage &want, const Stage &got)
{
    // Both arguments are compared even for SELECTARG1, which ignores the second. The expected
    // tables therefore have to give the exact ARG2 that the library writes, not just one that
    // gives the same picture.
    if (got.op == want.op && got.arg1 == want.arg1 && got.arg2 == want.arg2) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << unit << " stage expected " << want.op << "(" << hex(want.arg1) << ", "
                                         << hex(want.arg2) << ") got " << got.op << "(" << hex(got.arg1) << ", "
                                         << hex(got.arg2) << ")";
}

::testing::AssertionResult colorStageIs(const Stage &want)
{
    return stageIs("colour", want,
                   {deviceStageState(0, D3DTSS_COLOROP), deviceStageState(0, D3DTSS_COLORARG1), deviceStageState(0, D3DTSS_COLORARG2)});
}

::testing::AssertionResult alphaStageIs(const Stage &want)
{
    return stageIs("alpha", want,
                   {deviceStageState(0, D3DTSS_ALPHAOP), deviceStageState(0, D3DTSS_ALPHAARG1), deviceStageState(0, D3DTSS_ALPHAARG2)});
}

::testing::AssertionResult viewportIs(DWORD x, DWORD y, DWORD width, DWORD height)
{
    D3DVIEWPORT9 v = viewport();
    // The depth range is part of the check: a clip window may move and size the viewport but must
    // keep 0 to 1. Exact comparison is fine, as both numbers are exact in a float.
    if (v.X == x && v.Y == y && v.Width == width && v.Height == height && v.MinZ == 0.0f && v.MaxZ == 1.0f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "viewport expected " << x << "," << y << " " << width << "x" << height
                                         << " got " << v.X << "," << v.Y << " " << v.Width << "x" << v.Height
                                         << " z " << v.MinZ << ".." << v.MaxZ;
}

// D3DTA_COMPLEMENT makes the stage read one minus the texture value, which is how the expected
// rows express texture inversion.
const DWORD TEX = D3DTA_TEXTURE, TEXC = D3DTA_TEXTURE | D3DTA_COMPLEMENT;

} // namespace

TEST(RenderStateOnDevice, OpenReplaysTheDefaults)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    // Several of these differ from what a fresh Direct3D 9 device holds, which culls
    // counter-clockwise, compares depth with LESSEQUAL and has dithering off. They can only match
    // if the library wrote its defaults on opening.
    EXPECT_TRUE(renderStatesAre({
        {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESS}, {D3DRS_DITHERENABLE, TRUE}, {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE}, {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
        {D3DRS_ALPHATESTENABLE, FALSE}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}, {D3DRS_ALPHAREF, 0},
        // Never set by the library: the device defaults stay.
        {D3DRS_SEPARATEALPHABLENDENABLE, FALSE}, {D3DRS_COLORWRITEENABLE, 0xF},
    }));
    // A fresh device has MODULATE as the colour operation of stage 0, so this also shows that the
    // default combine was sent. Colour comes from the vertices but alpha from the constant colour,
    // a difference that drawing tests must allow for.
    EXPECT_TRUE(colorStageIs({D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TFACTOR}));
    EXPECT_TRUE(alphaStageIs({D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_TFACTOR}));
    EXPECT_TRUE(viewportIs(0, 0, 640, 480));
    grSstWinClose();
}

TEST(RenderStateOnDevice, EachSetterSetsItsStates)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    // Rows run one after another in a single window, each on top of the state left by those before
    // it. A row should therefore list what its own call sets and not count on defaults. The order
    // of the cull rows also matters, for the check after the loop.
    static const struct {
        const char *name;
        // Values outside the known range do not all go the same way. An unknown depth function
        // becomes NEVER and hides everything, while an unknown alpha function becomes ALWAYS with
        // the test still enabled. Only 7 switches the alpha test off. Of the values tried, the
        // depth mask and the dither mode are on for 1 alone.
        std::function<void()> call;
        // Blending is off only when both pairs are one and zero: 4, 0 for colour with 0, 0 for
        // alpha still enables it. Factor 15 depends on its column: SRCALPHASAT as colour source
        // and in both alpha columns, but SRCCOLOR as colour destination. Factors 2 and 6 likewise
        // mean destination or source colour by column, for colour, but keep one meaning in the
        // alpha columns.
        std::vector<RenderStateValue> want;
    } cases[] = {
        {"cull negative", [] { grCullMode(1); }, {{D3DRS_CULLMODE, D3DCULL_CCW}}},
        {"cull positive", [] { grCullMode(2); }, {{D3DRS_CULLMODE, D3DCULL_CW}}},
        {"cull 5", [] { grCullMode(5); }, {{D3DRS_CULLMODE, D3DCULL_NONE}}},
        {"depth never", [] { grDepthBufferFunction(0); }, {{D3DRS_ZFUNC, D3DCMP_NEVER}}},
        {"depth greater", [] { grDepthBufferFunction(4); }, {{D3DRS_ZFUNC, D3DCMP_GREATER}}},
        {"depth always", [] { grDepthBufferFunction(7); }, {{D3DRS_ZFUNC, D3DCMP_ALWAYS}}},
        {"depth 8", [] { grDepthBufferFunction(8); }, {{D3DRS_ZFUNC, D3DCMP_NEVER}}},
        {"depth -1", [] { grDepthBufferFunction(-1); }, {{D3DRS_ZFUNC, D3DCMP_NEVER}}},
        {"z-buffer", [] { grDepthBufferMode(1); }, {{D3DRS_ZENABLE, D3DZB_TRUE}}},
        {"depth off", [] { grDepthBufferMode(0); }, {{D3DRS_ZENABLE, D3DZB_FALSE}}},
        {"w-buffer is a z-buffer", [] { grDepthBufferMode(2); }, {{D3DRS_ZENABLE, D3DZB_TRUE}}},
        {"w-buffer to bias", [] { grDepthBufferMode(4); }, {{D3DRS_ZENABLE, D3DZB_TRUE}}},
        {"mode 9", [] { grDepthBufferMode(9); }, {{D3DRS_ZENABLE, D3DZB_TRUE}}},
        {"depth mask 0", [] { grDepthMask(0); }, {{D3DRS_ZWRITEENABLE, FALSE}}},
        {"depth mask 1", [] { grDepthMask(1); }, {{D3DRS_ZWRITEENABLE, TRUE}}},
        {"depth mask 2", [] { grDepthMask(2); }, {{D3DRS_ZWRITEENABLE, FALSE}}},
        {"blend off", [] { grAlphaBlendFunction(4, 0, 4, 0); },
         {{D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO},
          {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE}, {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO}}},
        {"blend by alpha only", [] { grAlphaBlendFunction(4, 0, 0, 0); },
         {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO},
          {D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO}, {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO}}},
        {"blend source alpha", [] { grAlphaBlendFunction(1, 5, 1, 5); },
         {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
          {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_SRCBLENDALPHA, D3DBLEND_SRCALPHA},
          {D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA}}},
        {"blend 15", [] { grAlphaBlendFunction(15, 15, 15, 15); },
         {{D3DRS_SRCBLEND, D3DBLEND_SRCALPHASAT}, {D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR},
          {D3DRS_SRCBLENDALPHA, D3DBLEND_SRCALPHASAT}, {D3DRS_DESTBLENDALPHA, D3DBLEND_SRCALPHASAT}}},
        {"blend 2 and 6", [] { grAlphaBlendFunction(2, 6, 6, 2); },
         {{D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR},
          {D3DRS_SRCBLENDALPHA, D3DBLEND_INVSRCCOLOR}, {D3DRS_DESTBLENDALPHA, D3DBLEND_DESTCOLOR}}},
        {"blend 9", [] { grAlphaBlendFunction(9, 9, 9, 9); },
         {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_ZERO}, {D3DRS_DESTBLEND, D3DBLEND_ZERO},
          {D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO}, {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO}}},
        {"alpha test never passes all", [] { grAlphaTestFunction(0); },
         {{D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}}},
        {"alpha test greater", [] { grAlphaTestFunction(4); },
         {{D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_GREATER}}},
        {"alpha test always", [] { grAlphaTestFunction(7); },
         {{D3DRS_ALPHATESTENABLE, FALSE}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}}},
        {"alpha test 12", [] { grAlphaTestFunction(12); },
         {{D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}}},
        {"alpha reference low byte", [] { grAlphaTestReferenceValue(0x180); }, {{D3DRS_ALPHAREF, 0x80}}},
        {"dither off", [] { grDitherMode(0); }, {{D3DRS_DITHERENABLE, FALSE}}},
        {"dither 2x2", [] { grDitherMode(1); }, {{D3DRS_DITHERENABLE, TRUE}}},
        {"dither 3", [] { grDitherMode(3); }, {{D3DRS_DITHERENABLE, FALSE}}},
        {"constant colour", [] { grConstantColorValue(0x11223344); }, {{D3DRS_TEXTUREFACTOR, 0x11223344}}},
        {"constant colour floats", [] { grConstantColorValue4(255.0f, 0.0f, 128.0f, 64.0f); },
         {{D3DRS_TEXTUREFACTOR, 0xFF008040}}},
        {"constant colour 255.9 and 256", [] { grConstantColorValue4(255.9f, 256.0f, 1.5f, 300.0f); },
         {{D3DRS_TEXTUREFACTOR, 0xFF00012C}}},
        {"constant colour out of range", [] { grConstantColorValue4(NAN, 1e10f, -1e10f, -1.0f); },
         {{D3DRS_TEXTUREFACTOR, 0x00FF00FF}}},
        {"colour mask stays off the device", [] { grColorMask(0, 0); }, {{D3DRS_COLORWRITEENABLE, 0xF}}},
    };
    // The float colours are taken in the order alpha, red, green, blue, and fractions are cut off.
    // For 255.9, 256, 1.5 and 300 the parts are 0xFF, 0x100, 1 and 0x12C. They are not limited to
    // a byte: red's extra bit falls into alpha, where it is already set, and blue's into green,
    // where it meets the 1, giving 0xFF00012C.
    for (const auto &c : cases) {
        c.call();
        EXPECT_TRUE(renderStatesAre(c.want)) << c.name;
    }
    // Depends on the mode 5 row being the last one that calls grCullMode. The device got
    // D3DCULL_NONE for it, yet the record keeps the 5, so a later state snapshot holds the
    // caller's own value.
    EXPECT_EQ(glideState.cullMode, 5) << "cullMode stores the mode as passed";
    grSstWinClose();
}

TEST(RenderStateOnDevice, ConstantColourInEveryByteOrder)
{
    clearSettings();
    // The same number is read in each byte order and must reach the device as ARGB. In RGBA,
    // 0x11223344 has red 0x11 and alpha 0x44, so the factor is 0x44112233. stored4 goes the other
    // way: alpha 0xFF, red 0, green 0x80, blue 0x40 packed as RGBA is 0x008040FF.
    static const struct { GrColorFormat_t format; FxU32 factor, stored4; } cases[] = {
        {GR_COLORFORMAT_ARGB, 0x11223344, 0xFF008040}, {GR_COLORFORMAT_ABGR, 0x11443322, 0xFF408000},
        {GR_COLORFORMAT_RGBA, 0x44112233, 0x008040FF}, {GR_COLORFORMAT_BGRA, 0x44332211, 0x408000FF},
    };
    for (const auto &c : cases) {
        // The colour format is an argument of opening the window, so each row needs a window of
        // its own.
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_UPPER_LEFT, c.format));
        grConstantColorValue(0x11223344);
        EXPECT_EQ(deviceRenderState(D3DRS_TEXTUREFACTOR), c.factor) << "format " << c.format;
        // The record holds the colour in the caller's format, unconverted; only the value sent to
        // the device is reordered.
        EXPECT_EQ(glideState.constantColor, 0x11223344u);
        grConstantColorValue4(255.0f, 0.0f, 128.0f, 64.0f);
        // The float version names its components, so the factor on the device is the same for all
        // four formats and only the stored form changes with them.
        EXPECT_EQ(deviceRenderState(D3DRS_TEXTUREFACTOR), 0xFF008040u) << "format " << c.format;
        EXPECT_EQ(glideState.constantColor, c.stored4) << "format " << c.format;
        // The stored form gives the same factor back.
        grConstantColorValue(glideState.constantColor);
        EXPECT_EQ(deviceRenderState(D3DRS_TEXTUREFACTOR), 0xFF008040u) << "format " << c.format;
        grSstWinClose();
    }
}

TEST(RenderStateOnDevice, DepthModesToTheBiasClearTheDepthBuffer)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    // Checks that a depth buffer is attached at all, since the rest of the test reads depth
    // through which quads are rejected. The call adds a reference, which is given back at once
    // because the surface itself is not used.
    IDirect3DSurface9 *depth = NULL;
    ASSERT_EQ(display.d3dDevice->GetDepthStencilSurface(&depth), D3D_OK);
    depth->Release();
    // Depth 0 everywhere, then the mode's own clear back to the far plane.
    display.d3dDevice->Clear(0, NULL, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
    grDepthBufferMode(3);
    // The strict LESS is what the test turns on. A quad drawn again at 0.9 fails against its own
    // stored 0.9, so it appears only after a clear; with LEQUAL it would pass each time and show
    // nothing.
    grDepthBufferFunction(GR_CMP_LESS);
    // A far quad passes only where the depth was cleared to 1.0.
    struct V { float x, y, z, rhw; DWORD color; } quad[4] = {
        {0, 0, 0.9f, 1, 0xFF00FF00}, {640, 0, 0.9f, 1, 0xFF00FF00},
        {0, 480, 0.9f, 1, 0xFF00FF00}, {640, 480, 0.9f, 1, 0xFF00FF00}};
    // Takes the colour from the vertices, so each redraw in a new colour shows by itself whether
    // the quad passed. No texture is involved, and the vertices carry no coordinates.
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, 0);
    display.d3dDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    display.d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    EXPECT_EQ(drawnPixel(320, 240), 0x00FF00u) << "mode 3 did not clear the depth buffer";
    // Mode 1 clears nothing: the quad's own depth now rejects it.
    for (V &v : quad) v.color = 0xFFFF0000;
    // The quads turn red while green is on screen. Green after this draw means that the depth is
    // still 0.9; a clear would have let red through.
    grDepthBufferMode(1);
    display.d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    EXPECT_EQ(drawnPixel(320, 240), 0x00FF00u) << "mode 1 cleared the depth buffer";
    // The w-buffer mode enables the same z-buffer and clears nothing either.
    grDepthBufferMode(2);
    display.d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    EXPECT_EQ(drawnPixel(320, 240), 0x00FF00u) << "mode 2 cleared the depth buffer";
    // Mode 4 resets the depth to 1.0, so the same red quad that modes 1 and 2 rejected now passes,
    // as 0.9 is less than 1.0.
    grDepthBufferMode(4);
    display.d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    EXPECT_EQ(drawnPixel(320, 240), 0xFF0000u) << "mode 4 did not clear the depth buffer";
    // Again in the same mode: it clears at every call.
    for (V &v : quad) v.color = 0xFF0000FF;
    grDepthBufferMode(4);
    display.d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    EXPECT_EQ(drawnPixel(320, 240), 0x0000FFu) << "a second call of mode 4 did not clear";
    grSstWinClose();
}

TEST(ClipWindow, ViewportForEachOriginAndScale)
{
    // In the rows with output "0" the window is not scaled, in those with "1" the factor is 1.6
    // and with "3" it is 2, so 640x480 becomes 1280x960. Clamping comes into it as well: 600 to
    // 700 is cut at 640 and leaves a width of 40, and a lower left window from 400 to 600 is cut
    // at 480 and leaves the top 80 rows.
    static const struct {
        const char *resolution; // output size setting
        GrOriginLocation_t origin;
        FxU32 minx, miny, maxx, maxy;
        // Expected in output pixels, from the top left as Direct3D counts. An inverted window gets
        // width 0, not a wrapped unsigned difference. In the last row the huge limits end at the
        // right edge, 1280, although doubling them in 32 bits would wrap.
        DWORD x, y, width, height;
    } cases[] = {
        {"0", GR_ORIGIN_UPPER_LEFT, 10, 20, 110, 220, 10, 20, 100, 200},
        {"0", GR_ORIGIN_LOWER_LEFT, 10, 20, 110, 220, 10, 260, 100, 200},
        {"1", GR_ORIGIN_UPPER_LEFT, 10, 20, 110, 220, 16, 32, 160, 320},
        {"1", GR_ORIGIN_LOWER_LEFT, 10, 20, 110, 220, 16, 415, 160, 320},
        {"3", GR_ORIGIN_LOWER_LEFT, 0, 0, 640, 480, 0, 0, 1280, 960},
        // Windows outside the screen or inverted stay inside the target.
        {"0", GR_ORIGIN_UPPER_LEFT, 600, 400, 700, 500, 600, 400, 40, 80},
        {"0", GR_ORIGIN_UPPER_LEFT, 200, 0, 100, 480, 200, 0, 0, 480},
        {"0", GR_ORIGIN_LOWER_LEFT, 0, 400, 640, 600, 0, 0, 640, 80},
        {"3", GR_ORIGIN_UPPER_LEFT, 0xFFFFFFF0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 1280, 0, 0, 960},
    };
    for (const auto &c : cases) {
        clearSettings();
        setSettingString("Resolution", c.resolution);
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, c.origin));
        grClipWindow(c.minx, c.miny, c.maxx, c.maxy);
        EXPECT_TRUE(viewportIs(c.x, c.y, c.width, c.height))
            << "resolution " << c.resolution << " origin " << c.origin << " window " << c.minx << "," << c.miny
            << "," << c.maxx << "," << c.maxy;
        // The record keeps the limits as passed, 700 and not the clamped 640, so that saving and
        // replaying the state loses nothing.
        EXPECT_EQ(glideState.clipMaxX, c.maxx);
        EXPECT_EQ(glideState.clipMaxY, c.maxy);
        grSstWinClose();
    }
}

TEST(ClipWindow, KeepsItsViewportWhenTheOriginChanges)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    grClipWindow(10, 20, 110, 220);
    // Changing the origin stores it but does not move the viewport already set. The next
    // grClipWindow with the same numbers uses the new origin and puts the top at 480 - 220 = 260.
    grSstOrigin(GR_ORIGIN_LOWER_LEFT);
    EXPECT_TRUE(viewportIs(10, 20, 100, 200));
    grClipWindow(10, 20, 110, 220);
    EXPECT_TRUE(viewportIs(10, 260, 100, 200));
    grSstWinClose();
}

TEST(CombineOnDevice, StageStatesOfEachCall)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    const int SO = GR_COMBINE_FUNCTION_SCALE_OTHER, LO = GR_COMBINE_FUNCTION_LOCAL, ONE = GR_COMBINE_FACTOR_ONE;
    const int LIT = GR_COMBINE_LOCAL_ITERATED, LCO = GR_COMBINE_LOCAL_CONSTANT;
    const int OIT = GR_COMBINE_OTHER_ITERATED, OTX = GR_COMBINE_OTHER_TEXTURE, OCO = GR_COMBINE_OTHER_CONSTANT;
    // A combination that matches no row of the library's table gets a fallback: for colour the sum
    // of iterated and constant, for alpha the iterated alpha. The expected values here and in the
    // next test tell such a fallback from a real row by its operation and arguments.
    static const struct {
        const char *name;
        // The two flags act separately: the colour flag does not touch the alpha stage. Only the
        // value 1 inverts; a flag of 2 leaves the texture as it is.
        FxBool rgbInvert, alphaInvert;
        std::function<void()> call;
        // Selects which half of the stage is compared. The other half still holds what earlier
        // rows left and is not checked.
        bool color;
        Stage want;
    } cases[] = {
        {"decal", 0, 0, [&] { grColorCombine(SO, ONE, LIT, OTX, 0); }, true, {D3DTOP_SELECTARG1, TEX, D3DTA_TFACTOR}},
        {"decal inverted", 1, 0, [&] { grColorCombine(SO, ONE, LIT, OTX, 0); }, true,
         {D3DTOP_SELECTARG1, TEXC, D3DTA_TFACTOR}},
        {"invert row, flag 0", 0, 0, [&] { grColorCombine(SO, ONE, LCO, OTX, 1); }, true,
         {D3DTOP_SELECTARG1, TEXC, D3DTA_TFACTOR}},
        {"invert row, flag 1", 1, 0, [&] { grColorCombine(SO, ONE, LCO, OTX, 1); }, true,
         {D3DTOP_SELECTARG1, TEXC, D3DTA_TFACTOR}},
        {"flag 2 is not inverted", 2, 0, [&] { grColorCombine(SO, ONE, LIT, OTX, 0); }, true,
         {D3DTOP_SELECTARG1, TEX, D3DTA_TFACTOR}},
        {"local iterated", 0, 0, [&] { grColorCombine(LO, ONE, LIT, OCO, 0); }, true,
         {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TFACTOR}},
        {"colour invert 2 falls back", 0, 0, [&] { grColorCombine(SO, ONE, LIT, OIT, 2); }, true,
         {D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TFACTOR}},
        {"colour local 2 falls back", 0, 0, [&] { grColorCombine(SO, ONE, 2, OIT, 0); }, true,
         {D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TFACTOR}},
        {"alpha texture", 0, 0, [&] { grAlphaCombine(SO, ONE, LCO, OTX, 0); }, false,
         {D3DTOP_SELECTARG1, TEX, D3DTA_TFACTOR}},
        {"alpha texture, alpha flag", 0, 1, [&] { grAlphaCombine(SO, ONE, LCO, OTX, 0); }, false,
         {D3DTOP_SELECTARG1, TEXC, D3DTA_TFACTOR}},
        {"alpha texture, colour flag only", 1, 0, [&] { grAlphaCombine(SO, ONE, LIT, OTX, 0); }, false,
         {D3DTOP_SELECTARG1, TEX, D3DTA_TFACTOR}},
        {"alpha inverted constant", 0, 0, [&] { grAlphaCombine(SO, ONE, LIT, OCO, 1); }, false,
         {D3DTOP_SELECTARG1, D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3DTA_TFACTOR}},
        {"alpha fallback", 0, 0, [&] { grAlphaCombine(SO, ONE, LIT, OIT, 0); }, false,
         {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TFACTOR}},
        {"guColorCombineFunction decal", 0, 0, [] { guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE); }, true,
         {D3DTOP_SELECTARG1, TEX, D3DTA_TFACTOR}},
        {"guAlphaSource texture alpha", 0, 1, [] { guAlphaSource(GR_ALPHASOURCE_TEXTURE_ALPHA); }, false,
         {D3DTOP_SELECTARG1, TEXC, D3DTA_TFACTOR}},
    };
    for (const auto &c : cases) {
        // Stage arguments a row does not set stay; ARG0 is set by no row here.
        display.d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG0, 0x25);
        // Both flags are set for each row, before the call that reads them, so no row inherits an
        // inversion from the one before.
        glideState.texCombineRgbInvert = c.rgbInvert;
        glideState.texCombineAlphaInvert = c.alphaInvert;
        c.call();
        EXPECT_TRUE(c.color ? colorStageIs(c.want) : alphaStageIs(c.want)) << c.name;
        EXPECT_EQ(deviceStageState(0, D3DTSS_COLORARG0), 0x25u) << c.name;
    }
    // The last calls' arguments are stored as passed.
    EXPECT_EQ(glideState.colorCombineFunction, SO);
    // These values come from the last two rows of the table, which call the utility functions.
    // They show that those functions store the same arguments as a direct grColorCombine or
    // grAlphaCombine would; a row added at the end changes what is expected here.
    EXPECT_EQ(glideState.colorCombineFactor, ONE);
    EXPECT_EQ(glideState.colorCombineLocal, LIT);
    EXPECT_EQ(glideState.colorCombineOther, OTX);
    EXPECT_EQ(glideState.alphaCombineLocal, LCO);
    EXPECT_EQ(glideState.alphaCombineOther, OTX);
    // Local 2 and invert 7 match nothing, so the device gets the fallback, but the record must
    // still return what the caller passed.
    grColorCombine(SO, ONE, 2, OIT, 7);
    EXPECT_EQ(glideState.colorCombineLocal, 2) << "an unmatched call is stored too";
    EXPECT_EQ(glideState.colorCombineInvert, 7);
    grSstWinClose();
}

// Rows whose Glide values are neither the defaults nor the ones above, and
// the third argument that only the lerp and multiply-add rows set.
TEST(CombineOnDevice, RowsOfTheOtherFunctionsAndFactors)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    const int SO = GR_COMBINE_FUNCTION_SCALE_OTHER, ONE = GR_COMBINE_FACTOR_ONE;
    const int SOMLAL = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL;
    const int SOML = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL;
    const int LIT = GR_COMBINE_LOCAL_ITERATED, LCO = GR_COMBINE_LOCAL_CONSTANT, DEPTH = GR_COMBINE_LOCAL_DEPTH;
    const int OIT = GR_COMBINE_OTHER_ITERATED, OTX = GR_COMBINE_OTHER_TEXTURE, OCO = GR_COMBINE_OTHER_CONSTANT;
    const DWORD KEPT = 0x25; // put in ARG0 before each call
    // The constant plus its own complement is one in each channel, whatever the constant is. That
    // is how a single ADD gives the white of GR_COLORCOMBINE_ONE. The unknown codes 17 and -1 end
    // up with the same stage.
    const DWORD ONE_STAGE_ARG2 = D3DTA_TFACTOR | D3DTA_COMPLEMENT;
    // ZERO is made in a similar way: the constant minus itself is black. A local of DEPTH has no
    // row, so both the colour and the alpha call take their fallback. For guAlphaSource the
    // unknown source 4 acts as texture alpha times iterated alpha.
    static const struct {
        const char *name;
        FxBool rgbInvert;
        std::function<void()> call;
        bool color;
        Stage want;
        // LERP uses ARG0 as the weight of ARG1 against ARG2, and MULTIPLYADD adds it to their
        // product. When the texture is inverted, the weight taken from its alpha is inverted too.
        // KEPT means that the call must not write ARG0.
        DWORD arg0;
    } cases[] = {
        {"lerp on texture alpha", 0, [&] { grColorCombine(SOMLAL, GR_COMBINE_FACTOR_TEXTURE_ALPHA, LIT, OTX, 0); },
         true, {D3DTOP_LERP, TEX, D3DTA_DIFFUSE}, TEX | D3DTA_ALPHAREPLICATE},
        {"lerp on texture alpha, inverted", 1,
         [&] { grColorCombine(SOMLAL, GR_COMBINE_FACTOR_TEXTURE_ALPHA, LIT, OTX, 0); }, true,
         {D3DTOP_LERP, TEXC, D3DTA_DIFFUSE}, TEXC | D3DTA_ALPHAREPLICATE},
        {"multiply-add on the LOD fraction", 0,
         [&] { grColorCombine(SOMLAL, GR_COMBINE_FACTOR_LOD_FRACTION, LCO, OIT, 0); }, true,
         {D3DTOP_MULTIPLYADD, TEX, D3DTA_DIFFUSE}, D3DTA_TFACTOR},
        {"subtract", 0, [&] { grColorCombine(SOML, ONE, LIT, OTX, 0); }, true, {D3DTOP_SUBTRACT, TEX, D3DTA_DIFFUSE},
         KEPT},
        {"colour ZERO", 0, [&] { grColorCombine(GR_COMBINE_FUNCTION_ZERO, GR_COMBINE_FACTOR_ZERO, LCO, OCO, 0); },
         true, {D3DTOP_SUBTRACT, D3DTA_TFACTOR, D3DTA_TFACTOR}, KEPT},
        {"colour local DEPTH", 0, [&] { grColorCombine(SO, ONE, DEPTH, OTX, 0); }, true,
         {D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TFACTOR}, KEPT},
        {"guColorCombineFunction ONE", 0, [] { guColorCombineFunction(GR_COLORCOMBINE_ONE); }, true,
         {D3DTOP_ADD, D3DTA_TFACTOR, ONE_STAGE_ARG2}, KEPT},
        {"guColorCombineFunction 17", 0, [] { guColorCombineFunction(17); }, true,
         {D3DTOP_ADD, D3DTA_TFACTOR, ONE_STAGE_ARG2}, KEPT},
        {"guColorCombineFunction -1", 0, [] { guColorCombineFunction(-1); }, true,
         {D3DTOP_ADD, D3DTA_TFACTOR, ONE_STAGE_ARG2}, KEPT},
        {"alpha subtract", 0, [&] { grAlphaCombine(SOML, ONE, LCO, OTX, 0); }, false,
         {D3DTOP_SUBTRACT, TEX, D3DTA_TFACTOR}, KEPT},
        {"alpha local alpha", 0,
         [&] { grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL_ALPHA, GR_COMBINE_FACTOR_ZERO, LIT, OCO, 0); }, false,
         {D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, D3DTA_TFACTOR}, KEPT},
        {"alpha one minus local", 0, [&] { grAlphaCombine(SO, GR_COMBINE_FACTOR_ONE_MINUS_LOCAL, LCO, OTX, 0); },
         false, {D3DTOP_MODULATE, D3DTA_TFACTOR | D3DTA_COMPLEMENT, TEX}, KEPT},
        {"alpha local DEPTH", 0, [&] { grAlphaCombine(SO, ONE, DEPTH, OTX, 0); }, false,
         {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TFACTOR}, KEPT},
        {"guAlphaSource CC_ALPHA", 0, [] { guAlphaSource(GR_ALPHASOURCE_CC_ALPHA); }, false,
         {D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_TFACTOR}, KEPT},
        {"guAlphaSource ITERATED_ALPHA: the fallback", 0, [] { guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA); }, false,
         {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TFACTOR}, KEPT},
        {"guAlphaSource TEXTURE_ALPHA_TIMES_ITERATED_ALPHA", 0,
         [] { guAlphaSource(GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA); }, false,
         {D3DTOP_MODULATE, D3DTA_DIFFUSE, TEX}, KEPT},
        {"guAlphaSource 4", 0, [] { guAlphaSource(4); }, false, {D3DTOP_MODULATE, D3DTA_DIFFUSE, TEX}, KEPT},
    };
    for (const auto &c : cases) {
        // Set again before each call, as the lerp and multiply-add rows overwrite it. The marker
        // differs from each value that those rows expect, so a write cannot go unnoticed.
        display.d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG0, KEPT);
        // The alpha flag is not touched in this test, so the alpha rows expect the texture
        // uninverted even right after a colour row that set the colour flag.
        glideState.texCombineRgbInvert = c.rgbInvert;
        c.call();
        EXPECT_TRUE(c.color ? colorStageIs(c.want) : alphaStageIs(c.want)) << c.name;
        EXPECT_EQ(hex(deviceStageState(0, D3DTSS_COLORARG0)), hex(c.arg0)) << c.name << ": ARG0";
    }

    // A row without ARG0, and the fallback, leave the one a lerp row set.
    glideState.texCombineRgbInvert = 0;
    // Glide asks for (1 - a) * (texture - constant) + constant, with a the constant's alpha. That
    // equals a * constant + (1 - a) * texture, which is LERP with ARG0 as a, the constant first
    // and the texture second.
    grColorCombine(SOMLAL, GR_COMBINE_FACTOR_ONE_MINUS_LOCAL_ALPHA, LCO, OTX, 0);
    EXPECT_TRUE(colorStageIs({D3DTOP_LERP, D3DTA_TFACTOR, TEX}));
    EXPECT_EQ(hex(deviceStageState(0, D3DTSS_COLORARG0)), hex(D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE));
    // SUBTRACT reads only ARG1 and ARG2, so the weight left in ARG0 does not change the picture.
    // The check at the end of the test shows that neither this row nor the fallback resets it.
    grColorCombine(SOML, ONE, LCO, OTX, 0);
    EXPECT_TRUE(colorStageIs({D3DTOP_SUBTRACT, TEX, D3DTA_TFACTOR}));
    grColorCombine(SO, ONE, LIT, OIT, 2);
    EXPECT_TRUE(colorStageIs({D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TFACTOR}));
    EXPECT_EQ(hex(deviceStageState(0, D3DTSS_COLORARG0)), hex(D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE));
    grSstWinClose();
}

// The utility functions go through the exported setters: each call logs, and
// the last call's arguments are what the record keeps.
TEST(CombineOnDevice, UtilitiesLogAndStoreTheirCalls)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    prepareLogFolder();
    // Logging is on only around the call under test. Opening the window and the setup would
    // otherwise add lines, and the comparison is with the complete log.
    callLogEnabled = 1;
    // This code needs two combine calls, and the second replaces the first on the device and in
    // the record. The stage left behind multiplies iterated colour by the texture and adds the
    // iterated alpha.
    guColorCombineFunction(GR_COLORCOMBINE_DIFF_SPEC_B);
    callLogEnabled = 0;
    // The utility's own line comes first, followed by one for each setter it goes through, so the
    // log shows nested calls from the outside in.
    std::vector<std::string> expected = {"guColorCombineFunction()", "grColorCombine()", "grColorCombine()"};
    EXPECT_EQ(readLogLines(), expected);
    // The state of TEXTURE_TIMES_ITRGB_ADD_ALPHA, the second call.
    EXPECT_TRUE(colorStageIs({D3DTOP_MODULATECOLOR_ADDALPHA, D3DTA_DIFFUSE, TEX}));
    EXPECT_EQ(glideState.colorCombineFunction, GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL_ALPHA);
    EXPECT_EQ(glideState.colorCombineFactor, GR_COMBINE_FACTOR_LOCAL);
    EXPECT_EQ(glideState.colorCombineLocal, GR_COMBINE_LOCAL_ITERATED);
    EXPECT_EQ(glideState.colorCombineOther, GR_COMBINE_OTHER_TEXTURE);
    EXPECT_EQ(glideState.colorCombineInvert, 0);

    // Prepared again so that the second comparison starts without the three lines of the first.
    prepareLogFolder();
    callLogEnabled = 1;
    guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
    callLogEnabled = 0;
    expected = {"guAlphaSource()", "grAlphaCombine()"};
    EXPECT_EQ(readLogLines(), expected);
    // No alpha row has these arguments, yet they are kept as passed.
    EXPECT_TRUE(alphaStageIs({D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TFACTOR}));
    // The stored function is LOCAL with factor ZERO, although the device runs the fallback. For
    // this source the fallback gives the wanted picture, because it selects the iterated alpha
    // too.
    EXPECT_EQ(glideState.alphaCombineFunction, GR_COMBINE_FUNCTION_LOCAL);
    EXPECT_EQ(glideState.alphaCombineFactor, GR_COMBINE_FACTOR_ZERO);
    EXPECT_EQ(glideState.alphaCombineLocal, GR_COMBINE_LOCAL_ITERATED);
    EXPECT_EQ(glideState.alphaCombineOther, GR_COMBINE_OTHER_CONSTANT);
    EXPECT_EQ(glideState.alphaCombineInvert, 0);
    grSstWinClose();
}

TEST(ReplayOnDevice, RestoredSnapshotReachesTheDevice)
{
    clearSettings();
    ASSERT_TRUE(openGlide());
    GrState buffer;
    grGlideGetState(&buffer);
    GlideState s;
    // GrState is the opaque buffer of the Glide interface, with the library's record at its start.
    // Copying it out, changing it and copying it back avoids reading one type through another, and
    // the rest of the buffer keeps what grGlideGetState wrote.
    memcpy(&s, &buffer, sizeof(s));
    s.cullMode = GR_CULL_POSITIVE;
    s.clipMinX = 10; s.clipMinY = 20; s.clipMaxX = 110; s.clipMaxY = 220;
    s.originLocation = GR_ORIGIN_LOWER_LEFT;
    s.depthFunction = GR_CMP_GEQUAL;
    s.depthWriteMask = 0;
    s.depthBiasLevel = -37;
    // The w-buffer mode is expected to come back as an enabled z-buffer, D3DZB_TRUE, as with the
    // direct call.
    s.depthBufferMode = GR_DEPTHBUFFER_WBUFFER;
    s.ditherMode = GR_DITHER_DISABLE;
    s.constantColor = 0x80102030;
    s.colorCombineFunction = GR_COMBINE_FUNCTION_SCALE_OTHER;
    s.colorCombineFactor = GR_COMBINE_FACTOR_ONE;
    s.colorCombineLocal = GR_COMBINE_LOCAL_ITERATED;
    s.colorCombineOther = GR_COMBINE_OTHER_TEXTURE;
    s.colorCombineInvert = 0;
    // Only the colour flag is set, so after the replay the colour stage must read the complemented
    // texture and the alpha stage the plain one. The flag has to be restored before the combine is
    // replayed, because the combine reads it.
    s.texCombineRgbInvert = 1;
    s.alphaCombineOther = GR_COMBINE_OTHER_TEXTURE;
    s.blendRgbSource = GR_BLEND_SRC_ALPHA; s.blendRgbDestination = GR_BLEND_ONE_MINUS_SRC_ALPHA;
    s.blendAlphaSource = GR_BLEND_ONE; s.blendAlphaDestination = GR_BLEND_ZERO;
    // Contradicts the blend factors set just above on purpose. The replay must work the switch out
    // from the factors and end with blending enabled, not copy this 0.
    s.alphaBlendEnabled = 0;
    s.alphaTestFunction = GR_CMP_GREATER;
    s.alphaTestReference = 0;
    memcpy(&buffer, &s, sizeof(s));
    // Drawing leaves other references on the device (through the record, as drawing
    // does); the replay puts the stored one back.
    setDeviceRenderState(D3DRS_ALPHAREF, 0x55);
    // Sends the whole snapshot to the device in one call; the checks below read the device and
    // then two fields of the record.
    grGlideSetState(&buffer);
    EXPECT_TRUE(renderStatesAre({
        {D3DRS_CULLMODE, D3DCULL_CW}, {D3DRS_ZFUNC, D3DCMP_GREATEREQUAL}, {D3DRS_ZWRITEENABLE, FALSE},
        {D3DRS_ZENABLE, D3DZB_TRUE}, {D3DRS_DITHERENABLE, FALSE}, {D3DRS_TEXTUREFACTOR, 0x80102030},
        {D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE}, {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
        {D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAFUNC, D3DCMP_GREATER}, {D3DRS_ALPHAREF, 0},
    }));
    // The origin is replayed first, so the window is placed from the bottom.
    EXPECT_TRUE(viewportIs(10, 260, 100, 200));
    // A replay that used the old flag would leave plain TEX here, since the window was opened with
    // inversion off.
    EXPECT_TRUE(colorStageIs({D3DTOP_SELECTARG1, TEXC, D3DTA_TFACTOR})) << "the restored invert flag was not used";
    EXPECT_TRUE(alphaStageIs({D3DTOP_SELECTARG1, TEX, D3DTA_TFACTOR}));
    // The bias is not simply copied: the snapshot said -37 and the record holds -250 after the
    // replay.
    EXPECT_EQ(glideState.depthBiasLevel, -250);
    EXPECT_EQ(glideState.alphaBlendEnabled, 1);
    grSstWinClose();
}
