// The texture combine unit on Wine's real device: its invert flags flip the
// texture arguments the combine units left on stage 0, read back with
// GetTextureStageState; the stage calls themselves are recorded where their
// order matters. White-box: stage states are put on the device directly and
// the record is read as the library keeps it.
#include <algorithm>
#include <string>
#include "device_test.h"
#include "device_hooks.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"

namespace {

// TEX is 2 and TEXC is 0x12: the complement flag is the bit 0x10, and it is the only difference
// between the two.
const DWORD TEX = D3DTA_TEXTURE, TEXC = D3DTA_TEXTURE | D3DTA_COMPLEMENT;
const int SO = GR_COMBINE_FUNCTION_SCALE_OTHER;

// The four stage 0 arguments that grTexCombine may flip. The third colour argument, COLORARG0, is
// left out because the tests check it apart.
struct Arguments { DWORD color1, color2, alpha1, alpha2; };

// Goes past the library, so its record does not learn of these values. grTexCombine still sees
// them, because it reads the arguments back from the device.
void putArguments(const Arguments &a)
{
    display.d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG1, a.color1);
    display.d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG2, a.color2);
    display.d3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, a.alpha1);
    display.d3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, a.alpha2);
}

std::string hex(DWORD value)
{
    char text[16];
    snprintf(text, sizeof(text), "0x%lX", (unsigned long)value);
    return text;
}

// Arguments are compared as one line of text, so a failure shows all four values at once, in the
// field order of Arguments.
std::string arguments(const Arguments &a)
{
    return hex(a.color1) + " " + hex(a.color2) + " " + hex(a.alpha1) + " " + hex(a.alpha2);
}

std::string deviceArguments()
{
    return arguments({deviceStageState(0, D3DTSS_COLORARG1), deviceStageState(0, D3DTSS_COLORARG2),
                      deviceStageState(0, D3DTSS_ALPHAARG1), deviceStageState(0, D3DTSS_ALPHAARG2)});
}

// The stage calls, as "get COLORARG1" or "set ALPHAARG2 0x12".
std::vector<std::string> stageCalls;
// A COM method seen as a plain function: the device comes first as an explicit parameter, which is
// how the method table's entries are called.
typedef HRESULT(__stdcall *GetStageState)(IDirect3DDevice9 *, DWORD, D3DTEXTURESTAGESTATETYPE, DWORD *);
typedef HRESULT(__stdcall *SetStageState)(IDirect3DDevice9 *, DWORD, D3DTEXTURESTAGESTATETYPE, DWORD);
// Filled by recordStageCalls, and needed before either recorder can run, since both forward
// through these pointers.
GetStageState realGetStageState;
SetStageState realSetStageState;

// Only the four arguments get a name. A call for some other state is still recorded, under the
// default text, and so breaks an exact comparison.
const char *stateName(D3DTEXTURESTAGESTATETYPE state)
{
    switch (state) {
    case D3DTSS_COLORARG1: return "COLORARG1";
    case D3DTSS_COLORARG2: return "COLORARG2";
    case D3DTSS_ALPHAARG1: return "ALPHAARG1";
    case D3DTSS_ALPHAARG2: return "ALPHAARG2";
    default: return "another state";
    }
}

// Notes the call, then passes it on, so grTexCombine gets the device's true value and behaves as
// it would without the hook.
HRESULT __stdcall recordGet(IDirect3DDevice9 *device, DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD *value)
{
    stageCalls.push_back("get " + std::to_string(stage) + " " + stateName(state));
    return realGetStageState(device, stage, state, value);
}

HRESULT __stdcall recordSet(IDirect3DDevice9 *device, DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    stageCalls.push_back("set " + std::to_string(stage) + " " + stateName(state) + " " + hex(value));
    return realSetStageState(device, stage, state, value);
}

