// Convex polygons as triangle fans, and the anti-aliased, planar and
// clipping variants, which draw exactly as the plain calls: the device
// viewport clips, and nothing is anti-aliased.
#include "glide.h"
#include "call_log.h"

extern "C" void FX_CALL grDrawPolygon(FxI32 nverts, const FxI32 ilist[], const GrVertex vlist[])
{
    logApiCall("grDrawPolygon()");
    if (nverts < 3 || !ilist || !vlist) return;
    for (FxI32 k = 1; k <= nverts - 2; k++) {
        // A negative index can only lie before the caller's array.
        if (ilist[0] < 0 || ilist[k] < 0 || ilist[k + 1] < 0) continue;
        grDrawTriangle(&vlist[ilist[0]], &vlist[ilist[k]], &vlist[ilist[k + 1]]);
    }
}

extern "C" void FX_CALL grDrawPolygonVertexList(FxI32 nverts, const GrVertex vlist[])
{
    logApiCall("grDrawPolygonVertexList()");
    if (nverts < 3 || !vlist) return;
    for (FxI32 k = 1; k <= nverts - 2; k++) grDrawTriangle(&vlist[0], &vlist[k], &vlist[k + 1]);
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
