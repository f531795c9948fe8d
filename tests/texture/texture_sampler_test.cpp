// The sampler setters on Wine's real device: sampler 0's states read back
// with GetSamplerState after a value no setter produces was put there, the
// exact snapshot bytes each call writes, the calls in their order through a
// hooked device, and the replay of a restored snapshot. Without a device the
// display holds no device, so a touch would crash the test.
#include <limits.h>
#include <algorithm>
#include <functional>
#include "device_test.h"
#include "device_hooks.h"
#include "display.h"
#include "glide_state.h"
#include "call_log.h"

namespace {

DWORD samplerState(D3DSAMPLERSTATETYPE state)
{
    // The result of the call is not checked. A read that wrote nothing would leave this marker,
    // which is no address mode or filter, so the comparison fails.
    DWORD value = 0xDEADBEEF;
    display.d3dDevice->GetSamplerState(0, state, &value);
    return value;
}

// The order matters to the brace initialisers below: U, V, min, mag, mip. The fields share one
// type, so two swapped values would still compile.
struct Sampler { DWORD addressU, addressV, minFilter, magFilter, mipFilter; };

Sampler deviceSampler()
{
    return {samplerState(D3DSAMP_ADDRESSU), samplerState(D3DSAMP_ADDRESSV), samplerState(D3DSAMP_MINFILTER),
            samplerState(D3DSAMP_MAGFILTER), samplerState(D3DSAMP_MIPFILTER)};
}

// Tests compare these strings instead of the structs, so a failure prints the five states with
// their labels on both sides.
std::string text(const Sampler &s)
{
    return "U " + std::to_string(s.addressU) + " V " + std::to_string(s.addressV) + " min " +
           std::to_string(s.minFilter) + " mag " + std::to_string(s.magFilter) + " mip " +
           std::to_string(s.mipFilter);
}

// Values none of the setters writes, so every write shows.
const Sampler UNTOUCHED = {D3DTADDRESS_MIRROR, D3DTADDRESS_BORDER, D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC,
                           D3DTEXF_POINT};

// Writes straight to the device and past the Glide setters, so the Glide record keeps its fields
// while the sampler gets known values.
void putSampler(const Sampler &s)
{
    display.d3dDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, s.addressU);
    display.d3dDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, s.addressV);
    display.d3dDevice->SetSamplerState(0, D3DSAMP_MINFILTER, s.minFilter);
    display.d3dDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, s.magFilter);
    display.d3dDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, s.mipFilter);
}

// A call, the fields it leaves in the record, and sampler 0 after it.
struct SetterCase {
    const char *name;
    std::function<void()> call;
    // Applied to a snapshot taken before the call, giving the record the call should leave. An
    // empty body means that no byte may change.
    std::function<void(GlideState &)> stores;
    // The whole sampler, including the states the call must leave as putSampler set them.
    Sampler expected;
};

// The numbers overlap between the two kinds: wrap and point are both 1, mirror and linear both 2,
// clamp and anisotropic both 3. A number in a failure text therefore means something only with its
// label.
const DWORD W = D3DTADDRESS_WRAP, C = D3DTADDRESS_CLAMP, P = D3DTEXF_POINT, L = D3DTEXF_LINEAR;
const DWORD M = D3DTADDRESS_MIRROR, B = D3DTADDRESS_BORDER, A = D3DTEXF_ANISOTROPIC;

// The arguments go into the record as passed, even where the device gets a reduced value: -1 is
// stored as -1 and filters as linear.
void filters(GlideState &s, int min, int mag) { s.texMinFilter = min; s.texMagFilter = mag; }
void clamps(GlideState &s, int sMode, int tMode) { s.texClampS = sMode; s.texClampT = tMode; }

