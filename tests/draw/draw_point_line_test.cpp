// Points and lines on Wine's device. Positions are chosen so that every copy
// lands on a pixel centre (x.5 unscaled, x.25 at scale 2), where the
// rasteriser's choice is not in doubt; line ends are not checked, only the
// pixels between them.
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"
#include "texture_state.h"

namespace {

// Colours are written 0xRRGGBB, with no alpha byte.
const FxU32 WHITE = 0xFFFFFF, BLACK = 0;

struct Pixel { int x, y; };

// Goes through the target row by row, so the result is sorted by y and then x. At a width of 640,
// index 12810 is x 10, y 20. The width is that of the output, which differs from the Glide
// resolution when a scale applies.
std::vector<Pixel> litPixels()
{
    std::vector<FxU32> pixels = renderTargetPixels(glideState.renderBufferIndex);
    std::vector<Pixel> lit;
    int width = (int)display.outputWidth;
    for (size_t n = 0; n < pixels.size(); n++)
        if (pixels[n] != BLACK) lit.push_back({(int)(n % width), (int)(n / width)});
    return lit;
}

::testing::AssertionResult exactlyLit(const std::vector<Pixel> &expected)
{
    std::vector<Pixel> lit = litPixels();
    bool same = lit.size() == expected.size();
    // Compared position by position, so callers list their pixels in the same row by row order.
    for (size_t n = 0; same && n < lit.size(); n++) same = lit[n].x == expected[n].x && lit[n].y == expected[n].y;
    if (same) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "expected";
    for (const Pixel &p : expected) failure << " " << p.x << "," << p.y;
    failure << "; lit";
    // A wrong draw can light thousands of pixels; twelve are enough to see where it went.
    for (size_t n = 0; n < lit.size() && n < 12; n++) failure << " " << lit[n].x << "," << lit[n].y;
    if (lit.size() > 12) failure << " ... (" << lit.size() << " pixels)";
    return failure;
}

// Every pixel of the row span lit, the rows beside it dark.
void expectHorizontalBand(int firstX, int lastX, int firstRow, int lastRow)
{
    // The dark rows above and below show that the line is no thicker than expected, so the band
    // must not touch the top or bottom edge of the picture. Columns outside the span are not
    // looked at.
    for (int x = firstX; x <= lastX; x++) {
        for (int y = firstRow - 1; y <= lastRow + 1; y++) {
            bool inside = y >= firstRow && y <= lastRow;
            EXPECT_EQ(drawnPixel(x, y), inside ? WHITE : BLACK) << "pixel " << x << "," << y;
        }
    }
}

// Returns void because ASSERT_TRUE requires it. A failed assertion leaves this helper and not the
// test that called it.
void openScaled(const char *resolutionSetting, GrScreenResolution_t resolution)
{
    clearSettings();
    setSettingString("Resolution", resolutionSetting);
    ASSERT_TRUE(openGlide(resolution));
    clearSettings();
}

// The combine unit hands the vertex alpha to the alpha test: local iterated,
// factor zero (0), other constant, as guAlphaSource's iterated-alpha mode.
void alphaFromVertices()
{
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, 0, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT, FXFALSE);
}

} // namespace

class DrawPointLine : public DeviceTest {};

TEST_F(DrawPointLine, PointLightsExactlyItsPixelWithBothOrigins)
{
    // The origin is an argument of the open, so each pass opens and closes a device of its own.
    for (FxI32 origin : {GR_ORIGIN_UPPER_LEFT, GR_ORIGIN_LOWER_LEFT}) {
        SCOPED_TRACE(origin == GR_ORIGIN_UPPER_LEFT ? "upper-left origin" : "lower-left origin");
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, origin));
        GrVertex p = vertexAt(10.5f, 20.5f);
        grDrawPoint(&p);
        // From the lower left, y 20.5 is 480 - 20.5 = 459.5 from the top, which is the centre of
        // row 459.
        EXPECT_TRUE(exactlyLit({{10, origin == GR_ORIGIN_UPPER_LEFT ? 20 : 459}}));
        grSstWinClose();
    }
}

