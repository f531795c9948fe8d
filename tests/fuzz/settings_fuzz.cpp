// Registry values are whatever a user or another program stored: any bytes,
// any length, no terminator. The row chosen is always a row or the fallback.
#include <stdint.h>
#include <stdlib.h>
#include "settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    unsigned row = settingRowFromValue((const char *)data, size, OUTPUT_RESOLUTION_ROWS, DEFAULT_RESOLUTION_ROW);
    if (row >= OUTPUT_RESOLUTION_ROWS) abort();
    unsigned gamma = settingRowFromValue((const char *)data, size, GAMMA_VALUE_ROWS, DEFAULT_GAMMA_ROW);
    if (gamma >= GAMMA_VALUE_ROWS) abort();
    DisplaySizes sizes = displaySizesFromSettings(640, 480, row, gamma);
    if (sizes.outputWidth == 0 || sizes.outputHeight == 0) abort();
    return 0;
}
