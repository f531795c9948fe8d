// Triangles on Wine's device. Each test opens 640x480, draws and reads the
// render target back exactly. Vertices sit on whole Glide coordinates, so the
// half-pixel offset puts every edge between pixel centres except the
// diagonal, where the fill rule decides; flat saturated colours avoid
// rounding, and interpolated ones are compared within two steps.
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <utility>
#include "device_test.h"
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "call_log.h"
#include "texture_state.h"

namespace {

// Render-target values as compared here, with the top byte 0. White is also what vertexAt gives a
// vertex when no colour is passed.
const FxU32 WHITE = 0xFFFFFF, BLACK = 0;

void drawTriangle(GrVertex a, GrVertex b, GrVertex c)
{
    grDrawTriangle(&a, &b, &c);
}

// Pixel centres of the region tested, in Glide coordinates of either origin.
struct GlidePoint { float x, y; };

GlidePoint glidePixelCentre(int px, int py, FxI32 origin)
{
    GlidePoint p = {px + 0.5f, py + 0.5f};
    // Glide's y counts from the bottom here: row 467 has its centre at 480 - 467.5 = 12.5. The 480
    // ties the helper to the 640x480 mode.
    if (origin == GR_ORIGIN_LOWER_LEFT) p.y = 480.0f - p.y;
    return p;
}

// The right triangle (10,10) (30,10) (10,30): its legs lie between pixel
// centres, its hypotenuse runs through them and owns none.
bool insideRightTriangle(GlidePoint p)
{
    // Centres lie on halves, so their x + y is whole and the hypotenuse is met exactly: in row 10,
    // (28.5,10.5) sums to 39 and is in, (29.5,10.5) sums to 40 and is out. That row has 19 pixels,
    // the longest.
    return p.x >= 10 && p.y >= 10 && p.x + p.y < 40;
}

// A record as a download leaves it, owned by the table (the close releases
// its texture).
TextureRecord *addTextureRecord(FxU32 address, IDirect3DTexture9 *texture, GrAspectRatio_t aspect)
{
    TextureRecord *record = new TextureRecord();
    record->convertedTexture = texture;
    record->textureAspect = aspect;
    // From here the table owns record and texture, so a caller must not release the texture
    // itself. The returned pointer is for changing the record in place between draws.
    storeTextureRecord(address, record);
    return record;
}

// One primitive of each kind, all inside the Glide square 10..30.
const struct {
    const char *name;
    void (*draw)();
} PRIMITIVES[] = {
    {"triangle", [] { drawTriangle(vertexAt(10, 10), vertexAt(30, 10), vertexAt(10, 30)); }},
    {"point", [] { GrVertex p = vertexAt(12.5f, 12.5f); grDrawPoint(&p); }},
    {"line", [] { GrVertex a = vertexAt(10.5f, 12.5f), b = vertexAt(28.5f, 12.5f); grDrawLine(&a, &b); }},
};

} // namespace

class DrawTriangle : public DeviceTest {};

TEST_F(DrawTriangle, ExactCoverageAtTheEdgesWithBothOrigins)
{
    for (FxI32 origin : {GR_ORIGIN_UPPER_LEFT, GR_ORIGIN_LOWER_LEFT}) {
        SCOPED_TRACE(origin == GR_ORIGIN_UPPER_LEFT ? "upper-left origin" : "lower-left origin");
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, origin));
        drawTriangle(vertexAt(10, 10), vertexAt(30, 10), vertexAt(10, 30));
        std::vector<FxU32> pixels = renderTargetPixels(glideState.renderBufferIndex);
        ASSERT_EQ(pixels.size(), 640u * 480u);
        int wrong = 0, covered = 0;
        for (int py = 0; py < 480; py++) {
            // Columns past 47 are not looked at, but all rows are, because the lower-left origin
            // moves the triangle to the bottom rows of the target.
            for (int px = 0; px < 48; px++) {
                bool inside = insideRightTriangle(glidePixelCentre(px, py, origin));
                FxU32 got = pixels[py * 640 + px];
                covered += got == WHITE;
                // wrong only counts up on a mismatch, since && stops before it otherwise. The
                // first five bad pixels are reported and the rest stay quiet, the test having
                // failed by then.
                if (got != (inside ? WHITE : BLACK) && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << px << "," << py << ": expected " << (inside ? "white" : "black")
                                  << " got 0x" << std::hex << got;
            }
        }
        EXPECT_EQ(covered, 190);  // rows of 19, 18, ... 1 pixels
        grSstWinClose();
    }
}

