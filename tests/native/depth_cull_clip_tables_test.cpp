// Culling, depth compare, depth bias and clip-window placement, as pure values.
#include <gtest/gtest.h>
#include "depth_cull_clip_tables.h"

TEST(CullMode, EveryModeAndOthers)
{
    // Only modes 1 and 2 have values of their own. Any other number, negative ones included, gives
    // the same 1 as mode 0, so the mode must not index a table unchecked.
    static const struct { GrCullMode_t mode; FxU32 d3d; } cases[] = {
        {0, 1}, {1, 3}, {2, 2}, {3, 1}, {5, 1}, {-1, 1}, {INT32_MIN, 1},
    };
    for (const auto &c : cases) EXPECT_EQ(cullModeToD3d(c.mode), c.d3d) << "mode " << c.mode;
}

TEST(DepthFunction, EveryFunctionAndOthersNeverPass)
{
    // The eight valid functions map to their number plus one, 0 to 1 up to 7 to 8. Anything
    // outside 0 to 7 gets the 1 of function 0.
    for (GrCmpFnc_t f = 0; f < 8; f++) EXPECT_EQ(depthFunctionToD3d(f), (FxU32)f + 1) << "function " << f;
    for (GrCmpFnc_t f : {8, 9, -1, INT32_MIN, INT32_MAX})
        EXPECT_EQ(depthFunctionToD3d(f), 1u) << "function " << f;
}

TEST(DepthBias, OnlyMinus37IsReplaced)
{
    // The neighbours -36 and -38 and the positive 37 pass unchanged, so the replacement is an
    // exact match and not a threshold. The two ends of the 16-bit range show that there is no
    // clamping.
    static const struct { FxI16 level, stored; } cases[] = {
        {-37, -250}, {-36, -36}, {-38, -38}, {0, 0}, {37, 37}, {32767, 32767}, {-32768, -32768},
    };
    for (const auto &c : cases) EXPECT_EQ(storedDepthBias(c.level), c.stored) << "level " << c.level;
}

TEST(ClipWindow, ViewportForEveryPlacement)
{
    // Edges are scaled, then cut to the output: at scale 1.6, x 10 to 110 becomes 16 with width
    // 160. A non-zero origin measures y from the bottom, so rows 0 to 100 of 480 start at 480 -
    // 100 = 380. A window from 400 to 600 would span -120 to 80 and keeps 0 to 80. For an inverted
    // window the start is kept and the size is 0.
    static const struct {
        const char *name;
        FxU32 minx, miny, maxx, maxy;
        FxI32 origin;
        float sx, sy;
        FxU32 outW, outH;
        ClipViewport want;
    } cases[] = {
        {"unscaled full screen", 0, 0, 640, 480, 0, 1.0f, 1.0f, 640, 480, {0, 0, 640, 480}},
        {"1.6 upper left", 10, 20, 110, 220, 0, 1.6f, 1.6f, 1024, 768, {16, 32, 160, 320}},
        // The output height over the float scale is just below 480.
        {"1.6 lower left", 10, 20, 110, 220, 1, 1.6f, 1.6f, 1024, 768, {16, 415, 160, 320}},
        {"scale 2 lower left full", 0, 0, 640, 480, 1, 2.0f, 2.0f, 1280, 960, {0, 0, 1280, 960}},
        {"lower left band", 0, 0, 640, 100, 1, 1.0f, 1.0f, 640, 480, {0, 380, 640, 100}},
        {"any non-zero origin is lower left", 0, 0, 640, 100, 7, 1.0f, 1.0f, 640, 480, {0, 380, 640, 100}},
        // Windows reaching past the target are cut to it.
        {"past right and bottom", 600, 400, 700, 500, 0, 1.0f, 1.0f, 640, 480, {600, 400, 40, 80}},
        {"huge window", 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 2.0f, 2.0f, 1280, 960, {0, 0, 1280, 960}},
        {"starts past the right edge", 0xFFFFFFF0, 0, 0xFFFFFFFF, 10, 0, 2.0f, 2.0f, 1280, 960, {1280, 0, 0, 20}},
        {"lower left above the top", 0, 0, 640, 600, 1, 1.0f, 1.0f, 640, 480, {0, 0, 640, 480}},
        {"lower left partly above", 0, 400, 640, 600, 1, 1.0f, 1.0f, 640, 480, {0, 0, 640, 80}},
        // Inverted windows are empty instead of wrapping.
        {"maxx below minx", 100, 0, 50, 480, 0, 1.0f, 1.0f, 640, 480, {100, 0, 0, 480}},
        {"maxy below miny", 0, 300, 640, 100, 0, 1.0f, 1.0f, 640, 480, {0, 300, 640, 0}},
        {"lower left maxy below miny", 0, 300, 640, 100, 1, 1.0f, 1.0f, 640, 480, {0, 380, 640, 0}},
    };
    for (const auto &c : cases) {
        ClipViewport v = clipWindowViewport(c.minx, c.miny, c.maxx, c.maxy, c.origin, c.sx, c.sy, c.outW, c.outH);
        EXPECT_EQ(v.x, c.want.x) << c.name;
        EXPECT_EQ(v.y, c.want.y) << c.name;
        EXPECT_EQ(v.width, c.want.width) << c.name;
        EXPECT_EQ(v.height, c.want.height) << c.name;
    }
}

TEST(ClipWindow, AlwaysInsideTheTarget)
{
    // 1024 / 1.6 is 640 and 768 / 1.6 is 480, so the values straddle both target edges, half the
    // height and the sign bit. Taking every pair also covers inverted and empty windows.
    const FxU32 values[] = {0, 1, 239, 240, 479, 480, 481, 639, 640, 641, 100000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (FxI32 origin : {0, 1})
        for (FxU32 a : values)
            for (FxU32 b : values) {
                ClipViewport v = clipWindowViewport(a, a, b, b, origin, 1.6f, 1.6f, 1024, 768);
                ASSERT_LE(v.x, 1024u) << a << "," << b;
                // The position has to be checked first: if v.x were above 1024, the unsigned 1024u
                // - v.x would wrap to a huge limit and this check would pass. The same holds for
                // y.
                ASSERT_LE(v.width, 1024u - v.x) << a << "," << b;
                ASSERT_LE(v.y, 768u) << a << "," << b;
                ASSERT_LE(v.height, 768u - v.y) << a << "," << b;
            }
}
