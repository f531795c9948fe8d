// Vertices and state as a program (or a restored snapshot) may hand them over:
// any float, NaN and infinity included, any enum value. The conversion must
// stay defined and keep its outputs in the ranges the device expects.
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include "screen_vertex.h"
#include "fog_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool lookupBuilt = false;
    if (!lookupBuilt) {
        buildFogLookup();
        lookupBuilt = true;
    }
    // The input fills vertices, state, scales and a selector byte in turn;
    // a short input leaves the rest zero.
    struct Input {
        GrVertex vertices[3];
        GlideState state;
        float scales[2];
        uint8_t selector;
    } in;
    memset(&in, 0, sizeof(in));
    memcpy(&in, data, size < sizeof(in) ? size : sizeof(in));
    GrVertex *vertices = in.vertices;
    const GlideState &state = in.state;
    const float *scales = in.scales;
    int count = 1 + in.selector % 3;
    FxI32 aspect = (FxI32)(int8_t)in.selector / 3;

    const GrVertex *list[3] = {&vertices[0], &vertices[1], &vertices[2]};
    ScreenMapping mapping = {scales[0], scales[1], 480};
    FogLookupTables fog = {fogIndexTable, fogFractionTable};
    ScreenVertex out[3];
    convertVertexPositions(list, count, state, mapping, out);
    convertVertexShading(list, count, state, aspect, fog, out);
    for (int n = 0; n < count; n++) {
        if (!(out[n].z >= 0.0f && out[n].z <= 1.0f)) abort();
        if (!isfinite(out[n].rhw)) abort();
        if (out[n].specular & 0x00FFFFFF) abort();
    }
    outputCopies(scales[0]);
    return 0;
}