// Each row starts from UNTOUCHED, so M, B, A, A, P in their own places mark states the call left
// alone. Zero gives point or wrap and other values give linear or clamp: "filter 2 0" expects {M,
// B, L, P, P}, with min linear and mag point. A negative unit acts as unit 0.
const SetterCase CASES[] = {
    {"filter 2 0", [] { grTexFilterMode(GR_TMU0, 2, 0); }, [](GlideState &s) { filters(s, 2, 0); }, {M, B, L, P, P}},
    {"filter 0 1", [] { grTexFilterMode(GR_TMU0, 0, 1); }, [](GlideState &s) { filters(s, 0, 1); }, {M, B, P, L, P}},
    {"filter 0 0", [] { grTexFilterMode(GR_TMU0, 0, 0); }, [](GlideState &s) { filters(s, 0, 0); }, {M, B, P, P, P}},
    {"filter -1 INT_MIN", [] { grTexFilterMode(GR_TMU0, -1, INT_MIN); },
     [](GlideState &s) { filters(s, -1, INT_MIN); }, {M, B, L, L, P}},
    {"filter on unit -1", [] { grTexFilterMode(-1, 1, 1); }, [](GlideState &s) { filters(s, 1, 1); }, {M, B, L, L, P}},
    {"filter on unit INT_MIN", [] { grTexFilterMode(INT_MIN, 1, 0); }, [](GlideState &s) { filters(s, 1, 0); },
     {M, B, L, P, P}},
    {"clamp 1 0", [] { grTexClampMode(GR_TMU0, 1, 0); }, [](GlideState &s) { clamps(s, 1, 0); }, {C, W, A, A, P}},
    {"clamp 0 1", [] { grTexClampMode(GR_TMU0, 0, 1); }, [](GlideState &s) { clamps(s, 0, 1); }, {W, C, A, A, P}},
    {"clamp 0 0", [] { grTexClampMode(GR_TMU0, 0, 0); }, [](GlideState &s) { clamps(s, 0, 0); }, {W, W, A, A, P}},
    {"clamp 7 -1", [] { grTexClampMode(GR_TMU0, 7, -1); }, [](GlideState &s) { clamps(s, 7, -1); }, {C, C, A, A, P}},
    {"clamp on unit -1", [] { grTexClampMode(-1, 1, 1); }, [](GlideState &s) { clamps(s, 1, 1); }, {C, C, A, A, P}},
    // The mip filter is off whatever the mode and the blend flag; nothing is stored.
    {"mipmap disable", [] { grTexMipMapMode(GR_TMU0, GR_MIPMAP_DISABLE, 0); }, [](GlideState &) {},
     {M, B, A, A, D3DTEXF_NONE}},
    {"mipmap nearest blended", [] { grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, 1); }, [](GlideState &) {},
     {M, B, A, A, D3DTEXF_NONE}},
    {"mipmap dither on unit -1", [] { grTexMipMapMode(-1, GR_MIPMAP_NEAREST_DITHER, 0); }, [](GlideState &) {},
     {M, B, A, A, D3DTEXF_NONE}},
    {"mipmap 99", [] { grTexMipMapMode(GR_TMU0, 99, -1); }, [](GlideState &) {}, {M, B, A, A, D3DTEXF_NONE}},
    // Units above 0 change neither the device nor the record.
    {"filter on unit 1", [] { grTexFilterMode(1, 1, 1); }, [](GlideState &) {}, UNTOUCHED},
    {"clamp on unit 1", [] { grTexClampMode(1, 0, 0); }, [](GlideState &) {}, UNTOUCHED},
    {"mipmap on unit 1", [] { grTexMipMapMode(1, 0, 0); }, [](GlideState &) {}, UNTOUCHED},
    {"filter on unit INT_MAX", [] { grTexFilterMode(INT_MAX, 1, 1); }, [](GlideState &) {}, UNTOUCHED},
    {"clamp on unit 2", [] { grTexClampMode(2, 0, 0); }, [](GlideState &) {}, UNTOUCHED},
};

struct SamplerDevice : DeviceTest {
    void SetUp() override
    {
        clearSettings();
        // A fatal failure here makes GoogleTest skip the test body, so no test reads states
        // through a null device. TearDown still runs.
        ASSERT_TRUE(openGlide());
    }
    void TearDown() override
    {
        // Runs before the base class tears down, and also after a failed assertion, so the
        // recorder does not outlast the test that installed it.
        unhookDeviceMethods();
        DeviceTest::TearDown();
    }
};

