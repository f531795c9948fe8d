// The device calls of one primitive, recorded. Methods of the device are
// replaced by recorders that pass every call on: DrawPrimitiveUP keeps the
// vertices it is handed, the two state setters are counted, and where a test
// asks, the state reads and the vertex-format sets too. The recorders go in
// after the open and come out before the close.
#include <string.h>
#include <d3d9.h>
#include "device_test.h"
#include "device_hooks.h"
#include "display.h"
#include "glide_state.h"
#include "screen_vertex.h"

namespace {

// What recordDrawUp keeps of one call. The vertices stay empty when the stride is not that of a
// ScreenVertex, and drawnAt then fails on the vertex count.
struct DrawCall {
    D3DPRIMITIVETYPE type;
    UINT primitives, stride;
    std::vector<ScreenVertex> vertices;
};

std::vector<DrawCall> drawCalls;

typedef HRESULT(__stdcall *DrawUp)(IDirect3DDevice9 *, D3DPRIMITIVETYPE, UINT, const void *, UINT);
// Doubles as the mark that recorders are in place: installRecorders sets it, removeRecorders tests
// it and sets it back to null.
DrawUp realDrawUp;

// A COM method is reached through the device's method table, so its replacement is a plain
// __stdcall function that takes the device as its first argument.
HRESULT __stdcall recordDrawUp(IDirect3DDevice9 *device, D3DPRIMITIVETYPE type, UINT primitives, const void *data,
                               UINT stride)
{
    // The arithmetic is for list types, where primitives share no vertices: two lines of a line
    // list are 2 * 2 = 4 vertices.
    UINT perPrimitive = type == D3DPT_POINTLIST ? 1 : type == D3DPT_LINELIST ? 2 : 3;
    DrawCall call = {type, primitives, stride, {}};
    // The data belongs to the caller, who may reuse it once the call returns, so the vertices are
    // copied here. The stride check comes first because the cast would misread vertices of another
    // layout.
    if (stride == sizeof(ScreenVertex)) {
        const ScreenVertex *v = (const ScreenVertex *)data;
        call.vertices.assign(v, v + perPrimitive * primitives);
    }
    drawCalls.push_back(call);
    return realDrawUp(device, type, primitives, data, stride);
}

// Called once the device is open, so that the state sets and draws of the open itself stay out of
// the counts.
void installRecorders()
{
    hookDeviceMethods();
    realDrawUp = (DrawUp)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::DrawPrimitiveUP),
                                             (void *)recordDrawUp);
    countDeviceStateSets();
    drawCalls.clear();
}

// Reads of device state and vertex-format sets, counted after installRecorders.
int deviceStateReads, vertexFormatSets;

typedef HRESULT(__stdcall *GetState)(IDirect3DDevice9 *, D3DRENDERSTATETYPE, DWORD *);
typedef HRESULT(__stdcall *GetStageState)(IDirect3DDevice9 *, DWORD, D3DTEXTURESTAGESTATETYPE, DWORD *);
typedef HRESULT(__stdcall *SetFvf)(IDirect3DDevice9 *, DWORD);
GetState realGetState;
GetStageState realGetStageState;
SetFvf realSetFvf;

HRESULT __stdcall countGetState(IDirect3DDevice9 *device, D3DRENDERSTATETYPE state, DWORD *value)
{
    // Render state and stage state reads share one counter, so a single check for zero covers both
    // kinds.
    deviceStateReads++;
    return realGetState(device, state, value);
}

HRESULT __stdcall countGetStageState(IDirect3DDevice9 *device, DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                     DWORD *value)
{
    deviceStateReads++;
    return realGetStageState(device, stage, state, value);
}

HRESULT __stdcall countSetFvf(IDirect3DDevice9 *device, DWORD fvf)
{
    vertexFormatSets++;
    return realSetFvf(device, fvf);
}

// Adds to the hooks that installRecorders has set up and so runs after it. It has no counterpart
// for removal: removeRecorders ends these replacements too.
void countReadsAndFormats()
{
    realGetState = (GetState)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::GetRenderState),
                                                 (void *)countGetState);
    realGetStageState = (GetStageState)replaceDeviceMethod(
        deviceMethodSlot(&IDirect3DDevice9::GetTextureStageState), (void *)countGetStageState);
    realSetFvf = (SetFvf)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::SetFVF), (void *)countSetFvf);
    deviceStateReads = vertexFormatSets = 0;
}

void removeRecorders()
{
    // TearDown also comes here when a test stopped at a failed open, before the recorders went in;
    // there is nothing to unhook then.
    if (!realDrawUp) return;
    unhookDeviceMethods();
    realDrawUp = nullptr;
}

struct Position { float x, y; };

