// The fog lookup as drawing reads it: single entries at interval boundaries,
// whole intervals, and the properties that keep drawing's reads in bounds.
#include <gtest/gtest.h>
#include "fog_cases.h"

namespace {

// Bytes of 0x7F give indices and fractions far above the valid 63 and 1, so an entry that
// buildFogLookup does not write cannot pass for a correct one, as a zero left from start-up could.
void scribbleOverLookup()
{
    memset(fogIndexTable, 0x7F, sizeof(fogIndexTable));
    memset(fogFractionTable, 0x7F, sizeof(fogFractionTable));
}

} // namespace

TEST(FogLookup, EntriesAtIntervalBoundaries)
{
    scribbleOverLookup();
    buildFogLookup();
    for (const auto &c : FOG_LOOKUP_ENTRY_CASES) {
        EXPECT_EQ(fogIndexTable[c.k], c.index) << "index at k = " << c.k;
        EXPECT_EQ(fogFractionTable[c.k], c.fraction) << "fraction at k = " << c.k;
    }
    for (const auto &c : FOG_LOOKUP_INTERVAL_CASES)
        for (FxI32 k = c.first; k <= c.last; k++)
            ASSERT_EQ(fogIndexTable[k], c.index) << "k = " << k;
}

TEST(FogLookup, EveryUsedEntryIsATableIndexAndAFractionBelowOne)
{
    scribbleOverLookup();
    buildFogLookup();
    FxI32 previous = 0;
    for (FxI32 k = FOG_LOOKUP_FIRST; k <= FOG_LOOKUP_LAST; k++) {
        FxI32 i = fogIndexTable[k];
        float f = fogFractionTable[k];
        // The index may only stay or rise by one, so no fog entry is skipped. Together with the
        // final value of 63 this shows that every entry from 0 to 63 is reached.
        ASSERT_TRUE(i == previous || i == previous + 1) << "k = " << k << ": entry " << i << " after " << previous;
        ASSERT_TRUE(f >= 0.0f && f < 1.0f) << "k = " << k << ": fraction " << f;
        previous = i;
    }
    EXPECT_EQ(previous, 63);
    for (FxI32 k = 0; k < FOG_LOOKUP_FIRST; k++) {
        EXPECT_EQ(fogIndexTable[k], 0) << "k = " << k;
        EXPECT_EQ(fogFractionTable[k], 0.0f) << "k = " << k;
    }
}

TEST(FogLookup, RebuiltToTheSameBits)
{
    scribbleOverLookup();
    buildFogLookup();
    // The checksum covers both whole tables, so filler surviving outside the used range would
    // change it too.
    EXPECT_EQ(fogLookupChecksum(), FOG_LOOKUP_CHECKSUM);
}
