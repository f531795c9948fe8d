// Polygon fans and the drawing aliases. A fan must light exactly the pixels
// of its triangles drawn one by one, so the tests compare whole render
// targets; the call log shows which entry points each call went through.
#include <math.h>
#include <algorithm>
#include "device_test.h"
#include "device_hooks.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"

namespace {

// A convex pentagon with a colour per vertex, so the fan's split shows.
std::vector<GrVertex> pentagon()
{
    // Runs clockwise with an upper-left origin and encloses 16500 square pixels, of which the
    // triangle of the first three vertices takes 4500; the lit-pixel floors of 15000 and 4000 in
    // the tests sit just under these areas.
    return {vertexAt(100, 20, 255, 0, 0),  vertexAt(180, 80, 0, 255, 0), vertexAt(150, 170, 0, 0, 255),
            vertexAt(50, 170, 255, 255, 0), vertexAt(20, 80, 0, 255, 255)};
}

std::vector<FxU32> drawn()
{
    return renderTargetPixels(glideState.renderBufferIndex);
}

// Counts by non-zero value, so a triangle that came out black would go unnoticed; the vertex
// colours used here therefore keep at least one channel up.
int litPixels(const std::vector<FxU32> &pixels)
{
    int lit = 0;
    for (FxU32 p : pixels) lit += p != 0;
    return lit;
}

// The read has to come before the clear. Ending on an empty target lets the next picture start
// from the same state, so a later comparison sees one shape only.
std::vector<FxU32> drawnThenCleared()
{
    std::vector<FxU32> pixels = drawn();
    grBufferClear(0, 0, 0xFFFF);
    return pixels;
}

// Switches the log on without needing an open window. Callers set callLogEnabled back to 0 before
// reading, and every call starts a fresh log, so lines of an earlier round cannot pile up.
void logOnly()
{
    prepareLogFolder();
    removeLog();
    callLogEnabled = 1;
}

// A regular convex polygon off the pixel grid, a colour per vertex, with
// texture coordinates for a uniform texture.
std::vector<GrVertex> regularPolygon(int sides)
{
    std::vector<GrVertex> v;
    for (int k = 0; k < sides; k++) {
        // With 8 sides the area is 0.5 * 8 * 100 * 100 * sin(45 degrees), about 28284 pixels; with
        // 40 sides it is about 31287. The floors of 25000 and 29000 in the tests rest on these.
        float angle = 0.3f + k * 2 * 3.14159265f / sides;
        // Red and green step by 6 per vertex, so vertex 39 has red 234 and green 21, and the
        // remainder first wraps at vertex 43 (258 becomes 2). The constant blue of 90 keeps every
        // interpolated pixel non-zero for litPixels.
        GrVertex p = vertexAt(160.3f + 100 * cosf(angle), 120.6f + 100 * sinf(angle), (6 * k) % 256,
                              255 - (6 * k) % 256, 90);
        // s and t run 0 to 256 over the texture, so 128 is its middle. With equal coordinates at
        // each vertex the whole polygon reads one spot.
        p.tmuvtx[0].sow = 128;
        p.tmuvtx[0].tow = 128;
        p.tmuvtx[0].oow = 1;
        v.push_back(p);
    }
    return v;
}

// The primitive count of every DrawPrimitiveUP, passed on to the device.
std::vector<UINT> drawnPrimitives;

typedef HRESULT(__stdcall *DrawUp)(IDirect3DDevice9 *, D3DPRIMITIVETYPE, UINT, const void *, UINT);
DrawUp realDrawUp;

// Stands in the device's method slot, so it must keep the signature of DrawPrimitiveUP. It notes
// the count and returns the device's own result, which leaves both picture and error handling as
// they were.
HRESULT __stdcall countDrawUp(IDirect3DDevice9 *device, D3DPRIMITIVETYPE type, UINT primitives, const void *data,
                              UINT stride)
{
    drawnPrimitives.push_back(primitives);
    return realDrawUp(device, type, primitives, data, stride);
}

// Needs an open device, so the tests call it after openGlide and again after each reopening.
// Emptying the list last leaves only draws made from here on.
void countDraws()
{
    hookDeviceMethods();
    realDrawUp = (DrawUp)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::DrawPrimitiveUP), (void *)countDrawUp);
    drawnPrimitives.clear();
}

// A polygon as a vertex list, as an index list, and as its triangles one by
// one; each picture is read and cleared.
struct PolygonPictures {
    std::vector<FxU32> vertexList, indexed, triangles;
};