// The positions of every recorded vertex, draw after draw.
::testing::AssertionResult drawnAt(D3DPRIMITIVETYPE type, const std::vector<std::vector<Position>> &expected)
{
    // Draws are compared in the order they were made, with one inner list for each call. Exact
    // float comparison works because the expected positions are multiples of 0.5, which a float
    // holds without rounding.
    bool same = drawCalls.size() == expected.size();
    for (size_t n = 0; same && n < drawCalls.size(); n++) {
        const DrawCall &call = drawCalls[n];
        same = call.type == type && call.primitives == 1 && call.stride == 32 &&
               call.vertices.size() == expected[n].size();
        for (size_t k = 0; same && k < call.vertices.size(); k++)
            same = call.vertices[k].x == expected[n][k].x && call.vertices[k].y == expected[n][k].y;
    }
    if (same) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "expected type " << type << " at";
    for (const auto &draw : expected) {
        failure << " [";
        for (const Position &p : draw) failure << " " << p.x << "," << p.y;
        failure << " ]";
    }
    failure << "; got";
    // The whole recording goes into the message, so surplus, missing or reordered copies can be
    // told apart.
    for (const DrawCall &call : drawCalls) {
        failure << " type " << call.type << " count " << call.primitives << " stride " << call.stride << " [";
        for (const ScreenVertex &v : call.vertices) failure << " " << v.x << "," << v.y;
        failure << " ]";
    }
    return failure;
}

} // namespace

// Every test ends with the device closed: a process that exits with a device
// open is at times killed by Wine on its way out.
class DrawCalls : public ::testing::Test {
protected:
    // The order matters: the recorders leave while the device still exists, and the close then
    // runs on the real methods. The device is tested because a failed open leaves none to close.
    void TearDown() override
    {
        removeRecorders();
        if (display.d3dDevice) grSstWinClose();
        clearSettings();
    }
};

TEST_F(DrawCalls, OnePointOrLineDrawUnscaled)
{
    ASSERT_TRUE(openGlide());
    installRecorders();
    GrVertex p = vertexAt(10, 20);
    grDrawPoint(&p);
    // Positions move by half a pixel on their way to the device: 10 - 0.5 = 9.5 and 20 - 0.5 =
    // 19.5.
    EXPECT_TRUE(drawnAt(D3DPT_POINTLIST, {{{9.5f, 19.5f}}}));
    // drawnAt compares the entire recording, so the point has to go before the line is checked.
    drawCalls.clear();
    GrVertex a = vertexAt(5, 5), b = vertexAt(10, 5);
    grDrawLine(&a, &b);
    EXPECT_TRUE(drawnAt(D3DPT_LINELIST, {{{4.5f, 4.5f}, {9.5f, 4.5f}}}));
}

TEST_F(DrawCalls, ScaleTwoCopiesColumnByColumn)
{
    clearSettings();
    setSettingString("Resolution", "3");  // 1280x960: scale 2
    ASSERT_TRUE(openGlide());
    ASSERT_EQ(display.scaleX, 2.0f);
    ASSERT_EQ(display.scaleY, 2.0f);
    installRecorders();
    GrVertex p = vertexAt(10, 20, 10, 20, 30, 40);
    grDrawPoint(&p);
    // The first copy is at 10 * 2 - 0.5 = 19.5 and 20 * 2 - 0.5 = 39.5. The next is one pixel up
    // in the same column, and the other two repeat that one column to the left.
    EXPECT_TRUE(drawnAt(D3DPT_POINTLIST,
                        {{{19.5f, 39.5f}}, {{19.5f, 38.5f}}, {{18.5f, 39.5f}}, {{18.5f, 38.5f}}}));
    // Only the position moves from copy to copy.
    for (const DrawCall &call : drawCalls) {
        ASSERT_EQ(call.vertices.size(), 1u);
        // Red 10, green 20, blue 30 and alpha 40 are 0A, 14, 1E and 28 in hex, packed with alpha
        // on top.
        EXPECT_EQ(call.vertices[0].diffuse, 0x280A141Eu);
        EXPECT_EQ(call.vertices[0].rhw, 1.0f);
    }

    drawCalls.clear();
    GrVertex a = vertexAt(5, 5), b = vertexAt(10, 5);
    grDrawLine(&a, &b);
    // Both ends move by the same offset, so the four copies are parallel lines of equal length.
    EXPECT_TRUE(drawnAt(D3DPT_LINELIST, {{{9.5f, 9.5f}, {19.5f, 9.5f}},
                                         {{9.5f, 8.5f}, {19.5f, 8.5f}},
                                         {{8.5f, 9.5f}, {18.5f, 9.5f}},
                                         {{8.5f, 8.5f}, {18.5f, 8.5f}}}));
}

