// The drawing hint grHints keeps. Portable: no platform call.
#ifndef GLIDE2X_HINTS_LOGIC_H
#define GLIDE2X_HINTS_LOGIC_H

#include "glide.h"

// Whether reciprocal w comes from the texture coordinates: only the STW hint
// type carries it, in any of the bits 0x02, 0x08 and 0x20; any other type
// clears it.
FxBool stwHintFor(GrHint_t type, FxU32 hints);

#endif
