// For every w in steps of 0.1, the fog-table entry below it and the fraction
// towards the next, so drawing finds a vertex's fog without a search.
#ifndef GLIDE2X_FOG_LOOKUP_H
#define GLIDE2X_FOG_LOOKUP_H

#include "glide.h"

enum { FOG_LOOKUP_ENTRIES = 655361 };
enum { FOG_LOOKUP_FIRST = 10, FOG_LOOKUP_LAST = 655350 };

extern FxI32 fogIndexTable[FOG_LOOKUP_ENTRIES];
extern float fogFractionTable[FOG_LOOKUP_ENTRIES];

// Rebuilt at every open.
void buildFogLookup();

#endif