// The sampler calls, as "0 MINFILTER 2".
std::vector<std::string> samplerCalls;
// The COM method seen as a plain function: the object becomes an explicit first argument, and the
// calling convention must match the method's because the device calls the replacement through its
// table.
typedef HRESULT(__stdcall *SetSampler)(IDirect3DDevice9 *, DWORD, D3DSAMPLERSTATETYPE, DWORD);
// The device's own method. The recorder calls through it, so it must be set before a setter
// reaches the hook.
SetSampler realSetSampler;

const char *samplerName(D3DSAMPLERSTATETYPE state)
{
    switch (state) {
    case D3DSAMP_ADDRESSU: return "ADDRESSU";
    case D3DSAMP_ADDRESSV: return "ADDRESSV";
    case D3DSAMP_MAGFILTER: return "MAGFILTER";
    case D3DSAMP_MINFILTER: return "MINFILTER";
    case D3DSAMP_MIPFILTER: return "MIPFILTER";
    // A state outside the five still gets a line in the log, so an unexpected write breaks the
    // comparison.
    default: return "another state";
    }
}

// Notes the call and then forwards it, so the device still changes and the caller gets the real
// result.
HRESULT __stdcall recordSetSampler(IDirect3DDevice9 *device, DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value)
{
    samplerCalls.push_back(std::to_string(sampler) + " " + samplerName(state) + " " + std::to_string(value));
    return realSetSampler(device, sampler, state, value);
}

} // namespace

// Point filters and no mip filter are Direct3D 9 defaults as well, so the two address modes are
// what tells a replayed record from a fresh device.
TEST_F(SamplerDevice, TheOpenLeavesClampedPointSamplingWithoutMipmaps)
{
    // The device's own default address mode is wrap: clamp comes from the replay.
    EXPECT_EQ(text(deviceSampler()), text({C, C, P, P, D3DTEXF_NONE}));
}

TEST_F(SamplerDevice, EachSetterWritesItsSamplerStatesAndExactlyItsFields)
{
    for (const SetterCase &c : CASES) {
        putSampler(UNTOUCHED);
        // Taken anew for each row, after the device was reset, so fields stored by earlier rows
        // are part of the expectation and the rows do not depend on each other.
        GlideState expected = stateSnapshot();
        c.stores(expected);
        c.call();
        EXPECT_EQ(text(deviceSampler()), text(c.expected)) << c.name;
        GlideState got = stateSnapshot();
        // The comparison covers the whole snapshot, so a stray write to a field the row does not
        // name fails too. The message lists the bytes that differ.
        EXPECT_EQ(memcmp(&expected, &got, sizeof(got)), 0) << c.name << ":" << differingStateBytes(expected, got);
    }
}

TEST_F(SamplerDevice, SamplerZeroOnlyMinificationBeforeMagnificationUBeforeV)
{
    hookDeviceMethods();
    // The replacement hands back the method it displaced. It is kept before the first setter below
    // runs, since the recorder would otherwise call a null pointer.
    realSetSampler = (SetSampler)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::SetSamplerState),
                                                     (void *)recordSetSampler);
    samplerCalls.clear();
    grTexFilterMode(GR_TMU0, 0, 1);
    grTexClampMode(GR_TMU0, 1, 0);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, 1);
    // The same three setters on unit 1 must add nothing: six calls, but five lines, all from the
    // first three.
    grTexFilterMode(1, 0, 1);
    grTexClampMode(1, 1, 0);
    grTexMipMapMode(1, GR_MIPMAP_NEAREST, 1);
    EXPECT_EQ(samplerCalls, (std::vector<std::string>{"0 MINFILTER 1", "0 MAGFILTER 2", "0 ADDRESSU 3",
                                                      "0 ADDRESSV 1", "0 MIPFILTER 0"}));
}