TEST_F(DrawTriangle, SnapBiasIsRemovedOnlyWhenEveryCoordinateCarriesIt)
{
    ASSERT_TRUE(openGlide());
    // At this size floats lie 1/16 apart, so whole coordinates added to the bias come back
    // exactly, and 786431.9f is stored as 786431.875, still below the bias.
    const float B = 786432.0f;
    drawTriangle(vertexAt(B + 10, B + 10), vertexAt(B + 30, B + 10), vertexAt(B + 10, B + 30));
    EXPECT_EQ(drawnPixel(12, 12), WHITE);
    EXPECT_EQ(drawnPixel(9, 12), BLACK);
    EXPECT_EQ(drawnPixel(12, 9), BLACK);

    // One coordinate below the threshold: the others keep the bias, so the
    // triangle lies far outside the screen.
    drawTriangle(vertexAt(B + 100, B + 100), vertexAt(B + 130, B + 100), vertexAt(B + 100, 786431.9f));
    // Had the bias been taken off coordinate by coordinate, the second triangle would have had
    // corners at (100,100) and (130,100) and lit pixels there. Counting the whole target shows it
    // wherever it lands.
    std::vector<FxU32> pixels = renderTargetPixels(glideState.renderBufferIndex);
    int lit = 0;
    for (FxU32 p : pixels) lit += p != BLACK;
    EXPECT_EQ(lit, 190) << "only the first triangle may be on screen";
}

TEST_F(DrawTriangle, ColourIsTruncatedAndClamped)
{
    // Fractions are cut, not rounded: 128.9 gives 128 (0x80) and 254.99 gives 254 (0xFE). Values
    // past either end stop at 0 or 255, infinities included, and NaN gives 0. Converting such
    // floats to an integer unclamped would be undefined in C++.
    static const struct {
        float r, g, b;
        FxU32 pixel;
    } cases[] = {
        {255, 0, 0, 0xFF0000},
        {300, -20, 128.9f, 0xFF0080},
        {1e30f, -1e30f, 254.99f, 0xFF00FE},
        {NAN, INFINITY, -INFINITY, 0x00FF00},
    };
    ASSERT_TRUE(openGlide());
    int n = 0;
    for (const auto &c : cases) {
        // Triangles stand at x = 10, 50, 90 and 130, each 30 wide, so no case paints over another
        // and the target needs no clearing.
        float x = 10 + 40 * n++;
        drawTriangle(vertexAt(x, 10, c.r, c.g, c.b), vertexAt(x + 30, 10, c.r, c.g, c.b),
                     vertexAt(x, 40, c.r, c.g, c.b));
        EXPECT_EQ(drawnPixel((int)x + 5, 15), c.pixel) << "colour " << c.r << "," << c.g << "," << c.b;
    }
}

TEST_F(DrawTriangle, InterpolatedColourAcrossTheTriangle)
{
    ASSERT_TRUE(openGlide());
    drawTriangle(vertexAt(0, 0, 255, 0, 0), vertexAt(200, 0, 0, 255, 0), vertexAt(0, 200, 0, 0, 255));
    // The centre of pixel (0,0) is half a pixel in from the red corner, so red is 99.5% of 255,
    // about 253.7. At (99,0) red has 50% and green 49.75%, near 0x7F each; the tolerance of 2
    // takes up the remainder.
    EXPECT_TRUE(colorNear(0xFE0000, drawnPixel(0, 0), 2));
    EXPECT_TRUE(colorNear(0x7F7F00, drawnPixel(99, 0), 2));
    EXPECT_TRUE(colorNear(0x7F007F, drawnPixel(0, 99), 2));
}

TEST_F(DrawTriangle, CullingSeesTheApplicationsWindingWithBothOrigins)
{
    static const struct {
        FxI32 origin;
        bool reversed;
        bool drawn;
    } cases[] = {
        {GR_ORIGIN_UPPER_LEFT, false, true},
        {GR_ORIGIN_UPPER_LEFT, true, false},
        {GR_ORIGIN_LOWER_LEFT, false, true},
        {GR_ORIGIN_LOWER_LEFT, true, false},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, c.origin));
        // Negative culling drops what the screen shows counter-clockwise.
        grCullMode(GR_CULL_NEGATIVE);
        // In Glide coordinates the edges (20,0) and (0,20) have a cross product of +400, which
        // negative culling keeps. The lower-left origin mirrors the shape on the target, yet the
        // same vertex order must still be kept.
        GrVertex a = vertexAt(10, 10), b = vertexAt(30, 10), d = vertexAt(10, 30);
        // Swapping the last two corners turns the sign to -400 without moving the triangle, so the
        // same pixel can be probed.
        if (c.reversed) std::swap(b, d);
        drawTriangle(a, b, d);
        int py = c.origin == GR_ORIGIN_LOWER_LEFT ? 480 - 13 : 12;
        EXPECT_EQ(drawnPixel(12, py), c.drawn ? WHITE : BLACK)
            << "origin " << c.origin << (c.reversed ? " reversed" : " as given");
        grSstWinClose();
    }
}

