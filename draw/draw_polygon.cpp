// Convex polygons as triangle fans, and the anti-aliased, planar and
// clipping variants, which draw exactly as the plain calls: the device
// viewport clips, and nothing is anti-aliased.
#include "glide.h"
#include "call_log.h"
#include "primitive_draw.h"

namespace {

const int FAN_BATCH_TRIANGLES = 16;

// The fan's triangles, each prepared as grDrawTriangle prepares it, drawn
// together: one draw call costs far more than the conversion. The state steps
// follow the library's records, which the triangles of one fan leave as they
// are, so from the second triangle on they set nothing new. The texture's
// re-check is the one step that may change a record, and the first textured
// triangle's check, run before anything is pending, clears its mark for the
// rest. Without a list the vertices are taken in order.
void drawFan(FxI32 nverts, const FxI32 ilist[], const GrVertex vlist[])
{
    ScreenVertex batch[FAN_BATCH_TRIANGLES * 3];
    int pending = 0;
    for (FxI32 k = 1; k <= nverts - 2; k++) {
        FxI32 first = 0, second = k, third = k + 1;
        if (ilist) {
            first = ilist[0], second = ilist[k], third = ilist[k + 1];
            // A negative index can only lie before the caller's array.
            if (first < 0 || second < 0 || third < 0) continue;
        }
        if (pending == FAN_BATCH_TRIANGLES) {
            drawPreparedTriangles(batch, pending);
            pending = 0;
        }
        if (prepareTriangle(&vlist[first], &vlist[second], &vlist[third], &batch[pending * 3])) pending++;
    }
    if (pending) drawPreparedTriangles(batch, pending);
}

} // namespace

extern "C" void FX_CALL grDrawPolygon(FxI32 nverts, const FxI32 ilist[], const GrVertex vlist[])
{
    logApiCall("grDrawPolygon()");
    if (nverts < 3 || !ilist || !vlist) return;
    drawFan(nverts, ilist, vlist);
}

extern "C" void FX_CALL grDrawPolygonVertexList(FxI32 nverts, const GrVertex vlist[])
{
    logApiCall("grDrawPolygonVertexList()");
    if (nverts < 3 || !vlist) return;
    drawFan(nverts, nullptr, vlist);
}

extern "C" void FX_CALL grDrawPlanarPolygon(FxI32 nverts, const FxI32 ilist[], const GrVertex vlist[])
{
    logApiCall("grDrawPlanarPolygon()");
    grDrawPolygon(nverts, ilist, vlist);
}

extern "C" void FX_CALL grDrawPlanarPolygonVertexList(FxI32 nverts, const GrVertex vlist[])
{
    logApiCall("grDrawPlanarPolygonVertexList()");
    grDrawPolygonVertexList(nverts, vlist);
}

extern "C" void FX_CALL grAADrawPolygon(FxI32 nverts, const FxI32 ilist[], const GrVertex vlist[])
{
    logApiCall("grAADrawPolygon()");
    grDrawPolygon(nverts, ilist, vlist);
}

extern "C" void FX_CALL grAADrawPolygonVertexList(FxI32 nverts, const GrVertex vlist[])
{
    logApiCall("grAADrawPolygonVertexList()");
    grDrawPolygonVertexList(nverts, vlist);
}

extern "C" void FX_CALL grAADrawTriangle(const GrVertex *a, const GrVertex *b, const GrVertex *c,
                                         FxBool ab_antialias, FxBool bc_antialias, FxBool ca_antialias)
{
    logApiCall("grAADrawTriangle()");
    grDrawTriangle(a, b, c);
}

extern "C" void FX_CALL guDrawTriangleWithClip(const GrVertex *a, const GrVertex *b, const GrVertex *c)
{
    logApiCall("guDrawTriangleWithClip()");
    grDrawTriangle(a, b, c);
}

extern "C" void FX_CALL guAADrawTriangleWithClip(const GrVertex *a, const GrVertex *b, const GrVertex *c)
{
    logApiCall("guAADrawTriangleWithClip()");
    grDrawTriangle(a, b, c);
}

extern "C" void FX_CALL guDrawPolygonVertexListWithClip(FxI32 nverts, const GrVertex vlist[])
{
    logApiCall("guDrawPolygonVertexListWithClip()");
    grDrawPolygonVertexList(nverts, vlist);
}