TEST_F(SamplerDevice, ARestoredSnapshotPutsItsSamplerStatesBackAfterTheTextureCombine)
{
    GrState buffer;
    grGlideGetState(&buffer);
    // The opaque buffer is viewed as the record it holds, so the test can edit fields before
    // handing it back.
    GlideState *s = (GlideState *)&buffer;
    // Unlike values within each pair, so a swap would show: clamp 0 and 1 give wrap and clamp,
    // filter 1 and 0 give linear and point.
    s->texClampS = 0;
    s->texClampT = 1;
    s->texMinFilter = 1;
    s->texMagFilter = 0;
    putSampler(UNTOUCHED);
    startCallLog();
    grGlideSetState(&buffer);
    std::vector<std::string> lines = stopCallLog();
    // The replay makes no mipmap call: the mip filter stays.
    EXPECT_EQ(text(deviceSampler()), text({W, C, L, P, P}));
    GlideState got = stateSnapshot();
    // The replay goes through setters that store their fields again, and the record must still end
    // up equal to the buffer that was restored.
    EXPECT_EQ(memcmp(s, &got, sizeof(got)), 0) << differingStateBytes(*s, got);
    size_t at = std::find(lines.begin(), lines.end(), "grTexCombine()") - lines.begin();
    // If the line is missing, at equals the size and this stops the test before the two indexed
    // reads below go past the end.
    ASSERT_LT(at + 2, lines.size()) << "grTexCombine() missing or among the last two lines";
    EXPECT_EQ(lines[at + 1], "grTexClampMode()");
    EXPECT_EQ(lines[at + 2], "grTexFilterMode()");
}

TEST(SamplerWithoutDevice, TheSettersStoreTheirFieldsAndLogTheirNames)
{
    // The precondition of the test: with a device left open, the calls below would say nothing
    // about the path without one.
    ASSERT_EQ(display.d3dDevice, nullptr);
    // A record with no zero byte, so that writes of zero show too.
    GrState filled;
    memset(&filled, 0x5A, sizeof(filled));
    grGlideSetState(&filled);
    static const struct {
        const char *name;
        std::function<void()> call;
        std::function<void(GlideState &)> stores;
    } cases[] = {
        {"grTexFilterMode()", [] { grTexFilterMode(GR_TMU0, 2, 0); }, [](GlideState &s) { filters(s, 2, 0); }},
        {"grTexFilterMode()", [] { grTexFilterMode(-1, 0, 3); }, [](GlideState &s) { filters(s, 0, 3); }},
        {"grTexFilterMode()", [] { grTexFilterMode(1, 1, 1); }, [](GlideState &) {}},
        {"grTexClampMode()", [] { grTexClampMode(GR_TMU0, 0, 1); }, [](GlideState &s) { clamps(s, 0, 1); }},
        {"grTexClampMode()", [] { grTexClampMode(-1, 1, 0); }, [](GlideState &s) { clamps(s, 1, 0); }},
        {"grTexClampMode()", [] { grTexClampMode(1, 0, 0); }, [](GlideState &) {}},
        {"grTexMipMapMode()", [] { grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, 1); }, [](GlideState &) {}},
        {"grTexDetailControl()", [] { grTexDetailControl(GR_TMU0, 1, 2, 3.0f); }, [](GlideState &) {}},
        {"grTexLodBiasValue()", [] { grTexLodBiasValue(GR_TMU0, 0.5f); }, [](GlideState &) {}},
        {"grTexMultibase()", [] { grTexMultibase(GR_TMU0, 1); }, [](GlideState &) {}},
        // The info is never read: a null one is safe.
        {"grTexMultibaseAddress()", [] { grTexMultibaseAddress(GR_TMU0, 1, 0x1000, 3, NULL); },
         [](GlideState &) {}},
    };
    // Rows build on the record the previous row left. Neighbouring stores use different values,
    // such as clamp 0 1 and then 1 0, so a skipped store shows as well as a wrong one.
    for (const auto &c : cases) {
        GlideState expected = stateSnapshot();
        c.stores(expected);
        startCallLog();
        c.call();
        // Exactly one line is allowed, so a setter may not reach another logged function on its
        // way.
        EXPECT_EQ(stopCallLog(), std::vector<std::string>{c.name}) << c.name;
        GlideState got = stateSnapshot();
        EXPECT_EQ(memcmp(&expected, &got, sizeof(got)), 0) << c.name << ":" << differingStateBytes(expected, got);
        ASSERT_EQ(display.d3dDevice, nullptr);
    }
}
