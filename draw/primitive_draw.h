// Per-draw steps that triangles, points and lines share: the inputs of the
// conversion taken from the records, the fog state and the vertex format.
#ifndef GLIDE2X_PRIMITIVE_DRAW_H
#define GLIDE2X_PRIMITIVE_DRAW_H

#include "screen_vertex.h"

ScreenMapping currentScreenMapping();
FogLookupTables currentFogLookup();

// Aspect of the selected texture's record, NO_TEXTURE_ASPECT without one.
FxI32 selectedTextureAspect();

// Fog colour for the two-pass fog modes and the texture binding of the fog
// modes; may clear the vertices' diffuse colour.
void applyDrawFogState(ScreenVertex vertices[], int count);

void setScreenVertexFormat(bool textured);

// A triangle in two halves, so that a polygon can draw its fan at once: the
// log line, the state steps and the three vertices in drawing order, false
// when nothing is to be drawn; then the draw of prepared triangles, in order.
bool prepareTriangle(const GrVertex *a, const GrVertex *b, const GrVertex *c, ScreenVertex screen[3]);
void drawPreparedTriangles(const ScreenVertex vertices[], int triangles);

#endif