TEST_F(DrawTriangle, DepthForEachBufferMode)
{
    // Each mode gets a difference only in the value it reads: ooz in the Z modes, oow in the W
    // modes. A larger ooz is farther, but a larger oow is nearer, being one over w: 0.9 is near
    // and 0.1 is far.
    static const struct {
        FxI32 mode;
        float nearOoz, nearOow, farOoz, farOow;
    } cases[] = {
        {GR_DEPTHBUFFER_ZBUFFER, 1000, 1, 30000, 1},
        {GR_DEPTHBUFFER_WBUFFER, 0, 0.9f, 0, 0.1f},
        {GR_DEPTHBUFFER_ZBUFFER_COMPARE_TO_BIAS, 1000, 1, 30000, 1},
        {GR_DEPTHBUFFER_WBUFFER_COMPARE_TO_BIAS, 0, 0.9f, 0, 0.1f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "depth mode " << c.mode);
        ASSERT_TRUE(openGlide());
        grDepthBufferMode(c.mode);
        grDepthBufferFunction(GR_CMP_LESS);
        grDepthMask(FXTRUE);
        grBufferClear(0, 0, 0xFFFF);
        GrVertex nearV[3] = {vertexAt(10, 10, 255, 0, 0), vertexAt(40, 10, 255, 0, 0), vertexAt(10, 40, 255, 0, 0)};
        GrVertex farV[3] = {vertexAt(10, 10, 0, 255, 0), vertexAt(40, 10, 0, 255, 0), vertexAt(10, 40, 0, 255, 0)};
        for (GrVertex &v : nearV) v.ooz = c.nearOoz, v.oow = c.nearOow;
        for (GrVertex &v : farV) v.ooz = c.farOoz, v.oow = c.farOow;
        // Near first: without a working depth test the green triangle drawn second would cover the
        // red one.
        drawTriangle(nearV[0], nearV[1], nearV[2]);
        drawTriangle(farV[0], farV[1], farV[2]);
        EXPECT_EQ(drawnPixel(12, 12), 0xFF0000u) << "the far triangle must fail the depth test";
        grSstWinClose();
    }

    // Depth buffering off: the last triangle wins.
    ASSERT_TRUE(openGlide());
    GrVertex v1 = vertexAt(10, 10, 255, 0, 0), v2 = vertexAt(40, 10, 255, 0, 0), v3 = vertexAt(10, 40, 255, 0, 0);
    drawTriangle(v1, v2, v3);
    v1 = vertexAt(10, 10, 0, 255, 0), v2 = vertexAt(40, 10, 0, 255, 0), v3 = vertexAt(10, 40, 0, 255, 0);
    // A large depth for the second triangle shows that its win owes nothing to lying nearer.
    v1.ooz = v2.ooz = v3.ooz = 60000;
    drawTriangle(v1, v2, v3);
    EXPECT_EQ(drawnPixel(12, 12), 0x00FF00u);
}

