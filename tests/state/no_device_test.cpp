// The render-state setters before any window open: the exact snapshot bytes
// each one writes, its log lines, and that none reaches for the device (it is
// null, so a touch would crash the test).
#include <math.h>
#include <functional>
#include "device_test.h"
#include "glide.h"
#include "glide_state.h"
#include "display.h"
#include "call_log.h"
#include "texture_state.h"

namespace {

// A record with no zero byte, so that writes of zero show too.
void fillRecord()
{
    // The pattern goes in through the library's own grGlideSetState, so it has to run before the
    // first expected snapshot is taken.
    GrState buffer;
    memset(&buffer, 0x5A, sizeof(buffer));
    grGlideSetState(&buffer);
}

} // namespace

// A table of cases runs in one pass over one record that is filled only once. Each case starts
// from what the case before it left, so an expectation names only the fields its own call writes.
TEST(RenderStateWithoutDevice, EachSetterWritesExactlyItsFields)
{
    // The whole test rests on a null device, so it stops here if one is already open.
    ASSERT_EQ(display.d3dDevice, nullptr);
    fillRecord();
    // The colour format decides the byte order that the constant colour and chroma key cases
    // expect. Under BGRA, grConstantColorValue4(255, 0, 128, 64) packs its first argument into the
    // lowest byte and its last into the highest, which gives 0x408000FF.
    display.colorFormat = GR_COLORFORMAT_BGRA;
    static const struct {
        const char *name;
        std::function<void()> call;
        // Edits a copy of the record taken just before the call. An empty lambda therefore claims
        // that the call changes no byte at all.
        std::function<void(GlideState &)> expect;
        // The full log in call order, with the lines of setters that the called one runs itself.
        // An extra line fails the case just as a missing one does.
        std::vector<const char *> log;
    } cases[] = {
        {"grCullMode stores nothing", [] { grCullMode(GR_CULL_POSITIVE); }, [](GlideState &) {}, {"grCullMode()"}},
        {"grClipWindow", [] { grClipWindow(1, 2, 300, 400); },
         [](GlideState &s) { s.clipMinX = 1; s.clipMinY = 2; s.clipMaxX = 300; s.clipMaxY = 400; },
         {"grClipWindow()"}},
        {"grClipWindow inverted", [] { grClipWindow(500, 400, 3, 2); },
         [](GlideState &s) { s.clipMinX = 500; s.clipMinY = 400; s.clipMaxX = 3; s.clipMaxY = 2; },
         {"grClipWindow()"}},
        {"grDepthBiasLevel -37", [] { grDepthBiasLevel(-37); }, [](GlideState &s) { s.depthBiasLevel = -250; },
         {"grDepthBiasLevel()"}},
        {"grDepthBiasLevel -36", [] { grDepthBiasLevel(-36); }, [](GlideState &s) { s.depthBiasLevel = -36; },
         {"grDepthBiasLevel()"}},
        {"grDepthBufferFunction", [] { grDepthBufferFunction(8); }, [](GlideState &s) { s.depthFunction = 8; },
         {"grDepthBufferFunction()"}},
        {"grDepthBufferMode", [] { grDepthBufferMode(3); }, [](GlideState &s) { s.depthBufferMode = 3; },
         {"grDepthBufferMode()"}},
        {"grDepthMask", [] { grDepthMask(2); }, [](GlideState &s) { s.depthWriteMask = 2; }, {"grDepthMask()"}},
        {"grAlphaBlendFunction off", [] { grAlphaBlendFunction(4, 0, 4, 0); },
         [](GlideState &s) {
             // Source 4 with destination 0 for both colour and alpha clears the enable flag, yet
             // all four factors are still stored as passed.
             s.alphaBlendEnabled = 0; s.blendRgbSource = 4; s.blendRgbDestination = 0;
             s.blendAlphaSource = 4; s.blendAlphaDestination = 0;
         },
         {"grAlphaBlendFunction()"}},
        {"grAlphaBlendFunction unknown factors", [] { grAlphaBlendFunction(9, 9, 9, 9); },
         [](GlideState &s) {
             // Factors of 9 are neither rejected nor replaced: they are stored as they came, and
             // since they are not the 4, 0 pairs the flag becomes 1.
             s.alphaBlendEnabled = 1; s.blendRgbSource = 9; s.blendRgbDestination = 9;
             s.blendAlphaSource = 9; s.blendAlphaDestination = 9;
         },
         {"grAlphaBlendFunction()"}},
        {"grAlphaTestFunction stores nothing", [] { grAlphaTestFunction(GR_CMP_LESS); }, [](GlideState &) {},
         {"grAlphaTestFunction()"}},
        {"grAlphaTestReferenceValue low byte", [] { grAlphaTestReferenceValue(0x180); },
         [](GlideState &s) { s.alphaTestReference = 0x80; }, {"grAlphaTestReferenceValue()"}},
        {"grDitherMode", [] { grDitherMode(3); }, [](GlideState &s) { s.ditherMode = 3; }, {"grDitherMode()"}},
        {"grGammaCorrectionValue stores nothing", [] { grGammaCorrectionValue(1.5f); }, [](GlideState &) {},
         {"grGammaCorrectionValue()"}},
        {"grConstantColorValue as passed", [] { grConstantColorValue(0x11223344); },
         [](GlideState &s) { s.constantColor = 0x11223344; }, {"grConstantColorValue()"}},
        {"grConstantColorValue4 in BGRA order", [] { grConstantColorValue4(255.0f, 0.0f, 128.0f, 64.0f); },
         [](GlideState &s) { s.constantColor = 0x408000FF; }, {"grConstantColorValue4()"}},
        // a NaN, r past the range, g below it, b 256: bytes 0, FF, 0, 0.
        {"grConstantColorValue4 out of range", [] { grConstantColorValue4(NAN, 1e10f, -1e10f, 256.0f); },
         [](GlideState &s) { s.constantColor = 0x0000FF00; }, {"grConstantColorValue4()"}},
        {"grColorMask", [] { grColorMask(0, 2); }, [](GlideState &s) { s.colorMaskRgb = 0; s.colorMaskAlpha = 2; },
         {"grColorMask()"}},
        {"grColorCombine stores nothing", [] { grColorCombine(3, 8, 1, 1, 1); }, [](GlideState &) {},
         {"grColorCombine()"}},
        {"grAlphaCombine stores nothing", [] { grAlphaCombine(1, 8, 0, 0, 0); }, [](GlideState &) {},
         {"grAlphaCombine()"}},
        {"grAlphaControlsITRGBLighting", [] { grAlphaControlsITRGBLighting(1); }, [](GlideState &) {},
         {"grAlphaControlsITRGBLighting()"}},
        {"guColorCombineFunction", [] { guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE); },
         [](GlideState &) {}, {"guColorCombineFunction()", "grColorCombine()"}},
        {"guAlphaSource", [] { guAlphaSource(GR_ALPHASOURCE_TEXTURE_ALPHA); }, [](GlideState &) {},
         {"guAlphaSource()", "grAlphaCombine()"}},
        {"grHints STW 0x22", [] { grHints(GR_HINT_STWHINT, 0x22); }, [](GlideState &s) { s.stwHint = 1; },
         {"grHints()"}},
        {"grHints STW 0x04", [] { grHints(GR_HINT_STWHINT, 0x04); }, [](GlideState &s) { s.stwHint = 0; },
         {"grHints()"}},
        {"grHints type 1", [] { grHints(1, 0x02); }, [](GlideState &s) { s.stwHint = 0; }, {"grHints()"}},
        {"grChromakeyValue in BGRA order", [] { grChromakeyValue(0x11223344); },
         [](GlideState &s) {
             // The key is stored as passed, and three of its bytes are also split out according to
             // the colour format.
             s.chromaKeyValue = 0x11223344;
             // In BGRA order the bytes come from the upper three of 0x11223344, lowest first:
             // 0x33, 0x22, 0x11. The low byte 0x44 is left out of them.
             s.chromaKeyRgb[0] = 0x33; s.chromaKeyRgb[1] = 0x22; s.chromaKeyRgb[2] = 0x11;
         },
         {"grChromakeyValue()"}},
        {"grChromakeyMode as passed", [] { grChromakeyMode(7); }, [](GlideState &s) { s.chromaKeyMode = 7; },
         {"grChromakeyMode()"}},
        // The alpha-test setter only logs without a device.
        {"grDisableAllEffects", [] { grDisableAllEffects(); },
         [](GlideState &s) {
             // These are the values the blend setter stores for 4, 0, 4, 0, the same as in the
             // blend-off case above, because the call goes through that setter.
             s.alphaBlendEnabled = 0; s.blendRgbSource = 4; s.blendRgbDestination = 0;
             s.blendAlphaSource = 4; s.blendAlphaDestination = 0;
             // The chroma-key, fog and depth-buffer setters each store a mode of 0, in the order
             // their log lines show.
             s.chromaKeyMode = 0; s.fogMode = 0; s.depthBufferMode = 0;
         },
         {"grDisableAllEffects()", "grAlphaBlendFunction()", "grAlphaTestFunction()", "grChromakeyMode()",
          "grFogMode()", "grDepthBufferMode()"}},
        {"grTexCombine stores its six values", [] { grTexCombine(GR_TMU0, 1, 2, 3, 4, 5, 6); },
         [](GlideState &s) {
             // Six different values, so two swapped fields would show.
             s.texCombineRgbFunction = 1; s.texCombineRgbFactor = 2; s.texCombineAlphaFunction = 3;
             s.texCombineAlphaFactor = 4; s.texCombineRgbInvert = 5; s.texCombineAlphaInvert = 6;
         },
         {"grTexCombine()"}},
        {"grTexCombine unit -1 is unit 0", [] { grTexCombine(-1, 9, 8, 7, 6, 1, 0); },
         [](GlideState &s) {
             // Each value differs from the one the previous case stored in the same field, so a
             // negative unit that was ignored would fail here.
             s.texCombineRgbFunction = 9; s.texCombineRgbFactor = 8; s.texCombineAlphaFunction = 7;
             s.texCombineAlphaFactor = 6; s.texCombineRgbInvert = 1; s.texCombineAlphaInvert = 0;
         },
         {"grTexCombine()"}},
        {"grTexCombine unit 1 stores nothing", [] { grTexCombine(1, 1, 2, 3, 4, 5, 6); }, [](GlideState &) {},
         {"grTexCombine()"}},
        {"grTexCombineFunction DECAL on unit 1", [] { grTexCombineFunction(1, GR_TEXTURECOMBINE_DECAL); },
         [](GlideState &s) {
             // Unit 1 is named, but the values are stored, while a direct grTexCombine on unit 1
             // stores nothing. The function helper must therefore pass unit 0 on.
             s.texCombineRgbFunction = 1; s.texCombineRgbFactor = 0; s.texCombineAlphaFunction = 1;
             s.texCombineAlphaFactor = 0; s.texCombineRgbInvert = 0; s.texCombineAlphaInvert = 0;
         },
         {"grTexCombineFunction()", "grTexCombine()"}},
        {"grTexCombineFunction TRILINEAR_ODD", [] { grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_TRILINEAR_ODD); },
         [](GlideState &) {}, {"grTexCombineFunction()"}},
        {"guTexCombineFunction ONE on unit 1", [] { guTexCombineFunction(1, GR_TEXTURECOMBINE_ONE); },
         [](GlideState &s) {
             // ONE is kept as function 0 with both invert flags at 1, so the flags carry the
             // difference from a plain 0.
             s.texCombineRgbFunction = 0; s.texCombineRgbFactor = 0; s.texCombineAlphaFunction = 0;
             s.texCombineAlphaFactor = 0; s.texCombineRgbInvert = 1; s.texCombineAlphaInvert = 1;
         },
         {"guTexCombineFunction()", "grTexCombineFunction()", "grTexCombine()"}},
    };
    for (const auto &c : cases) {
        // Taken afresh for each case, so a new case needs no reset, but moving one can change what
        // its neighbours start from.
        GlideState expected = stateSnapshot();
        c.expect(expected);
        // The log is on only around the call itself, so nothing the snapshots do can add lines to
        // it.
        startCallLog();
        c.call();
        callLogEnabled = 0;
        GlideState got = stateSnapshot();
        // Compares the raw bytes of the whole record, so a stray write to a field the case does
        // not mention fails too.
        EXPECT_EQ(memcmp(&expected, &got, sizeof(got)), 0) << c.name << ":" << differingStateBytes(expected, got);
        EXPECT_EQ(readLogLines(), std::vector<std::string>(c.log.begin(), c.log.end())) << c.name;
        // Checked after each case, so that later cases never run with a device that an earlier one
        // brought up.
        ASSERT_EQ(display.d3dDevice, nullptr);
    }
}

