// The fog lookup: for every w in steps of 0.1 the fog-table entry below it and
// the fraction towards the next. No platform call: this builds natively too.

#include <string.h>
#include "fog_lookup.h"

FxI32 fogIndexTable[FOG_LOOKUP_ENTRIES];
float fogFractionTable[FOG_LOOKUP_ENTRIES];

// Far beyond the last entry's w; the last interval ends here.
static const float FOG_FARTHEST_W = 65535.0f;

void buildFogLookup()
{
    memset(fogIndexTable, 0, sizeof(fogIndexTable));
    memset(fogFractionTable, 0, sizeof(fogFractionTable));

    float w[GR_FOG_TABLE_SIZE + 1];
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) w[i] = guFogTableIndexToW(i);
    w[GR_FOG_TABLE_SIZE] = FOG_FARTHEST_W;

    const float step = 0.1f;
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) {
        FxI32 lo = (FxI32)((double)w[i] * 10.0), hi = (FxI32)((double)w[i + 1] * 10.0);
        double span = (double)w[i + 1] - w[i];
        for (FxI32 k = lo; k < hi; k++) {
            // k times the float 0.1 is exact in double, so the first index
            // of an interval whose 10 w is whole sits just above 0.
            double fraction = ((double)k * step - w[i]) / span;
            fogIndexTable[k] = i;
            fogFractionTable[k] = fraction > 0.0 ? (float)fraction : 0.0f;
        }
    }
    fogIndexTable[FOG_LOOKUP_LAST] = GR_FOG_TABLE_SIZE - 1;
    fogFractionTable[FOG_LOOKUP_LAST] = 0.0f;
}