// Appends to drawnPrimitives in a fixed order: the vertex-list call, the indexed call, then one
// entry per single triangle. The clears in between add nothing to it. Needs at least three
// vertices for the last loop to draw.
PolygonPictures drawThreeWays(const std::vector<GrVertex> &v)
{
    const FxI32 n = (FxI32)v.size();
    PolygonPictures pictures;
    grDrawPolygonVertexList(n, v.data());
    pictures.vertexList = drawnThenCleared();
    std::vector<FxI32> ilist;
    for (FxI32 k = 0; k < n; k++) ilist.push_back(k);
    grDrawPolygon(n, ilist.data(), v.data());
    pictures.indexed = drawnThenCleared();
    // Triangle k joins vertex 0 to the edge from k to k+1; for n = 8 that is (0,1,2) up to
    // (0,6,7). The vertex order matters, since a swapped pair would reverse the winding and change
    // what culling drops.
    for (int k = 1; k <= n - 2; k++) grDrawTriangle(&v[0], &v[k], &v[k + 1]);
    pictures.triangles = drawnThenCleared();
    return pictures;
}

// Eight sides give 8 - 2 = 6 triangles: a single draw of 6 for each polygon call, then six draws
// of 1.
const std::vector<UINT> ONE_FAN_EACH_THEN_SIX_TRIANGLES = {6, 6, 1, 1, 1, 1, 1, 1};

} // namespace

class DrawPolygon : public DeviceTest {
protected:
    void TearDown() override
    {
        // Covers a test that leaves early on a failed ASSERT with the hooks still in place. It
        // also runs where nothing was hooked or the loop has already unhooked, so
        // unhookDeviceMethods has to bear a needless call.
        unhookDeviceMethods();
        DeviceTest::TearDown();
    }
};

TEST_F(DrawPolygon, AnOctagonIsOneDrawOfExactlyItsTrianglesWithBothOriginsAndCullModes)
{
    std::vector<GrVertex> v = regularPolygon(8);
    for (GrOriginLocation_t origin : {GR_ORIGIN_UPPER_LEFT, GR_ORIGIN_LOWER_LEFT}) {
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, origin));
        countDraws();
        int lit[3] = {0, 0, 0};
        const GrCullMode_t modes[] = {GR_CULL_DISABLE, GR_CULL_NEGATIVE, GR_CULL_POSITIVE};
        for (int m = 0; m < 3; m++) {
            grCullMode(modes[m]);
            drawnPrimitives.clear();
            PolygonPictures pictures = drawThreeWays(v);
            EXPECT_EQ(drawnPrimitives, ONE_FAN_EACH_THEN_SIX_TRIANGLES) << "origin " << origin << " cull " << modes[m];
            EXPECT_TRUE(pictures.vertexList == pictures.triangles)
                << "origin " << origin << " cull " << modes[m] << ": the vertex-list fan differs from its triangles";
            EXPECT_TRUE(pictures.indexed == pictures.triangles)
                << "origin " << origin << " cull " << modes[m] << ": the indexed fan differs from its triangles";
            lit[m] = litPixels(pictures.triangles);
        }
        // Every triangle of the fan winds alike: one cull mode drops it whole.
        EXPECT_GT(lit[0], 25000) << "origin " << origin;
        // Which mode drops the fan is left open, so the check holds for either winding; a single
        // triangle wound the other way would leave pixels in both modes and fail here.
        EXPECT_EQ(std::min(lit[1], lit[2]), 0) << "origin " << origin;
        EXPECT_EQ(std::max(lit[1], lit[2]), lit[0]) << "origin " << origin;
        unhookDeviceMethods();
        grSstWinClose();
    }
}