TEST_F(DrawTriangle, ChromaKeyEmulationOnStageOneAndItsUndo)
{
    ASSERT_TRUE(openGlide());
    prepareLogFolder();
    removeLog();
    grAlphaTestFunction(GR_CMP_LEQUAL);
    grAlphaTestReferenceValue(0x40);
    // Keying applies only while the combine units sample a texture.
    glideState.textureActive = 1;
    glideState.colorCombineOther = GR_COMBINE_OTHER_TEXTURE;
    glideState.chromaKeyMode = GR_CHROMAKEY_ENABLE;

    // Unblended drawing cuts at half alpha, greater than 128, and takes the texture's alpha alone;
    // whether the source alpha factor is ONE or ZERO makes no difference. With source-alpha
    // blending only alpha 0 is rejected and the texture's alpha is multiplied by the current one,
    // so partly transparent texels still blend.
    static const struct {
        GrAlphaBlendFnc_t rgbSource, rgbDestination, alphaSource, alphaDestination;
        DWORD function, reference, alphaOp;
    } variants[] = {
        {GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO, D3DCMP_GREATER, 128, D3DTOP_SELECTARG1},
        {GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ZERO, GR_BLEND_ZERO, D3DCMP_GREATER, 128, D3DTOP_SELECTARG1},
        {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA,
         D3DCMP_NOTEQUAL, 0, D3DTOP_MODULATE},
    };
    for (const auto &v : variants) {
        SCOPED_TRACE(testing::Message() << "blend " << v.rgbSource << "," << v.rgbDestination << ","
                                        << v.alphaSource << "," << v.alphaDestination);
        grAlphaBlendFunction(v.rgbSource, v.rgbDestination, v.alphaSource, v.alphaDestination);
        drawTriangle(vertexAt(10, 10), vertexAt(30, 10), vertexAt(10, 30));
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHATESTENABLE), (DWORD)TRUE);
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHAFUNC), v.function);
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHAREF), v.reference);
        // Stage 1 uses the coordinates of stage 0, so its alpha comes from the same texel as the
        // colour, while selecting CURRENT hands stage 0's colour on unchanged.
        EXPECT_EQ(deviceStageState(1, D3DTSS_TEXCOORDINDEX), 0u);
        EXPECT_EQ(deviceStageState(1, D3DTSS_COLOROP), (DWORD)D3DTOP_SELECTARG1);
        EXPECT_EQ(deviceStageState(1, D3DTSS_COLORARG1), (DWORD)D3DTA_CURRENT);
        EXPECT_EQ(deviceStageState(1, D3DTSS_ALPHAOP), v.alphaOp);
        EXPECT_EQ(deviceStageState(1, D3DTSS_ALPHAARG1), (DWORD)D3DTA_TEXTURE);
        EXPECT_EQ(deviceStageState(1, D3DTSS_ALPHAARG2), (DWORD)D3DTA_CURRENT);
        // The application's test stays in the record.
        EXPECT_EQ(glideState.alphaTestFunction, GR_CMP_LEQUAL);
        EXPECT_EQ(glideState.alphaTestReference, 0x40);
    }

    // Keying off: the next triangle puts the application's test back.
    callLogEnabled = 1;
    // Set in the record rather than through a Glide call, so the log can only show what the draw
    // does to undo the keying.
    glideState.chromaKeyMode = GR_CHROMAKEY_DISABLE;
    drawTriangle(vertexAt(10, 10), vertexAt(30, 10), vertexAt(10, 30));
    callLogEnabled = 0;
    EXPECT_EQ(deviceRenderState(D3DRS_ALPHATESTENABLE), (DWORD)TRUE);
    EXPECT_EQ(deviceRenderState(D3DRS_ALPHAFUNC), (DWORD)D3DCMP_LESSEQUAL);
    EXPECT_EQ(deviceRenderState(D3DRS_ALPHAREF), 0x40u);
    EXPECT_EQ(deviceStageState(1, D3DTSS_COLOROP), (DWORD)D3DTOP_DISABLE);
    EXPECT_EQ(deviceStageState(1, D3DTSS_ALPHAOP), (DWORD)D3DTOP_DISABLE);
    // The undo goes through the public setters, which is why their lines follow that of the
    // triangle.
    std::vector<std::string> expected = {"grDrawTriangle()", "grAlphaTestFunction()", "grAlphaTestReferenceValue()"};
    EXPECT_EQ(readLogLines(), expected);
}

TEST_F(DrawTriangle, ChromaKeyNeedsATextureInUse)
{
    ASSERT_TRUE(openGlide());
    grAlphaTestFunction(GR_CMP_ALWAYS);
    // 0x33 differs from the 128 and the 0 that keying would write, so finding it on the device
    // shows that keying did not step in.
    grAlphaTestReferenceValue(0x33);
    glideState.chromaKeyMode = GR_CHROMAKEY_ENABLE;
    // Each row fails one half of the condition: a texture named as source but not active, then an
    // active texture that the colour combine does not use.
    static const struct { FxBool active; FxI32 colorOther; } cases[] = {
        {0, GR_COMBINE_OTHER_TEXTURE},
        {1, GR_COMBINE_OTHER_ITERATED},
    };
    for (const auto &c : cases) {
        glideState.textureActive = c.active;
        glideState.colorCombineOther = c.colorOther;
        drawTriangle(vertexAt(10, 10), vertexAt(30, 10), vertexAt(10, 30));
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHATESTENABLE), (DWORD)FALSE) << "active " << c.active;
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHAFUNC), (DWORD)D3DCMP_ALWAYS) << "active " << c.active;
        EXPECT_EQ(deviceRenderState(D3DRS_ALPHAREF), 0x33u) << "active " << c.active;
        EXPECT_EQ(deviceStageState(1, D3DTSS_COLOROP), (DWORD)D3DTOP_DISABLE) << "active " << c.active;
        EXPECT_EQ(deviceStageState(1, D3DTSS_ALPHAOP), (DWORD)D3DTOP_DISABLE) << "active " << c.active;
    }
}

