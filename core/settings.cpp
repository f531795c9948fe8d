// Reads the two registry settings at every open.
#include "display.h"
#include "settings.h"

static unsigned queryRow(HKEY key, const char *name, unsigned rows, unsigned fallback)
{
    // One byte more than the capacity offered, so the value can always be
    // terminated: the registry does not terminate what it returns.
    char buffer[SETTING_VALUE_CAPACITY + 1];
    DWORD size = SETTING_VALUE_CAPACITY;
    if (RegQueryValueExA(key, name, NULL, NULL, (BYTE *)buffer, &size) != ERROR_SUCCESS)
        return fallback;
    if (size > SETTING_VALUE_CAPACITY) size = SETTING_VALUE_CAPACITY;
    buffer[size] = '\0';
    return settingRowFromValue(buffer, size, rows, fallback);
}

void readRegistrySettings()
{
    unsigned resolutionRow = DEFAULT_RESOLUTION_ROW;
    unsigned gammaRow = DEFAULT_GAMMA_ROW;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        resolutionRow = queryRow(key, "Resolution", OUTPUT_RESOLUTION_ROWS, DEFAULT_RESOLUTION_ROW);
        gammaRow = queryRow(key, "Gamma", GAMMA_VALUE_ROWS, DEFAULT_GAMMA_ROW);
        RegCloseKey(key);
    }
    DisplaySizes sizes = displaySizesFromSettings(display.outputWidth, display.outputHeight,
                                                  resolutionRow, gammaRow);
    display.glideWidth = sizes.glideWidth;
    display.glideHeight = sizes.glideHeight;
    display.outputWidth = sizes.outputWidth;
    display.outputHeight = sizes.outputHeight;
    display.scaleX = sizes.scaleX;
    display.scaleY = sizes.scaleY;
    display.gammaSetting = sizes.gamma;
}
