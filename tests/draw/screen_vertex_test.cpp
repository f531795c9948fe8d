// The conversion as the 32-bit DLL computes it: the same exact values as the
// native build, which a wider x87 intermediate would miss by a bit.
#include <gtest/gtest.h>
#include <string.h>
#include "screen_vertex.h"

TEST(ScreenVertexInTheDll, DepthAndCoordinatesInSingleFloatArithmetic)
{
    static const struct { FxI32 mode; FxI16 bias; float ooz, oow, z; } cases[] = {
        {GR_DEPTHBUFFER_WBUFFER, 0, 0.0f, 0.5f, 0.30120942f},
        {GR_DEPTHBUFFER_WBUFFER, 0, 0.0f, 0.0f, 0.60241884f},
        {GR_DEPTHBUFFER_WBUFFER, 100, 0.0f, 1.0f, 0.0018310827f},
        {GR_DEPTHBUFFER_ZBUFFER, 0, 65535.0f, 1.0f, 1.0f},
        {GR_DEPTHBUFFER_ZBUFFER, 0, 32767.5f, 1.0f, 0.5f},
    };
    for (const auto &c : cases)
        EXPECT_EQ(screenDepth(c.ooz, c.oow, c.mode, c.bias), c.z) << "mode " << c.mode << " oow " << c.oow;

    GlideState state;
    memset(&state, 0, sizeof(state));
    GrVertex v;
    memset(&v, 0, sizeof(v));
    v.x = 640;
    v.y = 480;
    const GrVertex *list[] = {&v};
    ScreenVertex out;
    ScreenMapping mapping = {1.6f, 1.6f, 480};
    convertVertexPositions(list, 1, state, mapping, &out);
    EXPECT_EQ(out.x, 1023.5f);
    EXPECT_EQ(out.y, 767.5f);
}