TEST_F(DrawTriangle, FogColourAndTexturesPerFogMode)
{
    // Vertices are white with alpha 255 and the fog table is all 0, so only
    // iterated-alpha fog shows the fog colour.
    const FxU32 FOG = 0x102030;
    // A fogColor of 0x12345678 means the draw left the planted value alone. ADD2 drops the fog
    // colour, so black is set and a zero table leaves white. MULT2 drops the incoming colour: a
    // zero table then gives black, and iterated alpha 255 gives the full fog colour.
    static const struct {
        GrFogMode_t mode;
        DWORD fogColor;
        bool texturesEmptied;
        FxU32 pixel;
    } cases[] = {
        {GR_FOG_DISABLE, 0x12345678, false, WHITE},
        {GR_FOG_MULT2, 0x12345678, false, WHITE},
        {GR_FOG_ADD2, 0x12345678, false, WHITE},
        {GR_FOG_WITH_TABLE | GR_FOG_ADD2, 0xFF000000, false, WHITE},
        {GR_FOG_WITH_TABLE | GR_FOG_MULT2, 0xFF102030, true, BLACK},
        {GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_MULT2, 0xFF102030, true, FOG},
        {GR_FOG_WITH_TABLE, 0xFF102030, false, WHITE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "fog mode 0x" << std::hex << c.mode);
        ASSERT_TRUE(openGlide());
        IDirect3DDevice9 *device = display.d3dDevice;
        IDirect3DTexture9 *texture = nullptr;
        ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, NULL), D3D_OK);
        device->SetTexture(0, texture);
        device->SetTexture(1, texture);
        grFogColorValue(0x00102030);
        grFogMode(c.mode);
        // Through the record, which the draw consults.
        setDeviceRenderState(D3DRS_FOGCOLOR, 0x12345678);
        drawTriangle(vertexAt(10, 10), vertexAt(30, 10), vertexAt(10, 30));
        EXPECT_EQ(deviceRenderState(D3DRS_FOGCOLOR), c.fogColor);
        EXPECT_EQ(drawnPixel(12, 12), c.pixel);
        for (DWORD stage = 0; stage < 2; stage++) {
            IDirect3DBaseTexture9 *bound = nullptr;
            device->GetTexture(stage, &bound);
            EXPECT_EQ(bound, c.texturesEmptied ? nullptr : (IDirect3DBaseTexture9 *)texture) << "stage " << stage;
            if (bound) bound->Release();
        }
        // The stages hold references too, so they let go before the test gives up its own and the
        // device is closed.
        device->SetTexture(0, NULL);
        device->SetTexture(1, NULL);
        texture->Release();
        grSstWinClose();
    }
}

TEST_F(DrawTriangle, VertexFogReachesThePixels)
{
    static const struct {
        GrFogMode_t mode;
        float alpha;
        FxU32 pixel;
    } cases[] = {
        {GR_FOG_WITH_ITERATED_ALPHA, 255, 0xFF0000},  // fog factor 0: fog colour only
        {GR_FOG_WITH_ITERATED_ALPHA, 0, 0xFFFFFF},
        {GR_FOG_WITH_TABLE, 0, 0xFF0000},             // the table below fogs fully
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "fog mode " << c.mode << " alpha " << c.alpha);
        ASSERT_TRUE(openGlide());
        GrFog_t table[GR_FOG_TABLE_SIZE];
        // All entries at 255 mean full fog at every distance. The table row uses vertex alpha 0,
        // which would mean no fog in the iterated-alpha mode, so the red there can come only from
        // the table.
        memset(table, 255, sizeof(table));
        grFogTable(table);
        grFogColorValue(0x00FF0000);
        grFogMode(c.mode);
        drawTriangle(vertexAt(10, 10, 255, 255, 255, c.alpha), vertexAt(30, 10, 255, 255, 255, c.alpha),
                     vertexAt(10, 30, 255, 255, 255, c.alpha));
        EXPECT_EQ(drawnPixel(12, 12), c.pixel);
        grSstWinClose();
    }
}

