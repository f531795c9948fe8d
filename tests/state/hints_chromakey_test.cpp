// The drawing hint, the chroma-key setters and the effect reset. The first
// tests run before any open (the device pointer is null, so a device call
// would crash them); the others open Wine's device and read its states back,
// with the device's state setters counted where none may be called.
#include "device_test.h"
#include "device_hooks.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"
#include "texture_state.h"

namespace {


// Call this only after a successful open, since the hooks go onto the live device. States set
// during the open itself are then not counted.
void countStateSets()
{
    hookDeviceMethods();
    countDeviceStateSets();
}

struct HintsChromakeyDevice : DeviceTest {
    // Teardown also runs when an ASSERT ends a test early, so the hooks cannot outlive the test.
    // They come off before the base class does its own teardown. It runs as well after a test that
    // installed no hooks.
    void TearDown() override
    {
        unhookDeviceMethods();
        DeviceTest::TearDown();
    }
};

} // namespace

// With no device open, the test writes the colour format straight into display and checks what the
// setter leaves in the record.
TEST(ChromakeySetters, ValueReadInEachColourFormat)
{
    ASSERT_EQ(display.d3dDevice, nullptr);
    // 0x44FF8020 has four different bytes, so any swapped or wrongly shifted channel shows. In
    // ABGR the lowest byte is red, giving 20, 80, FF; in RGBA the top byte is red, giving 44, FF,
    // 80, and the 20 is dropped as alpha.
    static const struct { FxI32 format; GrColor_t value; FxU8 r, g, b; const char *name; } cases[] = {
        {GR_COLORFORMAT_ARGB, 0x00FF0000, 0xFF, 0x00, 0x00, "ARGB"},
        {GR_COLORFORMAT_ABGR, 0x00FF0000, 0x00, 0x00, 0xFF, "ABGR"},
        {GR_COLORFORMAT_RGBA, 0x00FF0000, 0x00, 0xFF, 0x00, "RGBA"},
        {GR_COLORFORMAT_ARGB, 0x44FF8020, 0xFF, 0x80, 0x20, "ARGB, every byte"},
        {GR_COLORFORMAT_ABGR, 0x44FF8020, 0x20, 0x80, 0xFF, "ABGR, every byte"},
        {GR_COLORFORMAT_RGBA, 0x44FF8020, 0x44, 0xFF, 0x80, "RGBA, every byte"},
        {GR_COLORFORMAT_BGRA, 0x44FF8020, 0x80, 0xFF, 0x44, "BGRA, every byte"},
        {7, 0x44FF8020, 0x44, 0xFF, 0x80, "format 7 reads as RGBA"},
    };
    for (const auto &c : cases) {
        display.colorFormat = c.format;
        // Cleared before each call so that the 1 checked below must come from this setter.
        textureTablesDirty = 0;
        startCallLog();
        grChromakeyValue(c.value);
        // Exactly one line means the setter goes through no other logged entry point.
        EXPECT_EQ(stopCallLog(), std::vector<std::string>{"grChromakeyValue()"}) << c.name;
        EXPECT_EQ(glideState.chromaKeyValue, c.value) << c.name << ": the value is kept as passed";
        const FxU8 *rgb = glideState.chromaKeyRgb;
        EXPECT_TRUE(rgb[0] == c.r && rgb[1] == c.g && rgb[2] == c.b)
            << c.name << ": expected " << std::hex << (int)c.r << " " << (int)c.g << " " << (int)c.b << " got "
            << (int)rgb[0] << " " << (int)rgb[1] << " " << (int)rgb[2];
        EXPECT_EQ(textureTablesDirty, 1) << c.name;
    }
}

