// Per-draw device state shared by every primitive.
#include "primitive_draw.h"
#include "display.h"
#include "device_state_record.h"
#include "fog_lookup.h"
#include "glide_state.h"
#include "texture_state.h"
#include "color_format.h"

ScreenMapping currentScreenMapping()
{
    ScreenMapping mapping = {display.scaleX, display.scaleY, display.glideHeight};
    return mapping;
}

FogLookupTables currentFogLookup()
{
    FogLookupTables tables = {fogIndexTable, fogFractionTable};
    return tables;
}

FxI32 selectedTextureAspect()
{
    // A download may have removed the selected texture's record, and a
    // restored snapshot may name any address.
    TextureRecord *record = textureRecordAt(glideState.currentTextureAddress);
    return record ? record->textureAspect : NO_TEXTURE_ASPECT;
}

void applyDrawFogState(ScreenVertex vertices[], int count)
{
    FxU32 mode = glideState.fogMode;
    if (!(mode & (GR_FOG_WITH_ITERATED_ALPHA | GR_FOG_WITH_TABLE))) return;
    IDirect3DDevice9 *device = display.d3dDevice;
    // The second pass of a two-pass fog adds only the fog: black fog leaves
    // the first pass's colour.
    if (mode & GR_FOG_ADD2) {
        setDeviceRenderState(D3DRS_FOGCOLOR, packArgb(0xFF, 0, 0, 0));
        return;
    }
    const FxU8 *rgb = glideState.fogColorRgb;
    setDeviceRenderState(D3DRS_FOGCOLOR, packArgb(0xFF, rgb[0], rgb[1], rgb[2]));
    if (mode & GR_FOG_MULT2) {
        // The first pass draws the fog alone, untextured on black.
        device->SetTexture(0, NULL);
        device->SetTexture(1, NULL);
        for (int n = 0; n < count; n++) vertices[n].diffuse = 0;
        return;
    }
    TextureRecord *record = textureRecordAt(glideState.currentTextureAddress);
    if (glideState.textureActive == 1 && record) {
        // Binds again what a two-pass fog's first pass took away.
        device->SetTexture(0, record->convertedTexture);
        device->SetTexture(1, record->convertedTexture);
    }
}

void setScreenVertexFormat(bool textured)
{
    setDeviceFvf(textured ? SCREEN_VERTEX_FVF_TEXTURED : SCREEN_VERTEX_FVF);
}