TEST_F(DrawTriangle, RestoredSnapshotWithAnAddressOutsideTextureMemory)
{
    ASSERT_TRUE(openGlide());
    // A snapshot may hold any address; the draw must not index past the table.
    static_assert(offsetof(GlideState, currentTextureAddress) == 296, "snapshot layout");
    // The snapshot is opaque, so the record is copied out, changed and copied back with memcpy
    // instead of being reached through a cast pointer. This relies on GrState being at least as
    // large as GlideState.
    GrState snapshot;
    grGlideGetState(&snapshot);
    GlideState restored;
    memcpy(&restored, &snapshot, sizeof(restored));
    restored.textureActive = 1;
    restored.currentTextureAddress = 0xFFFFFFF0u;
    memcpy(&snapshot, &restored, sizeof(restored));
    grGlideSetState(&snapshot);
    glideState.colorCombineOther = GR_COMBINE_OTHER_TEXTURE;  // the texture is used
    glideState.fogMode = GR_FOG_WITH_TABLE;                    // and bound for fog
    drawTriangle(vertexAt(10, 10), vertexAt(30, 10), vertexAt(10, 30));
    GrVertex p = vertexAt(50.5f, 10.5f);
    grDrawPoint(&p);
    EXPECT_EQ(drawnPixel(12, 12), WHITE);
    EXPECT_EQ(drawnPixel(50, 10), WHITE);
    EXPECT_EQ(glideState.currentTextureAddress, 0xFFFFFFF0u);
}

TEST_F(DrawTriangle, NothingWithoutADeviceOrAVertex)
{
    prepareLogFolder();
    removeLog();
    callLogEnabled = 1;
    GrVertex v = vertexAt(1, 1);
    // No window is open yet, so this must return without touching a device; the one log line shows
    // that the call is logged all the same.
    grDrawTriangle(&v, &v, &v);
    callLogEnabled = 0;
    EXPECT_EQ(readLogLines(), std::vector<std::string>{"grDrawTriangle()"});

    ASSERT_TRUE(openGlide());
    GrVertex b = vertexAt(30, 10), c = vertexAt(10, 30);
    // Each pointer is null in turn. All three calls share the check at pixel (12,12), which the
    // full triangle would have covered.
    grDrawTriangle(nullptr, &b, &c);
    grDrawTriangle(&v, nullptr, &c);
    grDrawTriangle(&v, &b, nullptr);
    EXPECT_EQ(drawnPixel(12, 12), BLACK);
}

TEST_F(DrawTriangle, VertexFormatFollowsTheTextureUsedTest)
{
    // 0x1C4 is 0xC4 with D3DFVF_TEX1 (0x100) added, one set of texture coordinates. It takes an
    // active texture and TEXTURE as the other input of colour or alpha; blending has no say, as
    // the last row shows with texture alpha and blend 0.
    static const struct {
        FxBool active;
        FxI32 colorOther, alphaOther;
        FxBool blend;
        DWORD fvf;
    } cases[] = {
        {0, GR_COMBINE_OTHER_ITERATED, GR_COMBINE_OTHER_CONSTANT, 0, 0xC4},
        {0, GR_COMBINE_OTHER_TEXTURE, GR_COMBINE_OTHER_TEXTURE, 1, 0xC4},
        {1, GR_COMBINE_OTHER_ITERATED, GR_COMBINE_OTHER_CONSTANT, 0, 0xC4},
        {1, GR_COMBINE_OTHER_TEXTURE, GR_COMBINE_OTHER_CONSTANT, 0, 0x1C4},
        // Texture alpha unblended, as for an alpha test.
        {1, GR_COMBINE_OTHER_ITERATED, GR_COMBINE_OTHER_TEXTURE, 0, 0x1C4},
    };
    ASSERT_TRUE(openGlide());
    for (const auto &c : cases) {
        glideState.textureActive = c.active;
        glideState.colorCombineOther = c.colorOther;
        glideState.alphaCombineOther = c.alphaOther;
        glideState.alphaBlendEnabled = c.blend;
        for (const auto &primitive : PRIMITIVES) {
            // Through the record, which the draw consults.
            setDeviceFvf(D3DFVF_XYZ);
            primitive.draw();
            // Asked of the device itself. The planted XYZ format matches no expected value, so a
            // draw that set nothing would be noticed.
            DWORD fvf = 0;
            display.d3dDevice->GetFVF(&fvf);
            EXPECT_EQ(fvf, c.fvf) << primitive.name << ", active " << c.active << ", colour other " << c.colorOther
                                  << ", alpha other " << c.alphaOther << ", blend " << c.blend << ": expected 0x"
                                  << std::hex << c.fvf << " got 0x" << fvf;
        }
    }
}

