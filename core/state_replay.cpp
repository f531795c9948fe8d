// The replay of a restored snapshot: every setter is called through its
// exported entry point with the record's values as they stand at that moment,
// so a setter that recomputes a field leaves its result for the steps after it.
#include "glide_state.h"
#include "state_replay.h"

void replayGlideState()
{
    GlideState &s = glideState;
    // The origin first: the clip window is placed by it.
    grSstOrigin(s.originLocation);

    // Fog: mode, colour, table; these belong after the dither mode and before
    // the chroma key.
    grFogMode((GrFogMode_t)s.fogMode);
    grFogColorValue(s.fogColorValue);
    grFogTable(s.fogTable);
}