TEST_F(DrawPolygon, AChangedPaletteReachesTheFanBeforeItsFirstTriangleIsDrawn)
{
    std::vector<GrVertex> v = regularPolygon(8);
    for (GrOriginLocation_t origin : {GR_ORIGIN_UPPER_LEFT, GR_ORIGIN_LOWER_LEFT}) {
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, origin));
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_NONE,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
        grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_POINT_SAMPLED, GR_TEXTUREFILTER_POINT_SAMPLED);
        // An 8x8 level of texel 7, first seen through the old palette.
        FxU32 palette[256] = {0};
        palette[7] = 0x00112233;
        grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette);
        std::vector<FxU8> texels(64, 7);
        grTexDownloadMipMapLevel(GR_TMU0, 0, GR_LOD_8, GR_LOD_8, GR_ASPECT_1x1, GR_TEXFMT_P_8,
                                 GR_MIPMAPLEVELMASK_BOTH, texels.data());
        GrTexInfo info = {GR_LOD_8, GR_LOD_8, GR_ASPECT_1x1, GR_TEXFMT_P_8, NULL};
        grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
        countDraws();
        // The octagon's centre, on the render target.
        const int centre = (origin == GR_ORIGIN_LOWER_LEFT ? 359 : 120) * 640 + 160;

        // Each way starts from the old palette's conversion and draws after
        // the palette changed.
        PolygonPictures pictures;
        std::vector<FxU32> *picture[] = {&pictures.vertexList, &pictures.indexed, &pictures.triangles};
        std::vector<std::string> vertexListLines;
        for (int way = 0; way < 3; way++) {
            // Put the old colour back and draw, which makes the texture get converted with it.
            // Without this step ways 1 and 2 would start from a texture already converted with the
            // new palette.
            palette[7] = 0x00112233;
            grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette);
            // Seen from the centre, vertices 3 and 5 lie 135 and 225 degrees round from vertex 0,
            // so this triangle contains the centre that the next line reads.
            grDrawTriangle(&v[0], &v[3], &v[5]);
            // For pixel (160,120) the index is 120 * 640 + 160 = 76960; with a lower-left origin,
            // row 120 from the bottom is row 479 - 120 = 359. The mask leaves out the top byte.
            ASSERT_EQ(drawn()[centre] & 0xFFFFFF, 0x112233u) << "origin " << origin;
            grBufferClear(0, 0, 0xFFFF);
            palette[7] = 0x00445566;
            grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette);
            drawnPrimitives.clear();
            const FxI32 ilist[] = {0, 1, 2, 3, 4, 5, 6, 7};
            if (way == 0) {
                startCallLog();
                grDrawPolygonVertexList(8, v.data());
                vertexListLines = stopCallLog();
            } else if (way == 1) {
                grDrawPolygon(8, ilist, v.data());
            } else {
                for (int k = 1; k <= 6; k++) grDrawTriangle(&v[0], &v[k], &v[k + 1]);
            }
            const std::vector<UINT> expectedDraws = way < 2 ? std::vector<UINT>{6} : std::vector<UINT>(6, 1);
            EXPECT_EQ(drawnPrimitives, expectedDraws) << "origin " << origin << " way " << way;
            *picture[way] = drawnThenCleared();
        }
        std::vector<FxU32> &fan = pictures.vertexList;
        EXPECT_EQ(fan[centre] & 0xFFFFFF, 0x445566u) << "origin " << origin << ": the new palette";
        // About 28284 pixels are expected. The first fan triangle covers only some 2071 of them,
        // so that one triangle in the old colour could still pass this floor; the comparison with
        // the single triangles is what catches it.
        EXPECT_GT(std::count(fan.begin(), fan.end(), fan[centre]), 25000) << "origin " << origin;
        EXPECT_TRUE(fan == pictures.triangles) << "origin " << origin << ": the vertex-list fan differs";
        EXPECT_TRUE(pictures.indexed == pictures.triangles) << "origin " << origin << ": the indexed fan differs";
        // The one conversion follows the first triangle's line, as it would
        // for that triangle drawn alone.
        const std::string conversion = "grTexDownloadMipMapLevelPartial()";
        ASSERT_GE(vertexListLines.size(), 3u);
        EXPECT_EQ(vertexListLines[1], "grDrawTriangle()");
        EXPECT_EQ(vertexListLines[2], conversion);
        EXPECT_EQ(std::count(vertexListLines.begin(), vertexListLines.end(), conversion), 1);
        EXPECT_EQ(std::count(vertexListLines.begin(), vertexListLines.end(), "grDrawTriangle()"), 6);
        unhookDeviceMethods();
        grSstWinClose();
    }
}

TEST_F(DrawPolygon, FansCoverWhatTheirTrianglesCover)
{
    ASSERT_TRUE(openGlide());
    std::vector<GrVertex> v = pentagon();

    grDrawPolygonVertexList(5, v.data());
    std::vector<FxU32> fan = drawnThenCleared();
    grDrawTriangle(&v[0], &v[1], &v[2]);
    grDrawTriangle(&v[0], &v[2], &v[3]);
    grDrawTriangle(&v[0], &v[3], &v[4]);
    std::vector<FxU32> triangles = drawnThenCleared();
    EXPECT_GT(litPixels(fan), 15000);
    EXPECT_TRUE(fan == triangles) << "the vertex-list fan differs from its triangles";

    // Vertex 3 is the hub, giving (3,1,0) and (3,0,2). The two wind in opposite directions and
    // overlap: 7500 pixels each with about 4688 shared leaves about 10312 lit, just over the
    // floor. In the shared part the later triangle shows, so the drawing order is compared as
    // well.
    const FxI32 ilist[] = {3, 1, 0, 2};
    grDrawPolygon(4, ilist, v.data());
    std::vector<FxU32> indexed = drawnThenCleared();
    grDrawTriangle(&v[3], &v[1], &v[0]);
    grDrawTriangle(&v[3], &v[0], &v[2]);
    triangles = drawnThenCleared();
    EXPECT_GT(litPixels(indexed), 10000);
    EXPECT_TRUE(indexed == triangles) << "the indexed fan differs from its triangles";
}