TEST_F(DrawPointLine, LineLightsItsInnerPixelsWithBothOrigins)
{
    for (FxI32 origin : {GR_ORIGIN_UPPER_LEFT, GR_ORIGIN_LOWER_LEFT}) {
        SCOPED_TRACE(origin == GR_ORIGIN_UPPER_LEFT ? "upper-left origin" : "lower-left origin");
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, origin));
        GrVertex a = vertexAt(5.5f, 10.5f), b = vertexAt(20.5f, 10.5f);
        grDrawLine(&a, &b);
        int row = origin == GR_ORIGIN_UPPER_LEFT ? 10 : 469;
        // The ends are in columns 5 and 20. The check keeps to 6 through 18, where the rule for
        // end pixels plays no part.
        expectHorizontalBand(6, 18, row, row);
        // Vertical, drawn from the bottom end up.
        GrVertex c = vertexAt(40.5f, 30.5f), d = vertexAt(40.5f, 5.5f);
        grDrawLine(&c, &d);
        // The line covers y 5.5 to 30.5. Seen from the lower left that is 449.5 to 474.5 from the
        // top, and the checked rows again stay inside the ends.
        int top = origin == GR_ORIGIN_UPPER_LEFT ? 7 : 450, bottom = origin == GR_ORIGIN_UPPER_LEFT ? 29 : 472;
        for (int y = top; y <= bottom; y++) {
            EXPECT_EQ(drawnPixel(40, y), WHITE) << "row " << y;
            EXPECT_EQ(drawnPixel(39, y), BLACK) << "row " << y;
            EXPECT_EQ(drawnPixel(41, y), BLACK) << "row " << y;
        }
        grSstWinClose();
    }
}

TEST_F(DrawPointLine, ScaleTwoDrawsTwoByTwoBlocks)
{
    openScaled("3", GR_RESOLUTION_640x480);
    ASSERT_EQ(display.outputWidth, 1280u);
    ASSERT_EQ(display.scaleX, 2.0f);
    GrVertex p = vertexAt(10.25f, 20.25f);
    grDrawPoint(&p);
    // The first copy is at 10.25 * 2 - 0.5 = 20 and 20.25 * 2 - 0.5 = 40, and the others are one
    // pixel less in x, in y or in both. The list is in row order, not in drawing order.
    EXPECT_TRUE(exactlyLit({{19, 39}, {20, 39}, {19, 40}, {20, 40}}));

    GrVertex a = vertexAt(5.25f, 100.25f), b = vertexAt(20.25f, 100.25f);
    grDrawLine(&a, &b);
    // The copies run from 10 to 40 and from 9 to 39, so columns 11 to 38 are inside both pairs.
    // The rows are 100.25 * 2 - 0.5 = 200 and the one above it.
    expectHorizontalBand(11, 38, 199, 200);
}

TEST_F(DrawPointLine, SmallerOutputStillDrawsOneCopy)
{
    openScaled("1", GR_RESOLUTION_1600x1200);  // 1024x768: scale 0.64
    ASSERT_EQ(display.outputWidth, 1024u);
    // A scale below 1 is the point of this test: cut down to a whole number it would give no
    // copies, yet one has to be drawn.
    ASSERT_LT(display.scaleX, 1.0f);
    GrVertex p = vertexAt(100.5f, 100.5f);
    grDrawPoint(&p);
    // 100.5 * 0.64 = 64.32, which is inside pixel 64 in both directions.
    EXPECT_TRUE(exactlyLit({{64, 64}}));

    GrVertex a = vertexAt(100.5f, 300.5f), b = vertexAt(300.5f, 300.5f);
    grDrawLine(&a, &b);
    // The ends are at 64.32 and 300.5 * 0.64 = 192.32, and the row is 192 by the same sum.
    expectHorizontalBand(66, 190, 192, 192);
}

