// The two registry settings: output resolution and base gamma.
#ifndef GLIDE2X_SETTINGS_H
#define GLIDE2X_SETTINGS_H

#include <stddef.h>
#include "glide.h"

#define SETTINGS_KEY "Software\\Skelvar Software\\Orvelt"
enum { SETTING_VALUE_CAPACITY = 256 };

enum { OUTPUT_RESOLUTION_ROWS = 10, GAMMA_VALUE_ROWS = 5 };
enum { DEFAULT_RESOLUTION_ROW = 0, DEFAULT_GAMMA_ROW = 2 };

struct OutputResolution { FxU32 width, height; };
// Row 0 stands for the Glide size itself and holds zeros.
extern const OutputResolution OUTPUT_RESOLUTIONS[OUTPUT_RESOLUTION_ROWS];
extern const float GAMMA_VALUES[GAMMA_VALUE_ROWS];

// The row a setting value selects. `data` holds `length` bytes as the registry
// returned them, not necessarily terminated; a value that is not a number, or
// whose number (as unsigned 32-bit) is not below `rows`, gives `fallback`.
unsigned settingRowFromValue(const char *data, size_t length, unsigned rows, unsigned fallback);

struct DisplaySizes {
    FxU32 glideWidth, glideHeight;
    FxU32 outputWidth, outputHeight;
    float scaleX, scaleY;
    float gamma;
};

// Sizes, scales and gamma for a Glide size and the two selected rows.
DisplaySizes displaySizesFromSettings(FxU32 glideWidth, FxU32 glideHeight,
                                      unsigned resolutionRow, unsigned gammaRow);

#endif
