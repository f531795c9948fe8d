// Fog setters and generators without a device: the snapshot bytes each setter
// writes, the log lines of the generators and the replay, and the fog lookup
// built by this compiler to the same bits as the native build.
#include "glide_test.h"
#include "glide.h"
#include "glide_state.h"
#include "display.h"
#include "fog_lookup.h"
#include "../native/fog_cases.h"

namespace {

typedef void(__stdcall *GenerateExpFn)(GrFog_t *, float);
typedef void(__stdcall *GenerateLinearFn)(GrFog_t *, float, float);
typedef void(__stdcall *ValueFn)(FxU32);
typedef void(__stdcall *PtrFn)(const void *);

std::vector<unsigned char> snapshot()
{
    std::vector<unsigned char> bytes(GLIDE_STATE_SIZE);
    grGlideGetState((GrState *)bytes.data());
    return bytes;
}

std::string changedBytes(const std::vector<unsigned char> &expected, const std::vector<unsigned char> &got)
{
    std::string text;
    char line[64];
    for (size_t i = 0; i < expected.size(); i++)
        if (expected[i] != got[i]) {
            snprintf(line, sizeof(line), " [%u] expected %02X got %02X", (unsigned)i, expected[i], got[i]);
            text += line;
        }
    return text;
}

const GrFog_t *rampTable()
{
    static GrFog_t table[GR_FOG_TABLE_SIZE];
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) table[i] = (GrFog_t)(i * 3 + 1);
    return table;
}

} // namespace

// Starting from the zeroed record of a fresh process, each call writes only
// its own fields, whatever the device (there is none).
TEST(FogSetters, SnapshotBytesWithoutDevice)
{
    const struct {
        int call;   // 0 colour, 1 mode, 2 table, 3 null table
        FxU32 value;
        FxI32 colorFormat;
        size_t offset;
        std::vector<unsigned char> bytes;
        const char *name;
    } cases[] = {
        {0, 0x11223344, 0, 92, {0x44, 0x33, 0x22, 0x11, 0x22, 0x33, 0x44}, "colour ARGB"},
        {0, 0x11223344, 1, 92, {0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22}, "colour ABGR"},
        {0, 0x11223344, 2, 92, {0x44, 0x33, 0x22, 0x11, 0x11, 0x22, 0x33}, "colour RGBA"},
        {0, 0x11223344, 3, 92, {0x44, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11}, "colour BGRA"},
        {0, 0x11223344, 9, 92, {0x44, 0x33, 0x22, 0x11, 0x11, 0x22, 0x33}, "colour, unknown format as RGBA"},
        {1, 0x100, 0, 88, {0x00, 0x01, 0x00, 0x00}, "mode 0x100"},
        {1, 0x201, 0, 88, {0x01, 0x02, 0x00, 0x00}, "mode 0x201"},
        {1, 0xFFFFFFFF, 0, 88, {0xFF, 0xFF, 0xFF, 0xFF}, "mode, every bit"},
        {2, 0, 0, 99, {}, "table"},
        {3, 0, 0, 99, {}, "null table"},
    };
    for (const auto &c : cases) {
        memset(&glideState, 0, sizeof(glideState));
        display.colorFormat = c.colorFormat;
        std::vector<unsigned char> expected(GLIDE_STATE_SIZE, 0);
        std::vector<unsigned char> bytes = c.bytes;
        if (c.call == 2) bytes.assign(rampTable(), rampTable() + GR_FOG_TABLE_SIZE);
        std::copy(bytes.begin(), bytes.end(), expected.begin() + c.offset);
        if (c.call == 0) grFogColorValue(c.value);
        if (c.call == 1) grFogMode((GrFogMode_t)c.value);
        if (c.call == 2) grFogTable(rampTable());
        if (c.call == 3) grFogTable(NULL);
        EXPECT_EQ(changedBytes(expected, snapshot()), "") << c.name;
    }
    display.colorFormat = 0;
}

TEST(FogSetters, NullTableKeepsTheRecordsTable)
{
    grFogTable(rampTable());
    grFogTable(NULL);
    EXPECT_EQ(memcmp(glideState.fogTable, rampTable(), GR_FOG_TABLE_SIZE), 0);
}

