// Fog colour, mode and table: kept in the state record, and the switch and
// colour put on the device at once. Drawing supplies the per-vertex factor.
#include <string.h>
#include "call_log.h"
#include "color_format.h"
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"

extern "C" void FX_CALL grFogColorValue(GrColor_t fogcolor)
{
    logApiCall("grFogColorValue()");
    UnpackedColor c = unpackGrColor(fogcolor, display.colorFormat);
    if (display.d3dDevice)
        sendDeviceRenderState(D3DRS_FOGCOLOR, packArgb(0xFF, c.r, c.g, c.b));
    glideState.fogColorRgb[0] = c.r;
    glideState.fogColorRgb[1] = c.g;
    glideState.fogColorRgb[2] = c.b;
    glideState.fogColorValue = fogcolor;
}

extern "C" void FX_CALL grFogMode(GrFogMode_t mode)
{
    logApiCall("grFogMode()");
    // The flag bits 0x100 and 0x200 are drawing's business, not the switch's.
    if (display.d3dDevice)
        sendDeviceRenderState(D3DRS_FOGENABLE, (mode & (GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_WITH_TABLE)) ? TRUE : FALSE);
    glideState.fogMode = (FxU32)mode;
}

extern "C" void FX_CALL grFogTable(const GrFog_t table[GR_FOG_TABLE_SIZE])
{
    logApiCall("grFogTable()");
    if (!table) return;
    // memmove: the snapshot replay passes the record's own table.
    memmove(glideState.fogTable, table, sizeof(glideState.fogTable));
}