TEST_F(DrawPointLine, FollowTheApplicationsAlphaTest)
{
    static const struct {
        GrCmpFnc_t function;
        GrAlpha_t reference;
        float alpha;
        bool drawn;
    } cases[] = {
        {GR_CMP_GREATER, 128, 100, false},
        {GR_CMP_GREATER, 128, 200, true},
        {GR_CMP_LESS, 50, 10, true},
        {GR_CMP_LESS, 50, 60, false},
        {GR_CMP_ALWAYS, 0, 0, true},
        {GR_CMP_NEVER, 0, 0, true},  // never rejects nothing, as on the device
    };
    ASSERT_TRUE(openGlide());
    alphaFromVertices();
    // Each case draws 20 pixels further right and its line is 8 long, so the cases do not overlap
    // and no clear is needed between them.
    int x = 10;
    for (const auto &c : cases) {
        grAlphaTestFunction(c.function);
        grAlphaTestReferenceValue(c.reference);
        GrVertex p = vertexAt(x + 0.5f, 10.5f, 255, 255, 255, c.alpha);
        GrVertex a = vertexAt(x + 0.5f, 20.5f, 255, 255, 255, c.alpha), b = vertexAt(x + 8.5f, 20.5f, 255, 255, 255, c.alpha);
        grDrawPoint(&p);
        grDrawLine(&a, &b);
        SCOPED_TRACE(testing::Message() << "function " << c.function << " reference " << c.reference << " alpha " << c.alpha);
        EXPECT_EQ(drawnPixel(x, 10), c.drawn ? WHITE : BLACK);
        // Four pixels along is the middle of the line, clear of both ends.
        EXPECT_EQ(drawnPixel(x + 4, 20), c.drawn ? WHITE : BLACK);
        x += 20;
    }
}

TEST_F(DrawPointLine, PutTheAlphaTestBackAfterAKeyedTriangle)
{
    ASSERT_TRUE(openGlide());
    alphaFromVertices();
    grAlphaTestFunction(GR_CMP_ALWAYS);
    grAlphaTestReferenceValue(0x20);
    // A keyed, textured triangle leaves the emulation's test on the device.
    glideState.textureActive = 1;
    glideState.colorCombineOther = GR_COMBINE_OTHER_TEXTURE;
    glideState.chromaKeyMode = GR_CHROMAKEY_ENABLE;
    GrVertex t1 = vertexAt(100, 100), t2 = vertexAt(120, 100), t3 = vertexAt(100, 120);
    grDrawTriangle(&t1, &t2, &t3);
    // Shows that the emulation's test really replaced the application's ALWAYS. Without this the
    // checks below would also pass if nothing had to be put back.
    ASSERT_EQ(deviceRenderState(D3DRS_ALPHAFUNC), (DWORD)D3DCMP_GREATER);
    // The state no longer asks for keying, but the device keeps the emulation's settings until the
    // next primitive puts them right.
    glideState.textureActive = 0;
    glideState.colorCombineOther = GR_COMBINE_OTHER_ITERATED;

    prepareLogFolder();
    removeLog();
    callLogEnabled = 1;
    // Alpha 0 is greater than no reference value, so the point would vanish if the emulation's
    // GREATER test were still in force.
    GrVertex p = vertexAt(10.5f, 10.5f, 255, 255, 255, 0);
    grAADrawPoint(&p);
    callLogEnabled = 0;
    // The order shows the path: the anti-aliased call goes through the plain one, which restores
    // the test by way of the two alpha test calls.
    std::vector<std::string> expected = {"grAADrawPoint()", "grDrawPoint()", "grAlphaTestFunction()",
                                         "grAlphaTestReferenceValue()"};
    EXPECT_EQ(readLogLines(), expected);
    EXPECT_EQ(drawnPixel(10, 10), WHITE) << "alpha 0 passes the application's test";
    // ALWAYS rejects nothing, so the test is switched off, while the function and reference are
    // still written to the device.
    EXPECT_EQ(deviceRenderState(D3DRS_ALPHATESTENABLE), (DWORD)FALSE);
    EXPECT_EQ(deviceRenderState(D3DRS_ALPHAFUNC), (DWORD)D3DCMP_ALWAYS);
    EXPECT_EQ(deviceRenderState(D3DRS_ALPHAREF), 0x20u);
    // The keyed triangle's emulation also uses the second texture stage, so undoing it has to
    // disable that stage's colour and alpha operations.
    EXPECT_EQ(deviceStageState(1, D3DTSS_COLOROP), (DWORD)D3DTOP_DISABLE);
    EXPECT_EQ(deviceStageState(1, D3DTSS_ALPHAOP), (DWORD)D3DTOP_DISABLE);
}

