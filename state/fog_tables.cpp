// The w of each fog-table entry and the three utility generators that fill an
// application's fog table. No platform call: this builds natively too.
//
// Where 1 - e^-x comes close to 1 the entry is 254 or 255 by the last bit of a
// double: the build's SSE arithmetic gives the same entries as the native one.

#include <math.h>
#include "call_log.h"

// Any value (also NaN or infinite) as a table entry: the unit range maps onto
// 0..255, NaN counts as 0, so the conversion to an integer is always defined.
static GrFog_t fogEntryFromUnit(double f)
{
    if (!(f > 0.0)) return 0;
    if (f > 1.0) f = 1.0;
    return (GrFog_t)(f * 255.0);
}

extern "C" float FX_CALL guFogTableIndexToW(FxI32 i)
{
    logApiCall("guFogTableIndexToW()");
    // Scaling by a power of two keeps the quotient exact and turns an index
    // far out of range into infinity or zero instead of an overflow.
    return ldexpf(1.0f / (float)(8 - (i & 3)), 3 + (i >> 2));
}

extern "C" void FX_CALL guFogGenerateLinear(GrFog_t fogtable[GR_FOG_TABLE_SIZE], float nearW, float farW)
{
    logApiCall("guFogGenerateLinear()");
    if (!fogtable) return;
    float d = farW - nearW;
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) {
        float w = guFogTableIndexToW(i);
        if (w > 65535.0f) w = 65535.0f;
        // near == far: full fog beyond it, none up to it, without a division by 0.
        double f = d != 0.0f ? ((double)w - nearW) / d : (w > nearW ? 1.0 : 0.0);
        fogtable[i] = fogEntryFromUnit(f);
    }
}

extern "C" void FX_CALL guFogGenerateExp(GrFog_t fogtable[GR_FOG_TABLE_SIZE], float density)
{
    logApiCall("guFogGenerateExp()");
    if (!fogtable) return;
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) {
        double x = (double)density * guFogTableIndexToW(i);
        // A negative density would give less than no fog: it stays at 0.
        fogtable[i] = fogEntryFromUnit(1.0 - exp(-x));
    }
    fogtable[GR_FOG_TABLE_SIZE - 1] = 255;
}

extern "C" void FX_CALL guFogGenerateExp2(GrFog_t fogtable[GR_FOG_TABLE_SIZE], float density)
{
    logApiCall("guFogGenerateExp2()");
    if (!fogtable) return;
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) {
        double x = ((double)density * guFogTableIndexToW(i)) * ((double)density * guFogTableIndexToW(i));
        fogtable[i] = fogEntryFromUnit(1.0 - exp(-x));
    }
    fogtable[GR_FOG_TABLE_SIZE - 1] = 255;
}
