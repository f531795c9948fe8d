// The drawing hint grHints keeps.
#include "hints_logic.h"

FxBool stwHintFor(GrHint_t type, FxU32 hints)
{
    // The bits that say a texture unit's w differs from the vertex's own.
    const FxU32 STW_BITS = 0x02 | 0x08 | 0x20;
    return type == GR_HINT_STWHINT && (hints & STW_BITS) ? FXTRUE : FXFALSE;
}