TEST_F(DrawPolygon, AliasesDrawAsTheirTargets)
{
    ASSERT_TRUE(openGlide());
    std::vector<GrVertex> v = pentagon();
    // Starts the fan at vertex 4 while the vertex-list call starts at vertex 0. The different
    // split shows in the blended colours, so an alias that reached the wrong polygon call would
    // not match its target.
    const FxI32 ilist[] = {4, 0, 1, 2, 3};
    const GrVertex *a = &v[0], *b = &v[1], *c = &v[2];

    grDrawTriangle(a, b, c);
    std::vector<FxU32> triangle = drawnThenCleared();
    grDrawPolygon(5, ilist, v.data());
    std::vector<FxU32> polygon = drawnThenCleared();
    grDrawPolygonVertexList(5, v.data());
    std::vector<FxU32> vertexList = drawnThenCleared();

    struct Alias { const char *name; void (*draw)(const std::vector<GrVertex> &, const FxI32 *); const std::vector<FxU32> *target; };
    const Alias aliases[] = {
        {"grAADrawTriangle", [](const std::vector<GrVertex> &v, const FxI32 *) { grAADrawTriangle(&v[0], &v[1], &v[2], 1, 0, 1); }, &triangle},
        {"guDrawTriangleWithClip", [](const std::vector<GrVertex> &v, const FxI32 *) { guDrawTriangleWithClip(&v[0], &v[1], &v[2]); }, &triangle},
        {"guAADrawTriangleWithClip", [](const std::vector<GrVertex> &v, const FxI32 *) { guAADrawTriangleWithClip(&v[0], &v[1], &v[2]); }, &triangle},
        {"grDrawPlanarPolygon", [](const std::vector<GrVertex> &v, const FxI32 *i) { grDrawPlanarPolygon(5, i, v.data()); }, &polygon},
        {"grAADrawPolygon", [](const std::vector<GrVertex> &v, const FxI32 *i) { grAADrawPolygon(5, i, v.data()); }, &polygon},
        {"grDrawPlanarPolygonVertexList", [](const std::vector<GrVertex> &v, const FxI32 *) { grDrawPlanarPolygonVertexList(5, v.data()); }, &vertexList},
        {"grAADrawPolygonVertexList", [](const std::vector<GrVertex> &v, const FxI32 *) { grAADrawPolygonVertexList(5, v.data()); }, &vertexList},
        {"guDrawPolygonVertexListWithClip", [](const std::vector<GrVertex> &v, const FxI32 *) { guDrawPolygonVertexListWithClip(5, v.data()); }, &vertexList},
    };
    // Two empty pictures would also be equal, so the reference must first be shown to hold
    // something.
    EXPECT_GT(litPixels(triangle), 4000);
    for (const Alias &alias : aliases) {
        alias.draw(v, ilist);
        EXPECT_TRUE(drawnThenCleared() == *alias.target) << alias.name << " draws otherwise than its target";
    }
}

