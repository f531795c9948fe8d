#include <stdint.h>
#include "frame_pacing.h"

static const FxI32 PERIOD_FACTOR = 17;
// The float nearest 1/61 (bits 0x3C864B8A), widened as it is.
static const float PER_REFRESH = 0.016393441706895828f;
static const FxU32 PHASE_MODULUS_MS = 40;

FxI32 framePacingPeriod(FxI32 swapInterval, FxU32 refreshRate)
{
    // The product wraps in 32 bits as a signed number; computed unsigned so
    // that the wrap is defined.
    FxI32 product = (FxI32)((FxU32)swapInterval * (FxU32)PERIOD_FACTOR);
    double period = (double)product / ((double)refreshRate * (double)PER_REFRESH);
    // Only a rate of 0, which no open sets, gives no finite period.
    if (!(period > -9.0e18 && period < 9.0e18)) return 0;
    // The quotient can exceed 32 bits; it is truncated towards zero and kept
    // modulo 2^32, as the sum that uses it is.
    return (FxI32)(FxU32)(int64_t)period;
}

bool framePacingWaits(FxI32 swapInterval, FxU32 refreshRate)
{
    FxI32 product = (FxI32)((FxU32)swapInterval * (FxU32)PERIOD_FACTOR);
    double period = (double)product / ((double)refreshRate * (double)PER_REFRESH);
    // Truncated towards zero, a quotient below 1 is no period at all; one of
    // 2^31 or more is negative modulo 2^32, and the target lies behind.
    return period >= 1.0 && period < 2147483648.0;
}

FxU32 framePacingTarget(FxU32 now, FxU32 lastSwapTime, FxI32 period)
{
    return now + (FxU32)period - ((now - lastSwapTime) % PHASE_MODULUS_MS);
}
