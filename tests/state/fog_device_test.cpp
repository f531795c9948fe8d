// Fog on Wine's real device: the switch and the colour read back with
// GetRenderState after each setter and after a restored snapshot. Each state
// is first set to the opposite value so that a missing call shows.
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "fog_lookup.h"
#include "../native/fog_cases.h"

namespace {

} // namespace

// The colour format is fixed when Glide opens, so each case needs its own open and close. The
// setter picks red, green and blue out of the value by that format, drops the value's own alpha
// and sends FF instead. With RGBA, 0x11223344 gives red 11, green 22 and blue 33, the 44 is
// dropped as alpha, and the device receives 0xFF112233.
TEST(FogDevice, ColourInEachByteOrderGoesOutOpaque)
{
    static const struct { GrColorFormat_t format; GrColor_t colour; DWORD expected; const char *name; } cases[] = {
        {GR_COLORFORMAT_ARGB, 0x11223344, 0xFF223344, "ARGB"},
        {GR_COLORFORMAT_ABGR, 0x11223344, 0xFF443322, "ABGR"},
        {GR_COLORFORMAT_RGBA, 0x11223344, 0xFF112233, "RGBA"},
        {GR_COLORFORMAT_BGRA, 0x11223344, 0xFF332211, "BGRA"},
        {GR_COLORFORMAT_ARGB, 0x00000000, 0xFF000000, "ARGB black, alpha 0"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_UPPER_LEFT, c.format)) << c.name;
        display.d3dDevice->SetRenderState(D3DRS_FOGCOLOR, 0x12345678);
        grFogColorValue(c.colour);
        EXPECT_EQ(deviceRenderState(D3DRS_FOGCOLOR), c.expected) << std::hex << c.name;
        // The record keeps the value exactly as passed, in the application's byte order and with
        // its alpha; only the device gets the converted colour.
        EXPECT_EQ(glideState.fogColorValue, c.colour) << c.name;
        grSstWinClose();
    }
}

TEST(FogDevice, ModeSwitchesFogOnlyForItsTwoLowBits)
{
    // Fog is on when mode & 3 is not zero. 0x201 & 3 is 1, so it switches fog on; 0xFFFFFFFC has
    // every bit but those two and leaves it off.
    static const struct { GrFogMode_t mode; DWORD enabled; } cases[] = {
        {0, FALSE}, {1, TRUE}, {2, TRUE}, {3, TRUE}, {0x100, FALSE}, {0x200, FALSE},
        {0x300, FALSE}, {0x201, TRUE}, {0x102, TRUE}, {(GrFogMode_t)0xFFFFFFFC, FALSE},
    };
    ASSERT_TRUE(openGlide());
    for (const auto &c : cases) {
        display.d3dDevice->SetRenderState(D3DRS_FOGENABLE, !c.enabled);
        grFogMode(c.mode);
        EXPECT_EQ(deviceRenderState(D3DRS_FOGENABLE), c.enabled) << "mode 0x" << std::hex << c.mode;
        // The high bits do not affect the switch but must still reach the record.
        EXPECT_EQ(glideState.fogMode, (FxU32)c.mode) << "mode 0x" << std::hex << c.mode;
    }
    grSstWinClose();
}

TEST(FogDevice, OpenLeavesFogOffWithBlackColour)
{
    ASSERT_TRUE(openGlide());
    EXPECT_EQ(deviceRenderState(D3DRS_FOGENABLE), (DWORD)FALSE);
    EXPECT_EQ(deviceRenderState(D3DRS_FOGCOLOR), 0xFF000000u);
    grSstWinClose();
}

TEST(FogDevice, RestoredSnapshotPutsSwitchAndColourBack)
{
    ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, GR_ORIGIN_UPPER_LEFT, GR_COLORFORMAT_RGBA));
    GrFog_t table[GR_FOG_TABLE_SIZE];
    // Entries run down from 255 and none is zero, so the all-zero table set later cannot pass for
    // this one.
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) table[i] = (GrFog_t)(255 - i);
    grFogMode(GR_FOG_WITH_TABLE | GR_FOG_ADD2);
    grFogColorValue(0x11223344);
    grFogTable(table);
    static GrState saved;
    grGlideGetState(&saved);

    // All three fog settings are overwritten after the snapshot, so the values checked at the end
    // can only come from the restore.
    grFogMode(GR_FOG_DISABLE);
    grFogColorValue(0x55667788);
    GrFog_t zeros[GR_FOG_TABLE_SIZE] = {0};
    grFogTable(zeros);
    ASSERT_EQ(deviceRenderState(D3DRS_FOGENABLE), (DWORD)FALSE);

    grGlideSetState(&saved);
    EXPECT_EQ(deviceRenderState(D3DRS_FOGENABLE), (DWORD)TRUE);
    EXPECT_EQ(deviceRenderState(D3DRS_FOGCOLOR), 0xFF112233u);
    EXPECT_EQ(glideState.fogMode, (FxU32)(GR_FOG_WITH_TABLE | GR_FOG_ADD2));
    EXPECT_EQ(glideState.fogColorRgb[0], 0x11);
    EXPECT_EQ(glideState.fogColorRgb[1], 0x22);
    EXPECT_EQ(glideState.fogColorRgb[2], 0x33);
    EXPECT_EQ(memcmp(glideState.fogTable, table, sizeof(table)), 0);
    grSstWinClose();
}

// After a close the setters store again and leave the released device alone.
TEST(FogDevice, AfterCloseSettersOnlyStore)
{
    ASSERT_TRUE(openGlide());
    grSstWinClose();
    // The setters below must find no device, so the test stops here if the close left the pointer
    // set.
    ASSERT_EQ(display.d3dDevice, (IDirect3DDevice9 *)NULL);
    grFogMode(GR_FOG_WITH_ITERATED_ALPHA);
    grFogColorValue(0x00ABCDEF);
    EXPECT_EQ(glideState.fogMode, 1u);
    EXPECT_EQ(glideState.fogColorValue, 0x00ABCDEFu);
    // Red is read from byte 2, as in ARGB order; each of the other three orders would give a
    // different byte of 0x00ABCDEF.
    EXPECT_EQ(glideState.fogColorRgb[0], 0xAB);
}

// The open builds the lookup afresh, whatever the tables held before.
TEST(FogDevice, OpenBuildsTheLookup)
{
    // The filler differs from both 0 and 63, so an entry the build skips fails the checks below.
    memset(fogIndexTable, 0x7F, sizeof(fogIndexTable));
    memset(fogFractionTable, 0x7F, sizeof(fogFractionTable));
    ASSERT_TRUE(openGlide());
    for (FxI32 k = 0; k < FOG_LOOKUP_FIRST; k++) EXPECT_EQ(fogIndexTable[k], 0) << "k = " << k;
    EXPECT_EQ(fogIndexTable[10], 0);
    // k is ten times w, so 655350 stands for w = 65535. Both values land on the last entry, 63,
    // and the fraction must be 0 because there is no entry 64 to blend towards.
    static const FxI32 lastEntry[] = {524288, 655350};
    for (FxI32 k : lastEntry) {
        EXPECT_EQ(fogIndexTable[k], 63) << "k = " << k;
        EXPECT_EQ(fogFractionTable[k], 0.0f) << "k = " << k;
    }
    EXPECT_EQ(fogLookupChecksum(), FOG_LOOKUP_CHECKSUM);
    grSstWinClose();
}
