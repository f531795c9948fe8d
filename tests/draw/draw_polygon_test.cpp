// Polygon fans and the drawing aliases. A fan must light exactly the pixels
// of its triangles drawn one by one, so the tests compare whole render
// targets; the call log shows which entry points each call went through.
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"

namespace {

// A convex pentagon with a colour per vertex, so the fan's split shows.
std::vector<GrVertex> pentagon()
{
    return {vertexAt(100, 20, 255, 0, 0),  vertexAt(180, 80, 0, 255, 0), vertexAt(150, 170, 0, 0, 255),
            vertexAt(50, 170, 255, 255, 0), vertexAt(20, 80, 0, 255, 255)};
}

std::vector<FxU32> drawn()
{
    return renderTargetPixels(glideState.renderBufferIndex);
}

int litPixels(const std::vector<FxU32> &pixels)
{
    int lit = 0;
    for (FxU32 p : pixels) lit += p != 0;
    return lit;
}

std::vector<FxU32> drawnThenCleared()
{
    std::vector<FxU32> pixels = drawn();
    grBufferClear(0, 0, 0xFFFF);
    return pixels;
}

void logOnly()
{
    prepareLogFolder();
    removeLog();
    callLogEnabled = 1;
}

} // namespace

class DrawPolygon : public DeviceTest {};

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
