// The vertex conversion on plain inputs: a state record, the output mapping,
// a texture aspect and fog lookup tables filled by the test. Values are
// compared exactly (the steps are defined in 32-bit float arithmetic).
#include <gtest/gtest.h>
#include <limits>
#include <string.h>
#include "screen_vertex.h"
#include "fog_lookup.h"
#include "combine_tables.h"

namespace {

// NaN compares unequal to everything, itself included, so it is used only as an input here, and
// every expected value in the tables is an ordinary number.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

// These arrays have static storage, so they start as zeros: every k leads to fog entry 0 with no
// interpolation. TableFog fills a few rows and does not clear them afterwards, so a test that runs
// later sees what it left.
FxI32 testFogIndex[FOG_LOOKUP_ENTRIES];
float testFogFraction[FOG_LOOKUP_ENTRIES];
// Holds pointers to the two arrays, not copies, so rows written during a test are seen by the next
// convertOne call without rebuilding this.
const FogLookupTables TEST_FOG = {testFogIndex, testFogFraction};
// Scale 1 on both axes. The 480 is the height a lower-left origin is flipped against, in units
// before scaling: y 20 becomes 460, then 459.5 after the half-pixel offset.
const ScreenMapping UNSCALED = {1.0f, 1.0f, 480};

// Builds a vertex with every field zero except x, y and oow. The first unit's own oow is zero too,
// so a test that sets stwHint to 1 has to fill it in.
GrVertex vertex(float x, float y)
{
    GrVertex v;
    memset(&v, 0, sizeof(v));
    v.x = x;
    v.y = y;
    // One-over-w of 1 is the neutral value: dividing by it changes nothing, and the w-based depth
    // of such a vertex is 0 when there is no bias.
    v.oow = 1.0f;
    return v;
}

// The baseline state: zeroed fields mean an upper-left origin, depth mode 0 (z is 0) and no fog.
// The combine fields set below name no texture, so setting textureActive alone does not yet make
// textureUsed true.
GlideState plainState()
{
    GlideState s;
    memset(&s, 0, sizeof(s));
    s.colorCombineFactor = GR_COMBINE_FACTOR_ONE;
    s.alphaCombineFactor = GR_COMBINE_FACTOR_ONE;
    s.alphaCombineOther = GR_COMBINE_OTHER_CONSTANT;
    return s;
}

// A state whose combine units sample the texture, so u, v and rhw are used.
GlideState texturedState()
{
    GlideState s = plainState();
    // Both assignments are needed. textureUsed wants the active flag to be exactly 1 and at least
    // one combine unit that refers to the texture.
    s.textureActive = 1;
    s.colorCombineOther = GR_COMBINE_OTHER_TEXTURE;
    return s;
}

// Runs both halves of the conversion on a single vertex and the same output record. Because the
// list has one entry, the snap bias is judged on this vertex alone; tests of several vertices call
// convertVertexPositions themselves.
ScreenVertex convertOne(const GrVertex &v, const GlideState &s, const ScreenMapping &m = UNSCALED,
                        FxI32 aspect = NO_TEXTURE_ASPECT)
{
    const GrVertex *list[] = {&v};
    ScreenVertex out;
    // A fixed non-zero fill makes a field that neither half writes stand out from a real 0. It
    // also gives padding and unwritten bytes the same value on each call, which the memcmp in the
    // last test relies on.
    memset(&out, 0xCD, sizeof(out));
    convertVertexPositions(list, 1, s, m, &out);
    convertVertexShading(list, 1, s, aspect, TEST_FOG, &out);
    return out;
}

} // namespace