TEST_F(DrawTriangle, FogModesBindTheSelectedTexturesRecord)
{
    const FxU32 SELECTED = 0x1000, ELSEWHERE = 0x2000;
    static const struct {
        GrFogMode_t mode;
        FxBool active;
        FxU32 address;
        bool bound;
    } cases[] = {
        {GR_FOG_WITH_TABLE, 1, SELECTED, true},
        {GR_FOG_WITH_ITERATED_ALPHA, 1, SELECTED, true},
        {GR_FOG_WITH_TABLE, 0, SELECTED, false},
        {GR_FOG_WITH_TABLE, 2, SELECTED, false},     // only exactly 1 is active
        {GR_FOG_WITH_TABLE, 1, ELSEWHERE, false},    // no record there
        {GR_FOG_DISABLE, 1, SELECTED, false},
        {GR_FOG_WITH_TABLE | GR_FOG_ADD2, 1, SELECTED, false},
        {GR_FOG_WITH_TABLE | GR_FOG_MULT2, 1, SELECTED, false},
    };
    ASSERT_TRUE(openGlide());
    IDirect3DDevice9 *device = display.d3dDevice;
    IDirect3DTexture9 *texture = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, NULL), D3D_OK);
    addTextureRecord(SELECTED, texture, GR_ASPECT_1x1);
    for (const auto &c : cases) {
        glideState.fogMode = c.mode;
        glideState.textureActive = c.active;
        glideState.currentTextureAddress = c.address;
        for (const auto &primitive : PRIMITIVES) {
            // As a two-pass fog's first pass leaves the stages.
            device->SetTexture(0, NULL);
            device->SetTexture(1, NULL);
            primitive.draw();
            for (DWORD stage = 0; stage < 2; stage++) {
                IDirect3DBaseTexture9 *bound = nullptr;
                device->GetTexture(stage, &bound);
                EXPECT_EQ(bound, c.bound ? (IDirect3DBaseTexture9 *)texture : nullptr)
                    << primitive.name << ", fog mode 0x" << std::hex << c.mode << std::dec << ", active " << c.active
                    << ", address 0x" << std::hex << c.address << ", stage " << std::dec << stage;
                if (bound) bound->Release();
            }
        }
    }
    // Unbinds without a Release: the texture's own reference went to the table, which gives it up
    // on close.
    device->SetTexture(0, NULL);
    device->SetTexture(1, NULL);
}

TEST_F(DrawTriangle, TextureCoordinatesFollowTheRecordsAspect)
{
    // Four texels in a row; s runs with Glide x across the triangle
    // (0,0) (256,0) (0,256), t stays 0. Sampled pixels keep clear of the
    // texel borders at every scale, and u stays below 1.
    const FxU32 TEXELS[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    // s equals x here, so u is x / 256 times the aspect's scale. At x = 40, 1x1 gives 0.16, texel
    // 0 (red); 1x2 doubles it to 0.31, texel 1 (green); 1x4 gives 0.63, texel 2 (blue). Wide
    // aspects such as 8x1 leave s alone, and so does the invalid 7.
    static const struct {
        GrAspectRatio_t aspect;
        int x;
        FxU32 pixel;
    } cases[] = {
        {GR_ASPECT_1x1, 40, 0xFF0000}, {GR_ASPECT_1x1, 100, 0x00FF00}, {GR_ASPECT_1x1, 160, 0x0000FF},
        {GR_ASPECT_2x1, 100, 0x00FF00}, {GR_ASPECT_8x1, 160, 0x0000FF},  // t scales only
        {GR_ASPECT_1x2, 40, 0x00FF00}, {GR_ASPECT_1x2, 100, 0xFFFFFF},
        {GR_ASPECT_1x4, 40, 0x0000FF}, {GR_ASPECT_1x8, 10, 0x00FF00}, {GR_ASPECT_1x8, 20, 0x0000FF},
        {7, 100, 0x00FF00},  // no such aspect: both scales 1
    };
    ASSERT_TRUE(openGlide());
    IDirect3DDevice9 *device = display.d3dDevice;
    IDirect3DTexture9 *texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, NULL), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, NULL, 0), D3D_OK);
    memcpy(locked.pBits, TEXELS, sizeof(TEXELS));
    texture->UnlockRect(0);
    TextureRecord *record = addTextureRecord(0x1000, texture, GR_ASPECT_1x1);
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    glideState.textureActive = 1;
    glideState.currentTextureAddress = 0x1000;

    GrVertex a = vertexAt(0, 0), b = vertexAt(256, 0), c = vertexAt(0, 256);
    b.tmuvtx[0].sow = 256;
    for (const auto &row : cases) {
        // Changed in place with no new texture selected, so the draw has to look the aspect up
        // again each time.
        record->textureAspect = row.aspect;
        grBufferClear(0, 0, 0xFFFF);
        drawTriangle(a, b, c);
        EXPECT_EQ(drawnPixel(row.x, 2), row.pixel) << "aspect " << row.aspect << " at x " << row.x << ": expected 0x"
                                                   << std::hex << row.pixel << " got 0x" << drawnPixel(row.x, 2);
    }
    device->SetTexture(0, NULL);
}