// Replays a whole record through grGlideSetState. Some input fields disagree with what the setters
// compute, which separates the plain copy from the setters' own writes that follow it.
TEST(RenderStateWithoutDevice, ReplayStoresTheSnapshotAndCallsTheSettersInOrder)
{
    GrState buffer;
    // Zeroing gives the fields not set below, fog among them, and the bytes past the GlideState a
    // known value.
    memset(&buffer, 0, sizeof(buffer));
    GlideState in;
    // Copying from the zeroed buffer also clears padding bytes, which matters because the records
    // are compared with memcmp at the end.
    memcpy(&in, &buffer, sizeof(in));
    in.originLocation = 1;
    // Without a device grCullMode stores nothing, as the table above shows, so this 2 can reach
    // the record only through the copy. The same holds for the combine fields and the alpha-test
    // function below.
    in.cullMode = 2;
    in.clipMinX = 5; in.clipMinY = 6; in.clipMaxX = 7; in.clipMaxY = 8;
    in.colorMaskRgb = 0; in.colorMaskAlpha = 1;
    // The bias of -37 is one step past the last level that is kept as passed, so the setter has
    // something to change.
    in.depthFunction = 3; in.depthWriteMask = 0; in.depthBiasLevel = -37; in.depthBufferMode = 4;
    in.ditherMode = 1;
    in.constantColor = 0x12345678;
    in.colorCombineFunction = 1; in.colorCombineFactor = 8;
    in.alphaCombineFunction = 3; in.alphaCombineOther = 1;
    // Contradicts the blend factors on the next line on purpose, so that the replayed setter has
    // to turn the flag on.
    in.alphaBlendEnabled = 0;
    in.blendRgbSource = 1; in.blendRgbDestination = 5; in.blendAlphaSource = 4; in.blendAlphaDestination = 0;
    in.alphaTestFunction = 4; in.alphaTestReference = 0x77;
    // The key's bytes are computed again from its value; the hint is copied.
    in.chromaKeyValue = 0x00FF8040;
    // Bytes that do not match the key above, so a replay that only copied them would be caught.
    in.chromaKeyRgb[0] = 1; in.chromaKeyRgb[1] = 2; in.chromaKeyRgb[2] = 3;
    in.chromaKeyMode = 1;
    in.stwHint = 1;
    in.texCombineRgbFunction = 4; in.texCombineRgbFactor = 8; in.texCombineAlphaFunction = 6;
    in.texCombineAlphaFactor = 9; in.texCombineRgbInvert = 1; in.texCombineAlphaInvert = 2;
    memcpy(&buffer, &in, sizeof(in));
    // ARGB this time, so the key bytes come from other positions than in the BGRA case of the
    // table.
    display.colorFormat = GR_COLORFORMAT_ARGB;
    // Cleared first, so that a 1 after the replay can only come from the replay.
    textureTablesDirty = 0;

    startCallLog();
    grGlideSetState(&buffer);
    callLogEnabled = 0;

    // The copy holds every value; the setters leave their recomputed fields.
    GlideState expected = in;
    // The setter turns -37 into -250, while -36 would have stayed -36.
    expected.depthBiasLevel = -250;
    // Factors 1, 5 for colour are not the 4, 0 pair that switches blending off.
    expected.alphaBlendEnabled = 1;
    // In ARGB order the key 0x00FF8040 splits from the higher byte down into 0xFF, 0x80, 0x40, and
    // its top byte is left out.
    expected.chromaKeyRgb[0] = 0xFF; expected.chromaKeyRgb[1] = 0x80; expected.chromaKeyRgb[2] = 0x40;
    GlideState got = stateSnapshot();
    EXPECT_EQ(memcmp(&expected, &got, sizeof(got)), 0) << differingStateBytes(expected, got);
    EXPECT_EQ(textureTablesDirty, 1) << "the chroma-key steps mark the texture tables";

    // Other subsystems add steps between these; ours keep this order.
    const std::vector<std::string> ours = {
        "grGlideSetState()", "grSstOrigin()", "grCullMode()", "grClipWindow()", "grColorMask()",
        "grDepthBufferFunction()", "grDepthMask()", "grDepthBiasLevel()", "grDepthBufferMode()", "grDitherMode()",
        "grFogMode()", "grFogColorValue()", "grFogTable()", "grChromakeyValue()", "grChromakeyMode()",
        "grConstantColorValue()", "grColorCombine()",
        "grAlphaCombine()", "grAlphaBlendFunction()", "grAlphaTestFunction()", "grAlphaTestReferenceValue()",
        "grTexCombine()",
    };
    std::vector<std::string> lines = readLogLines();
    // Counts the steps found so far. It moves only when a line equals the next wanted step, so
    // lines in between are skipped: a log of A, X, B satisfies the steps A, B, but B, A stops
    // after A.
    size_t next = 0;
    for (const std::string &line : lines)
        if (next < ours.size() && line == ours[next]) next++;
    // On failure next still points at the first step that was not found after its predecessor, and
    // the message names that one.
    EXPECT_EQ(next, ours.size()) << "step \"" << (next < ours.size() ? ours[next] : "") << "\" missing or out of order";
}