TEST_F(DrawPolygon, EachEntryPointLogsItsWayToTheTriangles)
{
    std::vector<GrVertex> v = pentagon();
    const FxI32 ilist[] = {0, 1, 2, 3, 4};
    const std::string T = "grDrawTriangle()";
    static const std::string P = "grDrawPolygon()", L = "grDrawPolygonVertexList()";
    // Polygon rows expect the alias's line, its target's line and count - 2 triangle lines: 5
    // vertices give three, 4 give two, 3 give one. Triangle aliases go straight to grDrawTriangle.
    struct Row { void (*call)(const GrVertex *, const FxI32 *); std::vector<std::string> lines; };
    const Row rows[] = {
        {[](const GrVertex *v, const FxI32 *i) { grDrawPlanarPolygon(5, i, v); }, {"grDrawPlanarPolygon()", P, T, T, T}},
        {[](const GrVertex *v, const FxI32 *i) { grAADrawPolygon(4, i, v); }, {"grAADrawPolygon()", P, T, T}},
        {[](const GrVertex *v, const FxI32 *) { grDrawPlanarPolygonVertexList(3, v); }, {"grDrawPlanarPolygonVertexList()", L, T}},
        {[](const GrVertex *v, const FxI32 *) { grAADrawPolygonVertexList(4, v); }, {"grAADrawPolygonVertexList()", L, T, T}},
        {[](const GrVertex *v, const FxI32 *) { guDrawPolygonVertexListWithClip(5, v); }, {"guDrawPolygonVertexListWithClip()", L, T, T, T}},
        {[](const GrVertex *v, const FxI32 *) { grAADrawTriangle(&v[0], &v[1], &v[2], 1, 1, 1); }, {"grAADrawTriangle()", T}},
        {[](const GrVertex *v, const FxI32 *) { guDrawTriangleWithClip(&v[0], &v[1], &v[2]); }, {"guDrawTriangleWithClip()", T}},
        {[](const GrVertex *v, const FxI32 *) { guAADrawTriangleWithClip(&v[0], &v[1], &v[2]); }, {"guAADrawTriangleWithClip()", T}},
    };
    for (const Row &row : rows) {
        logOnly();
        row.call(v.data(), ilist);
        callLogEnabled = 0;
        EXPECT_EQ(readLogLines(), row.lines);
    }
}

TEST_F(DrawPolygon, CountsBelowThreeAndBadListsDrawNothing)
{
    ASSERT_TRUE(openGlide());
    std::vector<GrVertex> v = pentagon();
    const FxI32 ilist[] = {0, 1, 2, 3, 4};
    for (FxI32 count : {0, 1, 2, -5}) {
        logOnly();
        grDrawPolygon(count, ilist, v.data());
        grDrawPolygonVertexList(count, v.data());
        callLogEnabled = 0;
        std::vector<std::string> expected = {"grDrawPolygon()", "grDrawPolygonVertexList()"};
        EXPECT_EQ(readLogLines(), expected) << "count " << count;
        EXPECT_EQ(litPixels(drawn()), 0) << "count " << count;
    }
    grDrawPolygon(5, nullptr, v.data());
    grDrawPolygon(5, ilist, nullptr);
    grDrawPolygonVertexList(5, nullptr);
    EXPECT_EQ(litPixels(drawn()), 0) << "null lists";
}

TEST_F(DrawPolygon, NegativeIndicesSkipTheirTriangles)
{
    ASSERT_TRUE(openGlide());
    std::vector<GrVertex> v = pentagon();
    grDrawTriangle(&v[0], &v[1], &v[2]);
    std::vector<FxU32> first = drawnThenCleared();

    // The fan is (0,1,2), (0,2,-1) and (0,-1,-100000). Only the first has no negative index; the
    // others must be dropped before any vertex is addressed, and they leave no log line either.
    const FxI32 ilist[] = {0, 1, 2, -1, -100000};
    logOnly();
    grDrawPolygon(5, ilist, v.data());
    callLogEnabled = 0;
    EXPECT_TRUE(drawn() == first) << "only the triangle of valid indices is drawn";
    // The device's alpha reference 0 looks like the chroma-key emulation's,
    // so the triangle puts the application's back.
    std::vector<std::string> expected = {"grDrawPolygon()", "grDrawTriangle()", "grAlphaTestReferenceValue()"};
    EXPECT_EQ(readLogLines(), expected);

    const FxI32 negativeFirst[] = {-1, 1, 2, 3};
    grBufferClear(0, 0, 0xFFFF);
    grDrawPolygon(4, negativeFirst, v.data());
    EXPECT_EQ(litPixels(drawn()), 0);
}

TEST_F(DrawPolygon, AManySidedFanIsDrawnInRunsOfSixteenTriangles)
{
    ASSERT_TRUE(openGlide());
    countDraws();
    // The runs have to join up: the first ends with triangle (0,16,17), so the second goes on with
    // (0,17,18). A gap or a wrong hub would show in the picture comparison.
    PolygonPictures pictures = drawThreeWays(regularPolygon(40));
    std::vector<UINT> expected = {16, 16, 6, 16, 16, 6};
    // 38 triangles make 16 + 16 + 6 for each polygon call; the 38 appended ones are the single
    // triangles, 44 entries in all.
    expected.resize(expected.size() + 38, 1);
    EXPECT_EQ(drawnPrimitives, expected);
    EXPECT_GT(litPixels(pictures.triangles), 29000);
    EXPECT_TRUE(pictures.vertexList == pictures.triangles) << "the vertex-list fan differs from its triangles";
    EXPECT_TRUE(pictures.indexed == pictures.triangles) << "the indexed fan differs from its triangles";
}