// Hooking must come first, because replaceDeviceMethod writes into the copied method table that
// hookDeviceMethods fills. The list is emptied last, so a recording starts with no calls from an
// earlier one.
void recordStageCalls()
{
    hookDeviceMethods();
    realGetStageState = (GetStageState)replaceDeviceMethod(
        deviceMethodSlot(&IDirect3DDevice9::GetTextureStageState), (void *)recordGet);
    realSetStageState = (SetStageState)replaceDeviceMethod(
        deviceMethodSlot(&IDirect3DDevice9::SetTextureStageState), (void *)recordSet);
    stageCalls.clear();
}

struct TexCombineDevice : DeviceTest {
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, but TearDown still follows,
        // so TearDown has to cope with a device that never opened.
        clearSettings();
        ASSERT_TRUE(openGlide());
    }
    void TearDown() override
    {
        // Puts the device's own method table back before the base class tears down, which matters
        // when a test ends before its own unhook call. After an earlier unhook this does nothing.
        unhookDeviceMethods();
        DeviceTest::TearDown();
    }
};

// Reads the library's record directly. The order is that of grTexCombine's parameters after the
// unit, so a call with 1, 2, 3, 4, 2, 2 reads back as the same six numbers.
std::string storedTexCombine()
{
    const GlideState &s = glideState;
    return std::to_string(s.texCombineRgbFunction) + " " + std::to_string(s.texCombineRgbFactor) + " " +
           std::to_string(s.texCombineAlphaFunction) + " " + std::to_string(s.texCombineAlphaFactor) + " " +
           std::to_string(s.texCombineRgbInvert) + " " + std::to_string(s.texCombineAlphaInvert);
}

} // namespace

TEST_F(TexCombineDevice, InvertFlagsFlipTheTextureArgumentsTheCombineUnitsSet)
{
    // MODULATE(DIFFUSE, TEXTURE) and SELECTARG1(TEXTURE, TFACTOR).
    grColorCombine(SO, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, 0);
    grAlphaCombine(SO, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, 0);
    // Colour has its texture in the second argument and alpha in the first, so the steps cover
    // both places, with a non-texture argument beside each that must stay.
    ASSERT_EQ(deviceArguments(), arguments({D3DTA_DIFFUSE, TEX, TEX, D3DTA_TFACTOR}));

    // The steps run without a reset, each starting from the arguments the one before left. The
    // last one therefore shows 2 actively turning both textures back from inverted to plain.
    static const struct { FxBool rgb, alpha; Arguments expected; const char *name; } steps[] = {
        {1, 0, {D3DTA_DIFFUSE, TEXC, TEX, D3DTA_TFACTOR}, "colour inverted"},
        {0, 0, {D3DTA_DIFFUSE, TEX, TEX, D3DTA_TFACTOR}, "colour back"},
        {0, 1, {D3DTA_DIFFUSE, TEX, TEXC, D3DTA_TFACTOR}, "alpha inverted"},
        {1, 1, {D3DTA_DIFFUSE, TEXC, TEXC, D3DTA_TFACTOR}, "both inverted"},
        {2, 2, {D3DTA_DIFFUSE, TEX, TEX, D3DTA_TFACTOR}, "2 is not 1"},
    };
    for (const auto &s : steps) {
        grTexCombine(GR_TMU0, 1, 2, 3, 4, s.rgb, s.alpha);
        EXPECT_EQ(deviceArguments(), arguments(s.expected)) << s.name;
        // The flip touches arguments only, so the operations chosen by the combine units must
        // survive each step.
        EXPECT_EQ(deviceStageState(0, D3DTSS_COLOROP), (DWORD)D3DTOP_MODULATE) << s.name;
        EXPECT_EQ(deviceStageState(0, D3DTSS_ALPHAOP), (DWORD)D3DTOP_SELECTARG1) << s.name;
    }
    // The record keeps the raw flag 2, although the device treats it as off.
    EXPECT_EQ(storedTexCombine(), "1 2 3 4 2 2");
    // The combine units read the stored 2 as not inverted.
    grColorCombine(SO, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, 0);
    EXPECT_EQ(deviceStageState(0, D3DTSS_COLORARG2), TEX);
}