TEST_F(DrawPointLine, AntiAliasedLineDrawsAsThePlainOne)
{
    ASSERT_TRUE(openGlide());
    // A slope and two different end colours make the comparison cover the choice of pixels and the
    // blend along the line.
    GrVertex a = vertexAt(5.5f, 10.5f, 255, 0, 0), b = vertexAt(60.5f, 40.5f, 0, 0, 255);
    grDrawLine(&a, &b);
    std::vector<FxU32> plain = renderTargetPixels(glideState.renderBufferIndex);
    // Wipes the plain line, so that the second picture holds nothing but the anti-aliased call's
    // pixels.
    grBufferClear(0, 0, 0xFFFF);
    prepareLogFolder();
    removeLog();
    callLogEnabled = 1;
    grAADrawLine(&a, &b);
    callLogEnabled = 0;
    std::vector<FxU32> antiAliased = renderTargetPixels(glideState.renderBufferIndex);
    // Compared inside EXPECT_TRUE, which keeps the pixel vectors out of a failure message.
    EXPECT_TRUE(plain == antiAliased);
    std::vector<std::string> expected = {"grAADrawLine()", "grDrawLine()", "grAlphaTestFunction()",
                                         "grAlphaTestReferenceValue()"};
    EXPECT_EQ(readLogLines(), expected);
}

TEST_F(DrawPointLine, NothingWithoutADeviceOrAVertex)
{
    prepareLogFolder();
    removeLog();
    callLogEnabled = 1;
    GrVertex v = vertexAt(10.5f, 10.5f);
    grDrawPoint(&v);
    grDrawLine(&v, &v);
    callLogEnabled = 0;
    // Without a device the calls are still logged, but the alpha test lines are absent: the
    // functions return before they restore anything.
    std::vector<std::string> expected = {"grDrawPoint()", "grDrawLine()"};
    EXPECT_EQ(readLogLines(), expected);

    ASSERT_TRUE(openGlide());
    grDrawPoint(nullptr);
    // Each end of the line is tried as null on its own, since a check of one would not cover the
    // other.
    grDrawLine(nullptr, &v);
    grDrawLine(&v, nullptr);
    EXPECT_TRUE(exactlyLit({}));
}