TEST(ChromakeySetters, ModeKeptAsPassedAndEveryCallMarksTheTables)
{
    ASSERT_EQ(display.d3dDevice, nullptr);
    // ENABLE comes twice in a row to cover a call that changes nothing. 7 and -1 are not named
    // modes, and they too must be stored unchanged.
    for (GrChromakeyMode_t mode : {GR_CHROMAKEY_ENABLE, GR_CHROMAKEY_ENABLE, GR_CHROMAKEY_DISABLE, 7, -1}) {
        textureTablesDirty = 0;
        startCallLog();
        grChromakeyMode(mode);
        EXPECT_EQ(stopCallLog(), std::vector<std::string>{"grChromakeyMode()"}) << "mode " << mode;
        EXPECT_EQ(glideState.chromaKeyMode, mode);
        EXPECT_EQ(textureTablesDirty, 1) << "mode " << mode << ", also when it was already set";
    }
    // The hint has nothing to do with textures.
    textureTablesDirty = 0;
    // The mask 0x22 here and 0x08 in the next test both end up as 1, so the record holds a flag
    // and not the mask itself.
    grHints(GR_HINT_STWHINT, 0x22);
    EXPECT_EQ(glideState.stwHint, 1);
    EXPECT_EQ(textureTablesDirty, 0);
}

TEST_F(HintsChromakeyDevice, SettersLeaveTheDeviceAloneAndReadTheOpensFormat)
{
    // Here the format comes from the open rather than from a direct write to display, which shows
    // that the setter reads what the open stored.
    ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_UPPER_LEFT, GR_COLORFORMAT_ABGR));
    countStateSets();
    grHints(GR_HINT_STWHINT, 0x08);
    grChromakeyValue(0x00FF0000);
    grChromakeyMode(GR_CHROMAKEY_ENABLE);
    // The hint and chroma-key setters write only to the record; a device state set at this point
    // would break that rule.
    EXPECT_EQ(deviceStateSets, 0);
    EXPECT_EQ(glideState.stwHint, 1);
    const FxU8 *rgb = glideState.chromaKeyRgb;
    EXPECT_TRUE(rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0xFF) << "ABGR puts byte 2 in blue";
    EXPECT_EQ(glideState.chromaKeyMode, GR_CHROMAKEY_ENABLE);
}