// An argument changes only if it equals TEX or TEXC exactly. Extra modifier bits or another source
// leave it alone, even when the source itself is the texture.
TEST_F(TexCombineDevice, OnlyExactTextureArgumentsChange)
{
    // In the first case both colour arguments go from 2 to 0x12, while the alpha flag of 0 takes
    // its inverted texture from 0x12 back to 2 and leaves TFACTOR as it is.
    static const struct { Arguments before; FxBool rgb, alpha; Arguments after; const char *name; } cases[] = {
        {{TEX, TEX, TEXC, D3DTA_TFACTOR}, 1, 0, {TEXC, TEXC, TEX, D3DTA_TFACTOR}, "both colour arguments"},
        {{TEX | D3DTA_ALPHAREPLICATE, TEXC | D3DTA_ALPHAREPLICATE, TEX | D3DTA_ALPHAREPLICATE, TEXC}, 1, 1,
         {TEX | D3DTA_ALPHAREPLICATE, TEXC | D3DTA_ALPHAREPLICATE, TEX | D3DTA_ALPHAREPLICATE, TEXC},
         "alpha-replicated textures stay"},
        {{TEX | D3DTA_ALPHAREPLICATE, TEXC | D3DTA_ALPHAREPLICATE, TEXC, TEXC}, 0, 0,
         {TEX | D3DTA_ALPHAREPLICATE, TEXC | D3DTA_ALPHAREPLICATE, TEX, TEX}, "flags off"},
        {{D3DTA_DIFFUSE, D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3DTA_CURRENT, D3DTA_TFACTOR}, 1, 0,
         {D3DTA_DIFFUSE, D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3DTA_CURRENT, D3DTA_TFACTOR}, "other sources"},
        {{TEXC, D3DTA_DIFFUSE, TEX, TEX}, -1, 7, {TEX, D3DTA_DIFFUSE, TEX, TEX}, "-1 and 7 are not 1"},
    };
    for (const auto &c : cases) {
        putArguments(c.before);
        // COLORARG0 holds a plain texture, which would be flipped in the cases with the colour
        // flag at 1 if grTexCombine looked at it. The LERP operation is one that does use this
        // third argument.
        display.d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG0, TEX);
        display.d3dDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_LERP);
        grTexCombine(GR_TMU0, 0, 0, 0, 0, c.rgb, c.alpha);
        EXPECT_EQ(deviceArguments(), arguments(c.after)) << c.name;
        EXPECT_EQ(deviceStageState(0, D3DTSS_COLORARG0), TEX) << c.name << ": the third argument is never flipped";
        EXPECT_EQ(deviceStageState(0, D3DTSS_COLOROP), (DWORD)D3DTOP_LERP) << c.name;
    }
}

// The invert flag reaches the third argument by another way: grTexCombine leaves it, and the next
// grColorCombine builds it anew from the stored flag.
TEST_F(TexCombineDevice, LerpRowsThirdArgumentFollowsOnlyTheNextColourCombine)
{
    const int LERP_ROW = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL;
    grColorCombine(LERP_ROW, GR_COMBINE_FACTOR_TEXTURE_ALPHA, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, 0);
    // The factor is the texture's alpha, so the argument is 0x22, texture plus alpha replicate.
    ASSERT_EQ(hex(deviceStageState(0, D3DTSS_COLORARG0)), hex(TEX | D3DTA_ALPHAREPLICATE));
    grTexCombine(GR_TMU0, 0, 0, 0, 0, 1, 0);
    // The stored flag is now 1, but on the device only the plain texture in the first argument has
    // flipped; COLORARG0 remains 0x22.
    EXPECT_EQ(hex(deviceStageState(0, D3DTSS_COLORARG1)), hex(TEXC));
    EXPECT_EQ(hex(deviceStageState(0, D3DTSS_COLORARG0)), hex(TEX | D3DTA_ALPHAREPLICATE));
    grColorCombine(LERP_ROW, GR_COMBINE_FACTOR_TEXTURE_ALPHA, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, 0);
    // Building the same row again now gives 0x32, because the complement bit is added to 0x22.
    EXPECT_EQ(hex(deviceStageState(0, D3DTSS_COLORARG0)), hex(TEXC | D3DTA_ALPHAREPLICATE));
}