TEST(VertexConvert, TruncationSaturates)
{
    // 2147483520 is the largest float below 2^31, so it must come through unchanged, while the
    // next float, 2147483648, no longer fits and saturates. A plain C++ cast is undefined for such
    // values and for NaN, so each needs a defined result.
    static const struct { float in; FxI32 out; } cases[] = {
        {0.0f, 0}, {127.9f, 127}, {-127.9f, -127}, {2147483520.0f, 2147483520}, {2147483648.0f, INT32_MAX},
        {1e20f, INT32_MAX}, {INF, INT32_MAX}, {-2147483648.0f, INT32_MIN}, {-1e20f, INT32_MIN},
        {-INF, INT32_MIN}, {NaN, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(truncateSaturated(c.in), c.out) << "input " << c.in;
}

TEST(VertexConvert, SnapBiasIsRemovedOnlyWhenEveryCoordinateCarriesIt)
{
    // Floats of this size are 1/16 apart. The literal 786431.9 is therefore stored as 786431.875,
    // one step below the threshold 786431.9375, which itself still counts as biased: 786431.9375 -
    // 786432 - 0.5 = -0.5625.
    const float B = 786432.0f;
    static const struct {
        const char *name;
        // How many vertices are passed on. Coordinates beyond them are left at zero, which is
        // below the threshold, so a conversion that looked past the count would wrongly keep the
        // bias in the point and line rows.
        int count;
        float xy[6];
        float firstX, firstY;  // after removal (or not) and the half-pixel offset
    } cases[] = {
        {"triangle all biased", 3, {B + 10.5f, B + 10.5f, B + 10.5f, B + 10.5f, B + 10.5f, B + 10.5f}, 10.0f, 10.0f},
        {"one below threshold", 3, {B + 10.5f, B + 10.5f, B + 10.5f, B + 10.5f, B + 10.5f, 786431.9f}, B + 10.0f, B + 10.0f},
        {"threshold itself", 3, {786431.9375f, 786431.9375f, B, B, B, B}, -0.5625f, -0.5625f},
        {"NaN coordinate", 3, {B + 10.5f, B + 10.5f, B + 10.5f, B + 10.5f, B + 10.5f, NaN}, B + 10.0f, B + 10.0f},
        {"point", 1, {B + 3.0f, B + 4.0f}, 2.5f, 3.5f},
        {"line, second end unbiased", 2, {B + 3.0f, B + 4.0f, 7.0f, 8.0f}, B + 2.5f, B + 3.5f},
        {"line, both biased", 2, {B + 3.0f, B + 4.0f, B + 7.0f, B + 8.0f}, 2.5f, 3.5f},
    };
    GlideState s = plainState();
    for (const auto &c : cases) {
        GrVertex v[3] = {vertex(c.xy[0], c.xy[1]), vertex(c.xy[2], c.xy[3]), vertex(c.xy[4], c.xy[5])};
        const GrVertex *list[] = {&v[0], &v[1], &v[2]};
        ScreenVertex out[3];
        // Called directly rather than through convertOne because the bias decision covers all
        // vertices of one call: a single unbiased or NaN coordinate in the last vertex keeps the
        // bias on the first.
        convertVertexPositions(list, c.count, s, UNSCALED, out);
        EXPECT_EQ(out[0].x, c.firstX) << c.name;
        EXPECT_EQ(out[0].y, c.firstY) << c.name;
    }
}

// Fixes the order of the steps: flip, scale, then subtract half a pixel. For a lower-left origin
// at scale 1.6, y 0 gives (480 - 0) * 1.6 - 0.5 = 767.5. Flipping after scaling, or scaling the
// half pixel, would give other numbers.
TEST(VertexConvert, OriginScaleAndHalfPixel)
{
    static const struct {
        FxI32 origin;
        float scale;
        float x, y, outX, outY;
    } cases[] = {
        {GR_ORIGIN_UPPER_LEFT, 1.6f, 640, 480, 1023.5f, 767.5f},
        {GR_ORIGIN_LOWER_LEFT, 1.6f, 0, 0, -0.5f, 767.5f},
        {GR_ORIGIN_LOWER_LEFT, 1.6f, 0, 480, -0.5f, -0.5f},
        {GR_ORIGIN_UPPER_LEFT, 2.0f, 10, 20, 19.5f, 39.5f},
        {GR_ORIGIN_LOWER_LEFT, 1.0f, 10, 20, 9.5f, 459.5f},
        {2, 1.0f, 10, 20, 9.5f, 19.5f},  // only exactly 1 means lower left
    };
    for (const auto &c : cases) {
        GlideState s = plainState();
        s.originLocation = c.origin;
        // The height stays 480 whatever the scale, because the flip happens in unscaled
        // coordinates.
        ScreenMapping m = {c.scale, c.scale, 480};
        ScreenVertex o = convertOne(vertex(c.x, c.y), s, m);
        EXPECT_EQ(o.x, c.outX) << "origin " << c.origin << " at " << c.x << "," << c.y;
        EXPECT_EQ(o.y, c.outY) << "origin " << c.origin << " at " << c.x << "," << c.y;
    }
}

// Mode 0 gives 0 without regard to its inputs, even NaN. Modes 1 and 3 use (ooz + bias) / 65535,
// so 32667.5 with bias 100 gives 0.5. Every other mode tried, -1 and 5 included, takes depth from
// oow. Non-finite input gives 0 in both families, so -INF is near although -1 is far.
TEST(VertexConvert, DepthForEveryMode)
{
    static const struct {
        FxI32 mode;
        FxI16 bias;
        float ooz, oow, z;
    } cases[] = {
        {0, 0, 1000.0f, 0.5f, 0.0f},
        {0, 500, NaN, NaN, 0.0f},
        {1, 0, 0.0f, 1.0f, 0.0f},
        {1, 0, 32767.5f, 1.0f, 0.5f},
        {1, 0, 65535.0f, 1.0f, 1.0f},
        {1, 0, 65536.0f, 1.0f, 0.0f},   // above the range: near
        {1, 0, -1.0f, 1.0f, 1.0f},      // below the range: far
        {1, 0, INF, 1.0f, 0.0f},
        {1, 0, -INF, 1.0f, 0.0f},
        {1, 0, NaN, 1.0f, 0.0f},
        {1, 100, 32667.5f, 1.0f, 0.5f},
        {1, -100, 100.0f, 1.0f, 0.0f},
        {3, 0, 32767.5f, 1.0f, 0.5f},
        {3, 0, 65536.0f, 1.0f, 0.0f},
        {2, 0, 0.0f, 1.0f, 0.0f},
        {2, 0, 0.0f, 0.5f, 0.30120942f},
        {2, 0, 0.0f, 0.0f, 0.60241884f},
        {2, 0, 0.0f, 2.0f, 0.0f},
        {2, 0, 0.0f, -1e9f, 1.0f},
        {2, 0, 0.0f, 65536.0f, 0.999984f},
        {2, 100, 0.0f, 1.0f, 0.0018310827f},
        {2, 0, 0.0f, INF, 0.0f},
        {2, 0, 0.0f, NaN, 0.0f},
        {4, 0, 0.0f, 0.5f, 0.30120942f},
        {4, 0, 0.0f, 65536.0f, 0.999984f},
        {5, 0, 0.0f, 0.5f, 0.30120942f},
        {-1, 0, 0.0f, 0.5f, 0.30120942f},
    };
    for (const auto &c : cases)
        EXPECT_EQ(screenDepth(c.ooz, c.oow, c.mode, c.bias), c.z)
            << "mode " << c.mode << " bias " << c.bias << " ooz " << c.ooz << " oow " << c.oow;

    // The conversion passes the record's mode and bias on.
    GlideState s = plainState();
    // With ooz 0 and oow 1 the depth would be 0 if the bias were lost, and a different small
    // number if the bias were applied in z mode, so this one value shows that both fields arrive.
    s.depthBufferMode = GR_DEPTHBUFFER_WBUFFER;
    s.depthBiasLevel = 100;
    EXPECT_EQ(convertOne(vertex(1, 1), s).z, 0.0018310827f);
}

// The rhw follows the texture-used test: a vertex of oow 0.5 keeps it as rhw
// exactly when the texture is sampled.
TEST(VertexConvert, TextureUsedTestAndItsReciprocalW)
{
    const FxI32 ALPHA = GR_COMBINE_FACTOR_TEXTURE_ALPHA, LOD = GR_COMBINE_FACTOR_LOD_FRACTION,
                ONE = GR_COMBINE_FACTOR_ONE, TEX = GR_COMBINE_OTHER_TEXTURE, CON = GR_COMBINE_OTHER_CONSTANT;
    // Any single reference to the texture is enough: as the other input of either unit, or as a
    // texture-alpha or LOD-fraction factor of either unit. The blend flag varies only to show that
    // it has no say.
    static const struct {
        FxBool active;
        FxI32 colorOther, colorFactor, alphaOther, alphaFactor;
        FxBool blend;
        bool textured;
    } cases[] = {
        {0, TEX, LOD, TEX, LOD, 1, false},
        {2, TEX, LOD, TEX, LOD, 1, false},  // only exactly 1 is active
        {1, CON, ONE, CON, ONE, 1, false},
        {1, CON, 12, CON, 13, 1, false},    // the complemented factors read no texture here
        {1, TEX, ONE, CON, ONE, 0, true},
        {1, CON, LOD, CON, ONE, 0, true},
        {1, CON, ONE, CON, LOD, 0, true},
        {1, CON, ALPHA, CON, ONE, 0, true},  // colour scaled by the texture's alpha
        {1, CON, ONE, CON, ALPHA, 0, true},
        {1, CON, ONE, TEX, ONE, 0, true},    // texture alpha unblended, as for an alpha test
        {1, CON, ONE, TEX, ONE, 1, true},
        {1, CON, ONE, TEX, ONE, 2, true},
    };
    for (const auto &c : cases) {
        GlideState s = plainState();
        s.textureActive = c.active;
        s.colorCombineOther = c.colorOther;
        s.colorCombineFactor = c.colorFactor;
        s.alphaCombineOther = c.alphaOther;
        s.alphaCombineFactor = c.alphaFactor;
        s.alphaBlendEnabled = c.blend;
        SCOPED_TRACE(testing::Message() << "active " << c.active << " colour " << c.colorOther << "/" << c.colorFactor
                                        << " alpha " << c.alphaOther << "/" << c.alphaFactor << " blend " << c.blend);
        EXPECT_EQ(textureUsed(s), c.textured);
        GrVertex v = vertex(1, 1);
        v.oow = 0.5f;
        // Checks that the conversion itself follows the same decision as textureUsed. The vertex
        // has oow 0.5, so an unused texture shows as the fixed rhw of 1.
        EXPECT_EQ(convertOne(v, s).rhw, c.textured ? 0.5f : 1.0f);
    }
}

namespace {

bool readsTextureSource(FxU32 argument)
{
    // The low four bits select the source and the higher ones are modifiers such as complement, so
    // 0x12 and 0x22 both count as the texture.
    return (argument & 0x0F) == 2; // D3DTA_TEXTURE, whatever its modifiers
}

// What a stage setting reads of the texture: an argument that is the texture,
// or the blend by texture alpha (D3DTOP_BLENDTEXTUREALPHA, and its
// premultiplied form), which reads it with no argument naming it.
bool stageReadsTexture(const StageSetting &stage)
{
    // arg0 counts only when the stage sets it, since otherwise its value takes no part. Operation
    // 14, between the two listed, blends by the constant factor's alpha and reads no texture,
    // which is why this is not a range test.
    return readsTextureSource(stage.arg1) || readsTextureSource(stage.arg2) ||
           (stage.setsArg0 && readsTextureSource(stage.arg0)) || stage.operation == 13 || stage.operation == 15;
}

} // namespace

// Every combine row, and the fallback, that sets stage 0 to read the texture
// gets texture coordinates; the other unit is set to read none of it.
TEST(VertexConvert, EveryCombineRowThatReadsTheTextureUsesIt)
{
    // Used for the unit not under test. If it referred to the texture itself, textureUsed would be
    // true because of it, and a row that is not recognised would go unnoticed.
    const CombineArguments noTexture = {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_LOCAL_CONSTANT,
                                        GR_COMBINE_OTHER_CONSTANT, 0};
    // Past the last row: an argument set no row matches, which gets the fallback.
    const CombineArguments unmatched = {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
                                        GR_COMBINE_LOCAL_DEPTH, GR_COMBINE_OTHER_TEXTURE, 0};
    // Counts the stages that reached the check. Without it the test would pass with nothing
    // checked if the tables were empty or stageReadsTexture stopped recognising them. The expected
    // total is 2 * (24 + 17) = 82.
    int reading = 0;
    for (int unit = 0; unit < 2; unit++) {
        const CombineRow *rows = unit == 0 ? COLOR_COMBINE_ROWS : ALPHA_COMBINE_ROWS;
        const int count = unit == 0 ? COLOR_COMBINE_ROW_COUNT : ALPHA_COMBINE_ROW_COUNT;
        // Goes one step past the last row on purpose. That extra pass uses the unmatched
        // arguments, and the choice below keeps rows[count] from being read.
        for (int n = 0; n <= count; n++) {
            const CombineArguments args = n < count ? rows[n].match : unmatched;
            // This is the texture invert passed beside the arguments, separate from the invert
            // field inside them. It can change the stage setting but is not stored in the state,
            // so textureUsed must give the right answer for both values.
            for (FxBool invert = 0; invert <= 1; invert++) {
                StageSetting stage = unit == 0 ? colorCombineStage(args, invert) : alphaCombineStage(args, invert);
                // The check runs in one direction only: a stage that reads the texture must have
                // coordinates. A state that gets coordinates without reading the texture is not
                // reported here.
                if (!stageReadsTexture(stage)) continue;
                reading++;
                GlideState s = plainState();
                // Needed because textureUsed is false for any combine setting while the texture is
                // inactive.
                s.textureActive = 1;
                const CombineArguments &color = unit == 0 ? args : noTexture;
                const CombineArguments &alpha = unit == 1 ? args : noTexture;
                s.colorCombineFunction = color.function;
                s.colorCombineFactor = color.factor;
                s.colorCombineLocal = color.local;
                s.colorCombineOther = color.other;
                s.colorCombineInvert = color.invert;
                s.alphaCombineFunction = alpha.function;
                s.alphaCombineFactor = alpha.factor;
                s.alphaCombineLocal = alpha.local;
                s.alphaCombineOther = alpha.other;
                s.alphaCombineInvert = alpha.invert;
                EXPECT_TRUE(textureUsed(s))
                    << (unit == 0 ? "colour" : "alpha") << (n < count ? " row " : " fallback ") << n
                    << " (function " << args.function << ", factor " << args.factor << ", local " << args.local
                    << ", other " << args.other << ", invert " << args.invert << ") texture invert " << invert
                    << " reads the texture: operation " << stage.operation << " arguments 0x" << std::hex
                    << stage.arg1 << " 0x" << stage.arg2 << std::dec;
            }
        }
    }
    // 24 colour rows and 17 alpha rows read the texture, at either invert
    // flag; the fallbacks read none.
    EXPECT_EQ(reading, 2 * (24 + 17));
}

// With a texture in use, rhw is the vertex's oow, or the first unit's oow when stwHint is exactly
// 1. A non-finite choice becomes 1 and does not fall back to the other oow: the -INF row gives 1,
// not 0.25. Zero is finite and stays 0.
TEST(VertexConvert, ReciprocalW)
{
    static const struct {
        bool perspective;
        FxBool stwHint;
        float oow, tmuOow, rhw;
    } cases[] = {
        {true, 0, 0.25f, 0.5f, 0.25f},
        {true, 1, 0.25f, 0.5f, 0.5f},
        {true, 2, 0.25f, 0.5f, 0.25f},
        {true, 0, INF, 0.5f, 1.0f},
        {true, 0, NaN, 0.5f, 1.0f},
        {true, 1, 0.25f, -INF, 1.0f},
        {true, 0, 0.0f, 0.5f, 0.0f},
        {false, 0, 0.25f, 0.5f, 1.0f},
        {false, 1, NaN, NaN, 1.0f},
    };
    for (const auto &c : cases) {
        // Perspective is switched through the texture, as rhw is taken from the vertex only when
        // the texture is used. The plain state must give 1 even where both oow values are NaN.
        GlideState s = c.perspective ? texturedState() : plainState();
        s.stwHint = c.stwHint;
        GrVertex v = vertex(1, 1);
        v.oow = c.oow;
        v.tmuvtx[0].oow = c.tmuOow;
        EXPECT_EQ(convertOne(v, s).rhw, c.rhw) << "stw " << c.stwHint << " oow " << c.oow << " tmu oow " << c.tmuOow;
    }
}

// Each coordinate is divided by oow, then by 256, and the shorter axis is multiplied by the aspect
// ratio. Here 32 / 0.5 = 64 gives 0.25 on a full-length axis. Aspect 0 has v = 64 * 8 / 256 = 2,
// and aspect 6 has the same factor on u. Unknown aspects scale neither axis.
TEST(VertexConvert, TextureCoordinatesByAspect)
{
    static const struct {
        FxI32 aspect;
        float u, v;  // for sow = tow = 64 * oow
    } cases[] = {
        {0, 0.25f, 2.0f}, {1, 0.25f, 1.0f}, {2, 0.25f, 0.5f}, {3, 0.25f, 0.25f}, {4, 0.5f, 0.25f},
        {5, 1.0f, 0.25f}, {6, 2.0f, 0.25f}, {7, 0.25f, 0.25f}, {NO_TEXTURE_ASPECT, 0.25f, 0.25f},
    };
    GlideState s = texturedState();
    for (const auto &c : cases) {
        GrVertex v = vertex(1, 1);
        v.oow = 0.5f;
        v.tmuvtx[0].sow = 32.0f;
        v.tmuvtx[0].tow = 32.0f;
        ScreenVertex o = convertOne(v, s, UNSCALED, c.aspect);
        EXPECT_EQ(o.u, c.u) << "aspect " << c.aspect;
        EXPECT_EQ(o.v, c.v) << "aspect " << c.aspect;
    }

    // An 8x1 texture: 128 and 16 (times oow) are half-way on both axes.
    GrVertex v = vertex(1, 1);
    v.oow = 0.25f;
    // Texture coordinates are stored already multiplied by oow, hence the factor. After the
    // division, u is 128 / 256 and v is 16 * 8 / 256, both exactly 0.5.
    v.tmuvtx[0].sow = 128 * 0.25f;
    v.tmuvtx[0].tow = 16 * 0.25f;
    ScreenVertex o = convertOne(v, s, UNSCALED, 0);
    EXPECT_EQ(o.u, 0.5f);
    EXPECT_EQ(o.v, 0.5f);
}

TEST(VertexConvert, TextureCoordinatesOfTextureAlphaAndOutOfRange)
{
    // Texture alpha with blending off (an alpha-tested cut-out) still gets
    // its coordinates divided by one-over-w.
    GlideState s = plainState();
    s.textureActive = 1;
    s.alphaCombineOther = GR_COMBINE_OTHER_TEXTURE;
    GrVertex v = vertex(1, 1);
    v.oow = 0.5f;
    v.tmuvtx[0].sow = 32.0f;
    v.tmuvtx[0].tow = 64.0f;
    // Aspect 4 doubles u only: 32 / 0.5 * 2 / 256 and 64 / 0.5 / 256 both come to 0.5. Had the
    // division been skipped, each would be 0.25.
    ScreenVertex o = convertOne(v, s, UNSCALED, 4);
    EXPECT_EQ(o.rhw, 0.5f);
    EXPECT_EQ(o.u, 0.5f);
    EXPECT_EQ(o.v, 0.5f);

    // A result that is not finite becomes 0 on its own axis without touching the other: with oow
    // 1e-30, u overflows while v stays at 2.5e29. Finite results are not clamped, so large and
    // negative coordinates pass through.
    static const struct {
        float oow, sow, tow;
        float u, v;
    } cases[] = {
        {0.0f, 64.0f, 64.0f, 0.0f, 0.0f},   // rhw 0
        {1e-30f, 1e30f, 64.0f, 0.0f, 2.5e29f}, // u overflows to infinity
        {1.0f, NaN, 64.0f, 0.0f, 0.25f},
        {1.0f, INF, -INF, 0.0f, 0.0f},
        {-1.0f, 64.0f, -64.0f, -0.25f, 0.25f},
    };
    s = texturedState();
    for (const auto &c : cases) {
        GrVertex w = vertex(1, 1);
        w.oow = c.oow;
        w.tmuvtx[0].sow = c.sow;
        w.tmuvtx[0].tow = c.tow;
        ScreenVertex r = convertOne(w, s, UNSCALED, 3);
        EXPECT_EQ(r.u, c.u) << "oow " << c.oow << " sow " << c.sow;
        EXPECT_EQ(r.v, c.v) << "oow " << c.oow << " tow " << c.tow;
    }

    // No texture used: coordinates stay 0 whatever the vertex holds.
    o = convertOne(v, plainState(), UNSCALED, 3);
    EXPECT_EQ(o.u, 0.0f);
    EXPECT_EQ(o.v, 0.0f);
}

// Each channel is truncated, then clamped to 0 to 255, and packed as alpha, red, green, blue from
// the top byte down. In the third row 127.9 becomes 0x7F, 1.99 becomes 1, 0.5 becomes 0 and alpha
// 128 becomes 0x80: 0x807F0100.
TEST(VertexConvert, DiffuseColourTruncatesAndClamps)
{
    static const struct {
        float r, g, b, a;
        FxU32 diffuse;
    } cases[] = {
        {255, 255, 255, 255, 0xFFFFFFFF},
        {0, 0, 0, 0, 0x00000000},
        {127.9f, 1.99f, 0.5f, 128.0f, 0x807F0100},
        {300, -5, 256, -0.5f, 0x00FF00FF},
        {NaN, INF, -INF, NaN, 0x0000FF00},
        {1e20f, -1e20f, 16, 2147483648.0f, 0xFFFF0010},
    };
    for (const auto &c : cases) {
        GrVertex v = vertex(1, 1);
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
        ScreenVertex o = convertOne(v, plainState());
        EXPECT_EQ(o.diffuse, c.diffuse) << std::hex << "expected 0x" << c.diffuse << " got 0x" << o.diffuse;
    }
}

// The fog byte is 255 minus the truncated alpha, keeping only the low eight bits: 100.7 gives 155,
// and 300 gives -45, which wraps to 211. The MULT2 and ADD2 bits neither start fog by themselves
// nor change the byte.
TEST(VertexConvert, IteratedAlphaFog)
{
    static const struct {
        FxU32 fogMode;
        float a;
        FxU32 fog;
    } cases[] = {
        {GR_FOG_WITH_ITERATED_ALPHA, 0, 255},
        {GR_FOG_WITH_ITERATED_ALPHA, 255, 0},
        {GR_FOG_WITH_ITERATED_ALPHA, 100.7f, 155},
        {GR_FOG_WITH_ITERATED_ALPHA, 300, 211},   // wraps: the alpha is not clamped here
        {GR_FOG_WITH_ITERATED_ALPHA, -1, 0},
        {GR_FOG_WITH_ITERATED_ALPHA, NaN, 255},
        {GR_FOG_WITH_ITERATED_ALPHA, -INF, 255}, // saturates to INT32_MIN, whose low byte wraps to 255
        {GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_MULT2, 55, 200},
        {GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_ADD2, 55, 200},
        {GR_FOG_DISABLE, 55, 0},
        {GR_FOG_MULT2 | GR_FOG_ADD2, 55, 0},
    };
    for (const auto &c : cases) {
        GlideState s = plainState();
        s.fogMode = c.fogMode;
        GrVertex v = vertex(1, 1);
        v.a = c.a;
        ScreenVertex o = convertOne(v, s);
        // Compares the whole word, so the three colour bytes of specular must be zero as well as
        // the top byte holding the fog.
        EXPECT_EQ(o.specular, c.fog << 24) << "fog mode 0x" << std::hex << c.fogMode << " alpha " << c.a;
    }
}

TEST(VertexConvert, TableFog)
{
    // Lookup rows the cases reach; every other k points at entry 0.
    memset(testFogIndex, 0, sizeof(testFogIndex));
    // Clears what an earlier run of this test may have left, for example when the tests are
    // repeated in one process.
    memset(testFogFraction, 0, sizeof(testFogFraction));
    // The row number k is w times ten, truncated: oow 0.5 is w 2 and reads row 20, while oow 0.33
    // is w 3.03 and reads row 30.
    testFogIndex[20] = 5;        // w 2.0: half-way from entry 5 to 6
    testFogFraction[20] = 0.5f;
    testFogIndex[30] = 9;        // w 3.0: half-way from 9 up to 10
    testFogFraction[30] = 0.5f;
    testFogIndex[40] = 1000;     // a corrupt row stays inside the fog table
    testFogIndex[80] = 63;       // w 8.0: the last entry has no next one
    testFogFraction[80] = 0.5f;
    // Row 655350 is w 65535, the far end of the lookup. Larger w, and a 1/oow that overflows to
    // infinity, must stop at this row: entry 63 holds 250, so the fog is 5.
    testFogIndex[655350] = 63;

    GlideState s = plainState();
    s.fogMode = GR_FOG_WITH_TABLE;
    // Neighbouring entries differ, so reading the wrong one changes the result. The assignments
    // below then replace the entries that the cases reach.
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) s.fogTable[i] = (FxU8)(i + 1);
    s.fogTable[0] = 40;
    s.fogTable[5] = 200;
    s.fogTable[6] = 100;
    s.fogTable[9] = 100;
    // An odd difference shows the rounding: (201 - 100) * 0.5 is 50.5 and must be cut to 50,
    // giving 150. Falling from 200 to 100 also gives 150, so both directions of interpolation are
    // covered.
    s.fogTable[10] = 201;
    s.fogTable[63] = 250;

    static const struct {
        FxU32 fogMode;
        float oow;
        FxU32 fog;
    } cases[] = {
        {GR_FOG_WITH_TABLE, 1.0f, 255 - 40},
        {GR_FOG_WITH_TABLE, 0.0f, 255 - 40},
        {GR_FOG_WITH_TABLE, -0.0f, 255 - 40},
        {GR_FOG_WITH_TABLE, -0.5f, 255 - 40},     // negative w: the nearest entry
        {GR_FOG_WITH_TABLE, NaN, 255 - 40},
        {GR_FOG_WITH_TABLE, INF, 255 - 40},
        {GR_FOG_WITH_TABLE, 2.0f, 255 - 40},      // w 0.5 is below the first entry
        {GR_FOG_WITH_TABLE, 0.5f, 255 - 150},     // downwards interpolation
        {GR_FOG_WITH_TABLE, 0.33f, 255 - 150},     // 100 + trunc(101 * 0.5)
        {GR_FOG_WITH_TABLE, 0.25f, 255 - 250},    // k 40 holds 1000: taken as entry 63
        {GR_FOG_WITH_TABLE, 0.125f, 255 - 250},   // entry 63 interpolates towards itself
        {GR_FOG_WITH_TABLE, 1.0f / 65535.0f, 5},
        {GR_FOG_WITH_TABLE, 1.0f / 70000.0f, 5},  // w past the table's end
        {GR_FOG_WITH_TABLE, 1e-45f, 5},           // 1/oow overflows
        {GR_FOG_WITH_TABLE | GR_FOG_WITH_ITERATED_ALPHA, 0.5f, 255 - 150},
        {GR_FOG_WITH_TABLE | GR_FOG_MULT2, 0.5f, 255 - 150},
    };
    for (const auto &c : cases) {
        // Only the mode changes between cases; the fog table filled above stays in the state.
        s.fogMode = c.fogMode;
        GrVertex v = vertex(1, 1);
        v.oow = c.oow;
        // Iterated alpha would give 255 - 17 = 238, which none of the rows expects, so the row
        // with both mode bits set shows which source was used.
        v.a = 17;  // iterated alpha loses to the table
        ScreenVertex o = convertOne(v, s);
        EXPECT_EQ(o.specular, c.fog << 24) << "fog mode 0x" << std::hex << c.fogMode << std::dec << " oow " << c.oow
                                           << ": expected " << c.fog << " got " << (o.specular >> 24);
    }
}

// The count is the scale truncated to a whole number, but at least 1: 2.5 gives 2, while 0.5, 0,
// negative scales and NaN still give one copy, so points and lines do not vanish.
TEST(VertexConvert, PointAndLineCopiesPerAxis)
{
    static const struct { float scale; int copies; } cases[] = {
        {1.0f, 1}, {1.6f, 1}, {2.0f, 2}, {2.5f, 2}, {3.0f, 3}, {0.8f, 1}, {0.5f, 1}, {0.0f, 1}, {-2.0f, 1}, {NaN, 1},
    };
    for (const auto &c : cases) EXPECT_EQ(outputCopies(c.scale), c.copies) << "scale " << c.scale;
}

TEST(VertexConvert, DepthZAndTheSecondUnitAreNeverRead)
{
    // Every step that reads a vertex, each in a state where it runs.
    GlideState textured = texturedState();
    // Makes the conversion read the first unit's oow, so the comparison also covers that path
    // beside the second unit's fields.
    textured.stwHint = 1;
    textured.depthBufferMode = GR_DEPTHBUFFER_ZBUFFER;
    textured.fogMode = GR_FOG_WITH_TABLE;
    GlideState wBuffered = plainState();
    wBuffered.depthBufferMode = GR_DEPTHBUFFER_WBUFFER;
    wBuffered.fogMode = GR_FOG_WITH_ITERATED_ALPHA;
    const GlideState states[] = {plainState(), textured, wBuffered};

    GrVertex plain = vertex(12.25f, 34.5f);
    plain.r = 10, plain.g = 20, plain.b = 30, plain.a = 40;
    plain.ooz = 30000.0f;
    plain.oow = 0.5f;
    plain.tmuvtx[0].sow = 16.0f, plain.tmuvtx[0].tow = 24.0f, plain.tmuvtx[0].oow = 0.25f;
    GrVertex noisy = plain;
    // NaN and infinity spread through nearly all arithmetic, so a conversion that used one of
    // these fields would be likely to show it. The other fields keep the values of the plain
    // vertex.
    noisy.z = NaN;
    noisy.tmuvtx[1].sow = INF, noisy.tmuvtx[1].tow = -1e30f, noisy.tmuvtx[1].oow = NaN;

    for (size_t n = 0; n < sizeof(states) / sizeof(states[0]); n++) {
        ScreenVertex a = convertOne(plain, states[n], UNSCALED, 2);
        ScreenVertex b = convertOne(noisy, states[n], UNSCALED, 2);
        // Compares bytes rather than fields, which also tells 0 from -0 and covers every member.
        // It works because convertOne fills both records with the same pattern before converting.
        EXPECT_EQ(memcmp(&a, &b, sizeof(a)), 0) << "state " << n << ": z or the second unit changed the vertex";
    }
}