// The reset is checked from four sides: the calls it logs, the device states, the record, and a
// triangle that is rejected before it and drawn after it.
TEST_F(HintsChromakeyDevice, DisableAllEffectsThroughFiveSettersAndNothingElse)
{
    ASSERT_TRUE(openGlide());
    // Every effect on, and the states the reset must leave set off their defaults.
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO, GR_BLEND_ONE);
    grAlphaTestFunction(GR_CMP_GREATER);
    // No alpha is greater than 255, so this test rejects every pixel. The depth function NEVER set
    // below rejects them all as well, so the reset has to undo both before anything can be drawn.
    grAlphaTestReferenceValue(0xFF);
    grChromakeyMode(GR_CHROMAKEY_ENABLE);
    grFogMode(GR_FOG_WITH_ITERATED_ALPHA);
    grFogColorValue(0x0000FF);
    grDepthBufferMode(GR_DEPTHBUFFER_ZBUFFER);
    grDepthBufferFunction(GR_CMP_NEVER);
    grDepthMask(FXFALSE);
    // The reset keeps culling, so the triangle used here must survive it: its corners run
    // clockwise on screen, and the device culls the counter-clockwise ones.
    grCullMode(GR_CULL_NEGATIVE);
    grDitherMode(GR_DITHER_DISABLE);
    grConstantColorValue(0x80402010);
    // The colour is the iterated colour times itself, so a full red of 1.0 x 1.0 stays 255 and the
    // pixel can be compared exactly after the reset.
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, 0);
    grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, 0);
    // The last argument is alpha 0, which fails the alpha test and would also make source-alpha
    // blending add nothing.
    GrVertex a = vertexAt(10, 10, 255, 0, 0, 0), b = vertexAt(100, 10, 255, 0, 0, 0), c = vertexAt(10, 100, 255, 0, 0, 0);
    grDrawTriangle(&a, &b, &c);
    ASSERT_EQ(drawnPixel(30, 30), 0u) << "the effects should reject the triangle before the reset";

    textureTablesDirty = 0;
    // Logging starts after the first draw, so the list holds the reset alone. The comparison
    // covers order too: the reset's own line first, then its five setters, with no extra call
    // between them.
    startCallLog();
    grDisableAllEffects();
    std::vector<std::string> expected = {"grDisableAllEffects()", "grAlphaBlendFunction()", "grAlphaTestFunction()",
                                         "grChromakeyMode()",     "grFogMode()",            "grDepthBufferMode()"};
    EXPECT_EQ(stopCallLog(), expected);

    // The alpha test is neutralised by its function, not by its switch: with ALWAYS, the reference
    // left at 0xFF no longer matters. Likewise the depth function may stay at NEVER because the
    // depth buffer itself is off.
    const struct { D3DRENDERSTATETYPE state; DWORD value; const char *name; } states[] = {
        {D3DRS_ALPHABLENDENABLE, FALSE, "blending"}, {D3DRS_SRCBLEND, D3DBLEND_ONE, "source factor"},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO, "destination factor"}, {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE, "alpha source"},
        {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO, "alpha destination"},
        {D3DRS_ALPHATESTENABLE, TRUE, "alpha test stays on"}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS, "alpha function"},
        {D3DRS_FOGENABLE, FALSE, "fog"}, {D3DRS_ZENABLE, D3DZB_FALSE, "depth buffer"},
        // Left as they were.
        {D3DRS_ZFUNC, D3DCMP_NEVER, "depth function"}, {D3DRS_ZWRITEENABLE, FALSE, "depth mask"},
        {D3DRS_CULLMODE, D3DCULL_CCW, "culling"}, {D3DRS_DITHERENABLE, FALSE, "dithering"},
        {D3DRS_TEXTUREFACTOR, 0x80402010, "constant colour"}, {D3DRS_ALPHAREF, 0xFF, "alpha reference"},
        {D3DRS_FOGCOLOR, 0xFF0000FF, "fog colour"},
    };
    for (const auto &s : states) EXPECT_EQ(deviceRenderState(s.state), s.value) << s.name;
    EXPECT_EQ(deviceStageState(0, D3DTSS_COLOROP), (DWORD)D3DTOP_MODULATE) << "the colour combine stays";

    const GlideState &g = glideState;
    // In the record, 4 is GR_BLEND_ONE and 0 is GR_BLEND_ZERO, matching the ONE and ZERO factors
    // read from the device above.
    EXPECT_TRUE(g.blendRgbSource == 4 && g.blendRgbDestination == 0 && g.blendAlphaSource == 4 &&
                g.blendAlphaDestination == 0 && g.alphaBlendEnabled == 0);
    // The record holds NEVER while the device compares with ALWAYS, so this field cannot be read
    // as the device's function.
    EXPECT_EQ(g.alphaTestFunction, GR_CMP_NEVER);
    EXPECT_EQ(g.chromaKeyMode, GR_CHROMAKEY_DISABLE);
    EXPECT_EQ(g.fogMode, 0u);
    EXPECT_EQ(g.depthBufferMode, GR_DEPTHBUFFER_DISABLE);
    EXPECT_EQ(g.depthFunction, GR_CMP_NEVER);
    EXPECT_EQ(g.cullMode, GR_CULL_NEGATIVE);
    // The reset marks the texture tables through grChromakeyMode, which does so on every call.
    EXPECT_EQ(textureTablesDirty, 1);

    // Alpha 0 now passes the test, unblended and unfogged, with no depth test.
    grDrawTriangle(&a, &b, &c);
    // Full red needs all three undone: blending with alpha 0 would leave the black background, and
    // the old alpha test or depth function would reject the pixel.
    EXPECT_EQ(drawnPixel(30, 30), 0xFF0000u);
}