TEST_F(DrawCalls, LowerLeftOriginExchangesTriangleVerticesOnly)
{
    ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_LOWER_LEFT));
    installRecorders();
    GrVertex a = vertexAt(0, 0, 255, 0, 0), b = vertexAt(10, 0, 0, 255, 0), c = vertexAt(0, 10, 0, 0, 255);
    grDrawTriangle(&a, &b, &c);
    // With the origin at the bottom, y becomes 480 - y - 0.5, so 0 gives 479.5 and 10 gives 469.5.
    // That mirroring reverses the winding, and sending a, c, b instead of a, b, c turns it back.
    EXPECT_TRUE(drawnAt(D3DPT_TRIANGLELIST, {{{-0.5f, 479.5f}, {-0.5f, 469.5f}, {9.5f, 479.5f}}}));
    // A failed EXPECT does not end the test, so the sizes are checked again before the vertices
    // are indexed.
    if (drawCalls.size() == 1 && drawCalls[0].vertices.size() == 3) {
        // Each vertex moves whole: its colour goes with it.
        EXPECT_EQ(drawCalls[0].vertices[0].diffuse, 0xFFFF0000u);
        EXPECT_EQ(drawCalls[0].vertices[1].diffuse, 0xFF0000FFu);
        EXPECT_EQ(drawCalls[0].vertices[2].diffuse, 0xFF00FF00u);
    }

    // A line keeps its first end first.
    drawCalls.clear();
    GrVertex bottom = vertexAt(0, 0), top = vertexAt(0, 479);
    grDrawLine(&bottom, &top);
    EXPECT_TRUE(drawnAt(D3DPT_LINELIST, {{{-0.5f, 479.5f}, {-0.5f, 0.5f}}}));
}

TEST_F(DrawCalls, RepeatedTrianglesSetNoStateAgain)
{
    ASSERT_TRUE(openGlide());
    // An application test that the undo does not mistake for the emulation's.
    grAlphaTestFunction(GR_CMP_ALWAYS);
    grAlphaTestReferenceValue(0x40);
    // Installed after the two alpha test calls, whose own state sets would otherwise be counted
    // against the triangles.
    installRecorders();
    GrVertex a = vertexAt(10, 10), b = vertexAt(30, 10), c = vertexAt(10, 30);
    grDrawTriangle(&a, &b, &c);
    grDrawTriangle(&a, &b, &c);
    EXPECT_EQ(deviceStateSets, 0) << "plain triangles only read the emulation's states";
    EXPECT_EQ(drawCalls.size(), 2u);

    // Written straight into the state, not through Glide calls, so that the sets counted next come
    // from the triangle.
    glideState.textureActive = 1;
    glideState.colorCombineOther = GR_COMBINE_OTHER_TEXTURE;
    glideState.chromaKeyMode = GR_CHROMAKEY_ENABLE;
    grDrawTriangle(&a, &b, &c);
    EXPECT_GT(deviceStateSets, 0) << "the first keyed triangle sets the emulation";
    deviceStateSets = 0;
    grDrawTriangle(&a, &b, &c);
    EXPECT_EQ(deviceStateSets, 0) << "the second keyed triangle finds every state in place";
    EXPECT_EQ(drawCalls.size(), 4u);
}

TEST_F(DrawCalls, RepeatedTrianglesOnlyDrawWhileTheirCallsStillLog)
{
    // The defaults' reference 0 is one the undo puts back on every triangle.
    ASSERT_TRUE(openGlide());
    installRecorders();
    countReadsAndFormats();
    GrVertex a = vertexAt(10, 10), b = vertexAt(30, 10), c = vertexAt(10, 30);
    // A warm-up draw: it brings the device to the state that the two measured triangles should
    // find.
    grDrawTriangle(&a, &b, &c);
    EXPECT_EQ(vertexFormatSets, 1) << "the first triangle sets the vertex format";
    // The draw recording is not cleared along with the counters, hence three calls at the end.
    deviceStateSets = deviceStateReads = vertexFormatSets = 0;
    startCallLog();
    grDrawTriangle(&a, &b, &c);
    grDrawTriangle(&a, &b, &c);
    std::vector<std::string> lines = stopCallLog();
    EXPECT_EQ(deviceStateSets, 0) << "states set again";
    EXPECT_EQ(deviceStateReads, 0) << "states read back from the device";
    EXPECT_EQ(vertexFormatSets, 0) << "vertex format set again";
    EXPECT_EQ(drawCalls.size(), 3u);
    // The second line of each pair is the undo putting reference 0 back. The call is still logged
    // although the device sees no state set.
    std::vector<std::string> expected = {"grDrawTriangle()", "grAlphaTestReferenceValue()", "grDrawTriangle()",
                                         "grAlphaTestReferenceValue()"};
    EXPECT_EQ(lines, expected);
}
