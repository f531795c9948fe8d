// Fog generators take any density, near and far a program passes, NaN and
// infinity included: every conversion to a table entry stays defined.
#include <stdint.h>
#include <string.h>
#include "glide.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    float values[3] = {0, 0, 0};
    memcpy(values, data, size < sizeof(values) ? size : sizeof(values));
    GrFog_t table[GR_FOG_TABLE_SIZE];
    guFogGenerateExp(table, values[0]);
    guFogGenerateExp2(table, values[0]);
    guFogGenerateLinear(table, values[1], values[2]);
    FxI32 index = 0;
    memcpy(&index, data, size < sizeof(index) ? size : sizeof(index));
    guFogTableIndexToW(index);
    return 0;
}
