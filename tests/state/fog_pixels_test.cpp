// Fogged triangles on Wine's device, read back from the render target. The
// triangle is flat (one colour, alpha and w at all three corners), so every
// pixel inside carries the same fog factor; blends that are not whole are
// compared within one step per channel.
#include "device_test.h"
#include "display.h"
#include "glide_state.h"

namespace {

const float UNFOGGED = 1.0f;   // oow of k = 10: entry 0
const float ENTRY_4 = 0.5f;     // w = 2 = W(4): k = 20, entry 4 itself
const float ENTRY_24 = 1.0f / 64.0f;  // w = 64 = W(24)
const float ENTRY_26 = 0.01f;   // w = 100: k = 1000, entry 26 and 0.859375 of the way to 27

// 0 everywhere but for the entries the cases reach.
void setFogTable()
{
    GrFog_t table[GR_FOG_TABLE_SIZE] = {0};
    table[4] = 255;
    table[24] = 100;
    table[26] = 0;
    table[27] = 200;
    grFogTable(table);
}

} // namespace

TEST(FogPixels, VertexColourBlendsTowardsTheFogColour)
{
    static const struct {
        GrColorFormat_t format;
        GrFogMode_t mode;
        GrColor_t fogColour;
        float alpha, oow;
        FxU32 pixel;
        int tolerance;
        const char *name;
    } cases[] = {
        // Red vertices, blue fog.
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_ITERATED_ALPHA, 0x000000FF, 0, 1.0f, 0xFF0000, 0, "iterated alpha 0: no fog"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_ITERATED_ALPHA, 0x000000FF, 128, 1.0f, 0x7F0080, 1, "iterated alpha 128"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_ITERATED_ALPHA, 0x000000FF, 255, 1.0f, 0x0000FF, 0, "iterated alpha 255: fog only"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_TABLE, 0x000000FF, 255, UNFOGGED, 0xFF0000, 0, "table entry 0 = 0"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_TABLE, 0x000000FF, 255, ENTRY_4, 0x0000FF, 0, "table entry 4 = 255"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_TABLE, 0x000000FF, 255, ENTRY_24, 0x9B0064, 1, "table entry 24 = 100"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_TABLE, 0x000000FF, 255, ENTRY_26, 0x5400AB, 1,
         "between entries 26 = 0 and 27 = 200: 171"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_WITH_TABLE, 0x000000FF, 0, ENTRY_4, 0x0000FF, 0,
         "both modes: the table wins"},
        // The second pass of two-pass fog: fog towards black.
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_ADD2, 0x000000FF, 255, 1.0f, 0x000000, 0,
         "add2, iterated: black fog only"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_TABLE | GR_FOG_ADD2, 0x000000FF, 255, ENTRY_26, 0x540000, 1,
         "add2, table: red darkened"},
        // The first pass: the vertex colour is black, the fog keeps its colour.
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_MULT2, 0x000000FF, 0, 1.0f, 0x000000, 0,
         "mult2, no fog: black"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_MULT2, 0x000000FF, 255, 1.0f, 0x0000FF, 0,
         "mult2, fog only"},
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_TABLE | GR_FOG_MULT2, 0x000000FF, 255, ENTRY_26, 0x0000AB, 1,
         "mult2, table: the fog part alone"},
        // The fog colour's byte order follows the open.
        {GR_COLORFORMAT_ARGB, GR_FOG_WITH_ITERATED_ALPHA, 0x11223344, 255, 1.0f, 0x223344, 0, "fog colour ARGB"},
        {GR_COLORFORMAT_RGBA, GR_FOG_WITH_ITERATED_ALPHA, 0x11223344, 255, 1.0f, 0x112233, 0, "fog colour RGBA"},
        {GR_COLORFORMAT_BGRA, GR_FOG_WITH_ITERATED_ALPHA, 0x11223344, 255, 1.0f, 0x332211, 0, "fog colour BGRA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_UPPER_LEFT, c.format));
        // Green shows a triangle that was not drawn.
        grBufferClear(c.format == GR_COLORFORMAT_ARGB ? 0x0000FF00 : 0x00FF0000, 0, 0);
        setFogTable();
        grFogColorValue(c.fogColour);
        grFogMode(c.mode);
        GrVertex a = vertexAt(100, 100, 255, 0, 0, c.alpha), b = vertexAt(400, 100, 255, 0, 0, c.alpha),
                 v = vertexAt(100, 400, 255, 0, 0, c.alpha);
        a.oow = b.oow = v.oow = c.oow;
        grDrawTriangle(&a, &b, &v);
        EXPECT_TRUE(colorNear(c.pixel, drawnPixel(150, 150), c.tolerance));
        EXPECT_TRUE(colorNear(c.pixel, drawnPixel(300, 150), c.tolerance));
        grSstWinClose();
    }
}