TEST_F(TexCombineDevice, ReadsBothArgumentsFirstAndSetsOnlyTheChangedOnesArg1First)
{
    // Set before recording starts, so these four calls stay out of the list. With the flags 1 and
    // 0 both colour arguments must change, but of the alpha pair only the first, since DIFFUSE is
    // no texture.
    putArguments({TEX, TEX, TEXC, D3DTA_DIFFUSE});
    recordStageCalls();
    grTexCombine(GR_TMU0, 0, 0, 0, 0, 1, 0);
    unhookDeviceMethods();
    // Both arguments of a pair are read before either is set, and the colour pair is finished
    // before alpha is read. ALPHAARG2 gets no set call because its value stays.
    std::vector<std::string> expected = {
        "get 0 COLORARG1", "get 0 COLORARG2", "set 0 COLORARG1 0x12", "set 0 COLORARG2 0x12",
        "get 0 ALPHAARG1", "get 0 ALPHAARG2", "set 0 ALPHAARG1 0x2",
    };
    EXPECT_EQ(stageCalls, expected);
}

TEST_F(TexCombineDevice, UnitsAboveZeroAreIgnoredANegativeUnitIsZero)
{
    putArguments({TEX, TEX, TEX, TEX});
    GrState before;
    grGlideGetState(&before);
    startCallLog();
    grTexCombine(1, 5, 6, 7, 8, 1, 1);
    EXPECT_EQ(stopCallLog(), std::vector<std::string>{"grTexCombine()"});
    GrState after;
    grGlideGetState(&after);
    // Only the GlideState part is compared; nothing is claimed about bytes of the larger GrState
    // buffer past it.
    EXPECT_EQ(memcmp(&before, &after, sizeof(GlideState)), 0) << "unit 1 stored something";
    EXPECT_EQ(deviceArguments(), arguments({TEX, TEX, TEX, TEX}));

    // The same values that unit 1 ignored now take effect, so the unit number alone makes the
    // difference.
    grTexCombine(-1, 5, 6, 7, 8, 1, 1);
    EXPECT_EQ(deviceArguments(), arguments({TEXC, TEXC, TEXC, TEXC}));
    EXPECT_EQ(storedTexCombine(), "5 6 7 8 1 1");
}