TEST_F(DrawPointLine, TwoPassFogAndThePendingRevalidation)
{
    // Red fog, white vertices with alpha 128: iterated fog keeps 127/255 of
    // the vertex colour, so a cleared colour shows as the fog part alone.
    static const struct {
        // With alpha 128 the fog part is 128/255 of red, 0x80. The first mode shows that alone;
        // the second adds 127/255 of white, which fills red to 0xFF and leaves 0x7F in green and
        // blue.
        GrFogMode_t mode;
        FxU32 pixel;
        bool texturesEmptied;
    } cases[] = {
        {GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_MULT2, 0x800000, true},
        {GR_FOG_WITH_ITERATED_ALPHA, 0xFF7F7F, false},
        {GR_FOG_MULT2, WHITE, false},  // no fog: the bit alone does nothing
    };
    ASSERT_TRUE(openGlide());
    IDirect3DDevice9 *device = display.d3dDevice;
    IDirect3DTexture9 *texture = nullptr;
    // Serves as a marker: whether its pointer is still bound after the draws tells if they emptied
    // the stages.
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, NULL), D3D_OK);
    grFogColorValue(0x00FF0000);
    // Set once before the loop and checked after it, so a point or line in any of the cases that
    // cleared it would be caught.
    textureTablesDirty = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "fog mode 0x" << std::hex << c.mode);
        grFogMode(c.mode);
        grBufferClear(0, 0, 0xFFFF);
        // Bound anew in each pass, because the first case leaves both stages empty.
        device->SetTexture(0, texture);
        device->SetTexture(1, texture);
        GrVertex p = vertexAt(10.5f, 10.5f, 255, 255, 255, 128);
        grDrawPoint(&p);
        GrVertex a = vertexAt(5.5f, 20.5f, 255, 255, 255, 128), b = vertexAt(20.5f, 20.5f, 255, 255, 255, 128);
        grDrawLine(&a, &b);
        EXPECT_TRUE(colorNear(c.pixel, drawnPixel(10, 10), 2)) << "point";
        EXPECT_TRUE(colorNear(c.pixel, drawnPixel(12, 20), 2)) << "line";
        for (DWORD stage = 0; stage < 2; stage++) {
            IDirect3DBaseTexture9 *bound = nullptr;
            device->GetTexture(stage, &bound);
            EXPECT_EQ(bound, c.texturesEmptied ? nullptr : (IDirect3DBaseTexture9 *)texture) << "stage " << stage;
            // GetTexture adds a reference to the texture it returns, and that reference has to be
            // given back here.
            if (bound) bound->Release();
        }
    }
    EXPECT_EQ(textureTablesDirty, 1) << "points and lines leave the re-check to the next triangle";
    // A bound texture is also held by the device, so both stages are emptied before the test drops
    // its own reference.
    device->SetTexture(0, NULL);
    device->SetTexture(1, NULL);
    texture->Release();
}

TEST_F(DrawPointLine, NoChromaKeyEmulationWhileTheTextureIsUsed)
{
    ASSERT_TRUE(openGlide());
    // LESS and 0x60 differ from the emulation's GREATER test, so the checks below can tell which
    // of the two is on the device.
    grAlphaTestFunction(GR_CMP_LESS);
    grAlphaTestReferenceValue(0x60);
    glideState.textureActive = 1;
    glideState.colorCombineOther = GR_COMBINE_OTHER_TEXTURE;
    glideState.chromaKeyMode = GR_CHROMAKEY_ENABLE;
    static const struct {
        const char *name;
        // The lambdas capture nothing, which is what lets them convert to plain function pointers.
        void (*draw)();
    } primitives[] = {
        {"point", [] { GrVertex p = vertexAt(10.5f, 10.5f); grDrawPoint(&p); }},
        {"line", [] { GrVertex a = vertexAt(5.5f, 20.5f), b = vertexAt(20.5f, 20.5f); grDrawLine(&a, &b); }},
    };
    for (const auto &primitive : primitives) {
        SCOPED_TRACE(primitive.name);
        // Drawn again for each primitive, because the one before has already undone the emulation.
        GrVertex t1 = vertexAt(100, 100), t2 = vertexAt(120, 100), t3 = vertexAt(100, 120);
        grDrawTriangle(&t1, &t2, &t3);
        ASSERT_EQ(deviceRenderState(D3DRS_ALPHAFUNC), (DWORD)D3DCMP_GREATER) << "the keyed triangle emulates";
        primitive.draw();
        // Unlike ALWAYS, LESS can reject pixels, so here the test has to stay enabled.
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHATESTENABLE), (DWORD)TRUE);
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHAFUNC), (DWORD)D3DCMP_LESS);
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHAREF), 0x60u);
        EXPECT_EQ(deviceStageState(1, D3DTSS_COLOROP), (DWORD)D3DTOP_DISABLE);
        EXPECT_EQ(deviceStageState(1, D3DTSS_ALPHAOP), (DWORD)D3DTOP_DISABLE);
    }
}