// Each generator fetches every W through the export, so each fetch is logged.
TEST(FogGenerators, LogOneLinePerFetchedW)
{
    prepareLogFolder();
    HMODULE dll = loadGlide(true);
    auto linear = glideFunction<GenerateLinearFn>(dll, "_guFogGenerateLinear@12");
    auto exp1 = glideFunction<GenerateExpFn>(dll, "_guFogGenerateExp@8");
    auto exp2 = glideFunction<GenerateExpFn>(dll, "_guFogGenerateExp2@8");
    ASSERT_TRUE(linear && exp1 && exp2);
    const struct { GenerateExpFn exp; const char *name; int fetches; } cases[] = {
        {NULL, "guFogGenerateLinear()", 64}, {exp1, "guFogGenerateExp()", 64}, {exp2, "guFogGenerateExp2()", 128},
    };
    for (const auto &c : cases) {
        removeLog();
        GrFog_t table[GR_FOG_TABLE_SIZE];
        if (c.exp) c.exp(table, 0.01f);
        else linear(table, 1.0f, 1000.0f);
        std::vector<std::string> expected(1, c.name);
        expected.resize(1 + c.fetches, "guFogTableIndexToW()");
        EXPECT_EQ(readLogLines(), expected) << c.name;
    }
    FreeLibrary(dll);
}

// The replay puts mode, colour and table back through the setters; the colour
// bytes are worked out again from the colour value.
TEST(FogReplay, SetStateReplaysModeColourAndTable)
{
    prepareLogFolder();
    HMODULE dll = loadGlide(true);
    auto setState = glideFunction<PtrFn>(dll, "_grGlideSetState@4");
    auto getState = glideFunction<PtrFn>(dll, "_grGlideGetState@4");
    ASSERT_TRUE(setState && getState);
    GlideState in;
    memset(&in, 0, sizeof(in));
    in.fogMode = 0x202;
    in.fogColorValue = 0x11223344;
    memset(in.fogColorRgb, 0xEE, sizeof(in.fogColorRgb));
    memcpy(in.fogTable, rampTable(), GR_FOG_TABLE_SIZE);
    removeLog();
    setState(&in);
    GlideState out;
    getState(&out);
    EXPECT_EQ(out.fogMode, 0x202u);
    EXPECT_EQ(out.fogColorValue, 0x11223344u);
    // The DLL's colour format is still 0 (ARGB) before any open.
    EXPECT_EQ(out.fogColorRgb[0], 0x22);
    EXPECT_EQ(out.fogColorRgb[1], 0x33);
    EXPECT_EQ(out.fogColorRgb[2], 0x44);
    EXPECT_EQ(memcmp(out.fogTable, rampTable(), GR_FOG_TABLE_SIZE), 0);
    std::vector<std::string> lines = readLogLines(), fog;
    for (const std::string &line : lines)
        if (line.compare(0, 5, "grFog") == 0) fog.push_back(line);
    std::vector<std::string> expected = {"grFogMode()", "grFogColorValue()", "grFogTable()"};
    EXPECT_EQ(fog, expected);
    FreeLibrary(dll);
}

// x87 arithmetic must not change a single bit of what the native build gives.
TEST(FogLookup, SameBitsAsTheNativeBuild)
{
    memset(fogIndexTable, 0x7F, sizeof(fogIndexTable));
    memset(fogFractionTable, 0x7F, sizeof(fogFractionTable));
    buildFogLookup();
    for (const auto &c : FOG_LOOKUP_ENTRY_CASES) {
        EXPECT_EQ(fogIndexTable[c.k], c.index) << "index at k = " << c.k;
        EXPECT_EQ(fogFractionTable[c.k], c.fraction) << "fraction at k = " << c.k;
    }
    EXPECT_EQ(fogLookupChecksum(), FOG_LOOKUP_CHECKSUM);
}

TEST(FogGenerators, SameEntriesAsTheNativeBuild)
{
    EXPECT_EQ(fogGeneratorsChecksum(), FOG_GENERATORS_CHECKSUM);
}