// Each known function becomes one grTexCombine call on unit 0 with a fixed set of six values,
// checked through the log, the device and the record.
TEST_F(TexCombineDevice, FunctionTablesCallTheUnitZeroWhateverUnitIsNamed)
{
    grColorCombine(SO, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, 0);
    grAlphaCombine(SO, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, 0);

    startCallLog();
    grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_ONE);
    EXPECT_EQ(stopCallLog(), (std::vector<std::string>{"grTexCombineFunction()", "grTexCombine()"}));
    EXPECT_EQ(deviceArguments(), arguments({D3DTA_DIFFUSE, TEXC, TEXC, D3DTA_TFACTOR})) << "ONE complements both";
    EXPECT_EQ(storedTexCombine(), "0 0 0 0 1 1");

    startCallLog();
    // Naming unit 1 still undoes the inversion left by ONE, whereas grTexCombine itself would have
    // ignored that unit.
    grTexCombineFunction(1, GR_TEXTURECOMBINE_DECAL);
    EXPECT_EQ(stopCallLog(), (std::vector<std::string>{"grTexCombineFunction()", "grTexCombine()"}));
    EXPECT_EQ(deviceArguments(), arguments({D3DTA_DIFFUSE, TEX, TEX, D3DTA_TFACTOR}));
    EXPECT_EQ(storedTexCombine(), "1 0 1 0 0 0");

    startCallLog();
    guTexCombineFunction(1, GR_TEXTURECOMBINE_MULTIPLY);
    EXPECT_EQ(stopCallLog(),
              (std::vector<std::string>{"guTexCombineFunction()", "grTexCombineFunction()", "grTexCombine()"}));
    // MULTIPLY gives function 3 with factor 1 for both colour and alpha, and no inversion.
    EXPECT_EQ(storedTexCombine(), "3 1 3 1 0 0");

    // The detail and trilinear functions, and values outside the table, make no call.
    putArguments({TEXC, TEXC, TEXC, TEXC});
    // The record holds invert flags of 0 from MULTIPLY and the device holds inverted textures. A
    // forwarded call with flags of 0 would turn them plain, so unchanged arguments show that none
    // was made.
    for (GrTextureCombineFnc_t function : {GR_TEXTURECOMBINE_DETAIL, GR_TEXTURECOMBINE_DETAIL_OTHER,
                                           GR_TEXTURECOMBINE_TRILINEAR_ODD, GR_TEXTURECOMBINE_TRILINEAR_EVEN, 11,
                                           -1, (GrTextureCombineFnc_t)0x80000000}) {
        startCallLog();
        grTexCombineFunction(GR_TMU0, function);
        EXPECT_EQ(stopCallLog(), std::vector<std::string>{"grTexCombineFunction()"}) << "function " << function;
        EXPECT_EQ(storedTexCombine(), "3 1 3 1 0 0") << "function " << function;
        EXPECT_EQ(deviceArguments(), arguments({TEXC, TEXC, TEXC, TEXC})) << "function " << function;
    }
}

TEST_F(TexCombineDevice, RestoredSnapshotFlipsAfterTheCombineUnits)
{
    GrState buffer;
    grGlideGetState(&buffer);
    // A view into the buffer, not a copy: the writes below change what grGlideSetState will read.
    GlideState *s = (GlideState *)&buffer;
    // MODULATE(DIFFUSE, TEXTURE) and SELECTARG1(TEXTURE, TFACTOR) with the
    // colour flag on: the units pick 0x12 and 2, which the flip keeps.
    s->colorCombineFunction = SO;
    s->colorCombineFactor = GR_COMBINE_FACTOR_LOCAL;
    s->colorCombineLocal = GR_COMBINE_LOCAL_ITERATED;
    s->colorCombineOther = GR_COMBINE_OTHER_TEXTURE;
    s->alphaCombineFunction = SO;
    s->alphaCombineFactor = GR_COMBINE_FACTOR_ONE;
    s->alphaCombineLocal = GR_COMBINE_LOCAL_CONSTANT;
    s->alphaCombineOther = GR_COMBINE_OTHER_TEXTURE;
    s->texCombineRgbFunction = 4;
    s->texCombineRgbFactor = 8;
    s->texCombineAlphaFunction = 6;
    s->texCombineAlphaFactor = 9;
    s->texCombineRgbInvert = 1;
    s->texCombineAlphaInvert = 0;
    // Inverted textures everywhere, so that the plain texture and the other sources expected below
    // show the replay really rewrote the stage.
    putArguments({TEXC, TEXC, TEXC, TEXC});
    startCallLog();
    grGlideSetState(&buffer);
    std::vector<std::string> lines = stopCallLog();
    EXPECT_EQ(deviceArguments(), arguments({D3DTA_DIFFUSE, TEXC, TEX, D3DTA_TFACTOR}));
    EXPECT_EQ(storedTexCombine(), "4 8 6 9 1 0");
    // Gives the index of the first matching line, or lines.size() when the name is absent.
    auto at = [&](const char *name) { return std::find(lines.begin(), lines.end(), name) - lines.begin(); };
    // The arguments come out the same in either order here, so the order is read from the log.
    EXPECT_LT(at("grAlphaCombine()"), at("grTexCombine()"));
    // Needed because a missing grTexCombine line would give lines.size() and still pass the
    // comparison above.
    EXPECT_LT(at("grTexCombine()"), (long)lines.size());
}
