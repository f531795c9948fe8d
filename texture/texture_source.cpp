// The palette, the two NCC tables and their selector, and the selection of
// the texture drawing samples. Every table load and every bind marks the
// tables dirty, so the next textured triangle checks the bound texture.
#include <string.h>
#include "call_log.h"
#include "display.h"
#include "glide_state.h"
#include "texture_state.h"

namespace {

// Stages 0 and 1 both sample it: stage 1 carries the chroma-key emulation.
void bindRecord(const TextureRecord *record, FxU32 address)
{
    if (IDirect3DDevice9 *device = display.d3dDevice) {
        device->SetTexture(0, record->convertedTexture);
        device->SetTexture(1, record->convertedTexture);
    }
    glideState.textureActive = 1;
    glideState.currentTextureAddress = address;
    textureTablesDirty = 1;
}

} // namespace

extern "C" void FX_CALL grTexDownloadTablePartial(GrChipID_t tmu, GrTexTable_t type, const void *data, FxI32 start,
                                                  FxI32 end)
{
    logApiCall("grTexDownloadTablePartial()");
    if (!data) return;
    if (type == GR_TEXTABLE_PALETTE) {
        // Entry i comes from entry i: a range clipped to the palette stays
        // inside both the caller's table and ours.
        const FxI32 first = start < 0 ? 0 : start;
        const FxI32 last = end > 255 ? 255 : end;
        if (first <= last)
            memcpy(currentPalette + first, (const FxU32 *)data + first, (size_t)(last - first + 1) * sizeof(FxU32));
    } else {
        memcpy(&nccTables[type == GR_TEXTABLE_NCC0 ? 0 : 1], data, sizeof(GuNccTable));
    }
    textureTablesDirty = 1;
}

extern "C" void FX_CALL grTexDownloadTable(GrChipID_t tmu, GrTexTable_t type, const void *data)
{
    logApiCall("grTexDownloadTable()");
    if (tmu > 0) return;
    grTexDownloadTablePartial(GR_TMU0, type, data, 0, 255);
}

extern "C" void FX_CALL grTexNCCTable(GrChipID_t tmu, GrNCCTable_t table)
{
    logApiCall("grTexNCCTable()");
    if (tmu > 0) return;
    // A texture already converted keeps its decoding until its next
    // conversion: nothing is marked dirty.
    glideState.nccTableSelector = table;
}

extern "C" void FX_CALL grTexSource(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, const GrTexInfo *info)
{
    logApiCall("grTexSource()");
    if (tmu > 0 || !info) return;
    // Unlike the download, the selection maps no address.
    if (startAddress >= TEXTURE_MEMORY_SIZE) return;
    TextureRecord *record = textureRecordTable[startAddress];
    if (!record) {
        if (evenOdd > GR_MIPMAPLEVELMASK_BOTH) return;
        grTexDownloadMipMap(tmu, startAddress, evenOdd, info);
        logApiCall("grTexSource()");
        // One look after the download: without a device, or when no record
        // could be made, there is nothing to bind and no reason to try again.
        record = textureRecordTable[startAddress];
        if (!record) return;
    }
    if (record->textureFormat == info->format || record->reformatted) {
        bindRecord(record, startAddress);
        return;
    }
    // Another format for the stored texels: converted once, for the life of
    // the record; later selections bind what it holds.
    record->reformatted = 1;
    GrTexInfo stored = *info;
    stored.data = textureMemory + startAddress;
    grTexDownloadMipMap(tmu, startAddress, evenOdd, &stored);
    grTexSource(tmu, startAddress, evenOdd, &stored);
}