namespace {

// A 2x2 ARGB 4444 texture at address 0, downloaded and selected through the
// interface; texels in row order (0,0) (1,0) (0,1) (1,1).
void selectTwoByTwo(const FxU16 (&texels)[4])
{
    // Both calls describe one 2x2 level at address 0 and must agree in format and size; the
    // download comes first so that there is something to select.
    GrTexInfo info = {GR_LOD_2, GR_LOD_2, GR_ASPECT_1x1, GR_TEXFMT_ARGB_4444, (void *)texels};
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
}

// The Glide square 0..64 with s and t running 0..256 across it, each
// vertex's coordinates premultiplied by its oow.
void drawTexturedSquare(float oow)
{
    GrVertex v[4] = {vertexAt(0, 0), vertexAt(64, 0), vertexAt(0, 64), vertexAt(64, 64)};
    for (int n = 0; n < 4; n++) {
        v[n].oow = oow;
        // Bit 0 of n marks the right side and bit 1 the bottom. At oow 0.5 the far value is 256 *
        // 0.5 = 128, which the division by oow turns back into 256.
        v[n].tmuvtx[0].sow = (n & 1 ? 256.0f : 0.0f) * oow;
        v[n].tmuvtx[0].tow = (n & 2 ? 256.0f : 0.0f) * oow;
    }
    drawTriangle(v[0], v[1], v[2]);
    drawTriangle(v[1], v[3], v[2]);
}

// The pixel at the centre of each quadrant of the square, in texel order.
::testing::AssertionResult quadrantsAre(const FxU32 (&expected)[4])
{
    // With s and t spread over 64 pixels the texels meet at pixel 32, so 16 and 48 lie in the
    // middle of a texel, as far from its borders as they can be.
    static const int AT[4][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
    for (int n = 0; n < 4; n++) {
        FxU32 got = drawnPixel(AT[n][0], AT[n][1]);
        if (got != expected[n]) {
            char text[96];
            snprintf(text, sizeof(text), "quadrant %d at %d,%d: expected 0x%06X got 0x%06X", n, AT[n][0], AT[n][1],
                     (unsigned)expected[n], (unsigned)got);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The colour scaled by the texture's alpha reads the texture through that
// factor alone: each quadrant shows its own texel's alpha.
TEST_F(DrawTriangle, ColourScaledByTextureAlphaSamplesEachTexel)
{
    ASSERT_TRUE(openGlide());
    // All colours are full and only the alphas differ, so the shades can come from alpha alone.
    // Four-bit alpha is widened by 17: 8 becomes 0x88 and 4 becomes 0x44.
    const FxU16 texels[4] = {0xFFFF, 0x8FFF, 0x4FFF, 0x0FFF};
    selectTwoByTwo(texels);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_TEXTURE_ALPHA, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_ITERATED, FXFALSE);
    // A green background tells the black of the alpha 0 quadrant from one that was never drawn.
    grBufferClear(0x00FF00, 0, 0);
    drawTexturedSquare(1.0f);
    const FxU32 expected[4] = {0xFFFFFF, 0x888888, 0x444444, 0x000000};
    EXPECT_TRUE(quadrantsAre(expected));
}

// An alpha-tested cut-out: colour from the vertices, alpha from the texture,
// blending off, on a square at oow 0.5. Only the opaque diagonal is drawn,
// where the texels lie once s and t are divided by one-over-w.
TEST_F(DrawTriangle, AlphaTestedCutOutKeepsItsPerspective)
{
    ASSERT_TRUE(openGlide());
    const FxU16 texels[4] = {0xFFFF, 0x0FFF, 0x0FFF, 0xFFFF};
    selectTwoByTwo(texels);
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    guAlphaSource(GR_ALPHASOURCE_TEXTURE_ALPHA);
    // Opaque texels have alpha 0xFF and pass; the others have 0 and fail, leaving the black of the
    // clear. All vertices are white, so a wrongly passed quadrant would show.
    grAlphaTestFunction(GR_CMP_GREATER);
    grAlphaTestReferenceValue(0x80);
    grBufferClear(0, 0, 0);
    // Without the division s and t would run only 0 to 128, every quadrant would fall on the
    // first, opaque texel and all four would be white.
    drawTexturedSquare(0.5f);
    const FxU32 expected[4] = {WHITE, BLACK, BLACK, WHITE};
    EXPECT_TRUE(quadrantsAre(expected));
}
