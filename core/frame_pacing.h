// The swap's frame pacing as arithmetic on multimedia-timer milliseconds.
#ifndef GLIDE2X_FRAME_PACING_H
#define GLIDE2X_FRAME_PACING_H

#include "glide.h"

// Frames of a 61 Hz display are taken as 17 ms; a faster refresh shortens
// the period in proportion. Zero or negative for a swap interval of 0 or less.
FxI32 framePacingPeriod(FxI32 swapInterval, FxU32 refreshRate);

// Whether the swap waits at all: only for a period from 1 up to 2^31 - 1 as
// computed, before it is kept modulo 2^32. A product near -2^31 gives a
// period below -2^31 that would otherwise wrap into a wait of weeks.
bool framePacingWaits(FxI32 swapInterval, FxU32 refreshRate);

// The time the swap waits for. Within 40 ms of the last swap that is the last
// swap plus the period; after a longer gap the phase in the 40 ms cycle is
// taken off instead.
FxU32 framePacingTarget(FxU32 now, FxU32 lastSwapTime, FxI32 period);

// Whether the wait goes on at `time`. The times compare as signed numbers.
inline bool framePacingBefore(FxU32 time, FxU32 target)
{
    return (FxI32)time < (FxI32)target;
}

#endif
