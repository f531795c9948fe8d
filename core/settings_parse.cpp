// Parsing of the registry settings, kept free of platform calls.
#include "settings.h"

// Turns the raw text of a setting into a table row, and the chosen rows into sizes, scales and
// gamma. readRegistrySettings calls settingRowFromValue for each value it could read, then passes
// both rows to displaySizesFromSettings and stores the result in the display context. Nothing here
// keeps state, and unusable input ends in a default row. A stored setting is an index into these
// tables, so reordering them changes what saved settings mean.
const OutputResolution OUTPUT_RESOLUTIONS[OUTPUT_RESOLUTION_ROWS] = {
    {0, 0},       {1024, 768},  {1280, 800},  {1280, 960},  {1280, 1024},
    {1440, 900},  {1600, 1200}, {1680, 1050}, {1920, 1200}, {1920, 1440},
};

const float GAMMA_VALUES[GAMMA_VALUE_ROWS] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f};

// A fixed set, so the result does not depend on the locale as isspace can.
static bool isScanfSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Text after the digits is ignored: " 3abc" gives row 3, while "abc" and "+-3" give the fallback.
unsigned settingRowFromValue(const char *data, size_t length, unsigned rows, unsigned fallback)
{
    size_t i = 0;
    while (i < length && data[i] != '\0' && isScanfSpace(data[i])) i++;
    bool negative = false;
    if (i < length && (data[i] == '+' || data[i] == '-')) {
        negative = data[i] == '-';
        i++;
    }
    if (i >= length || data[i] < '0' || data[i] > '9') return fallback;

    // Read as "%d" would, but a number too large for it is simply out of
    // range instead of undefined.
    unsigned long long magnitude = 0;
    bool tooLarge = false;
    for (; i < length && data[i] >= '0' && data[i] <= '9'; i++) {
        magnitude = magnitude * 10 + (unsigned)(data[i] - '0');
        if (magnitude > 0x80000000ull) tooLarge = true;
        // Holding the value at 2^31 keeps the next multiplication by ten within 64 bits however
        // many digits follow; the flag remembers the excess.
        if (tooLarge) magnitude = 0x80000000ull;
    }
    if (tooLarge || (!negative && magnitude > 0x7FFFFFFFull)) return fallback;

    // Compared as unsigned 32-bit, so every negative number is out of range
    // (only "-0" survives as 0).
    unsigned value = negative ? (unsigned)(0u - (unsigned)magnitude) : (unsigned)magnitude;
    // "-1" has become 4294967295 here and so gives the fallback.
    return value < rows ? value : fallback;
}

DisplaySizes displaySizesFromSettings(FxU32 glideWidth, FxU32 glideHeight,
                                      unsigned resolutionRow, unsigned gammaRow)
{
    if (resolutionRow >= OUTPUT_RESOLUTION_ROWS) resolutionRow = DEFAULT_RESOLUTION_ROW;
    if (gammaRow >= GAMMA_VALUE_ROWS) gammaRow = DEFAULT_GAMMA_ROW;

    DisplaySizes sizes;
    sizes.glideWidth = glideWidth;
    sizes.glideHeight = glideHeight;
    // Row 0 holds zeros in the table, so the Glide size is used instead and both scales come out
    // as 1.
    if (resolutionRow == 0) {
        sizes.outputWidth = glideWidth;
        sizes.outputHeight = glideHeight;
    } else {
        sizes.outputWidth = OUTPUT_RESOLUTIONS[resolutionRow].width;
        sizes.outputHeight = OUTPUT_RESOLUTIONS[resolutionRow].height;
    }
    // Each axis has its own scale: 640 x 480 on 1280 x 1024 gives 2.0 across and about 2.13 down.
    // A zero size gives 1 rather than a division by zero.
    sizes.scaleX = glideWidth ? (float)((double)sizes.outputWidth / (double)glideWidth) : 1.0f;
    sizes.scaleY = glideHeight ? (float)((double)sizes.outputHeight / (double)glideHeight) : 1.0f;
    sizes.gamma = GAMMA_VALUES[gammaRow];
    return sizes;
}
