// The draw-time check of the bound texture: a palette, NCC table or chroma
// key changed since its conversion reaches it at the next textured triangle,
// converted again from the texels kept in texture memory.
#include <string.h>
#include "glide_state.h"
#include "texture_state.h"

namespace {

bool isYiq(GrTextureFormat_t format)
{
    return format == GR_TEXFMT_YIQ_422 || format == GR_TEXFMT_AYIQ_8422;
}

bool isPaletted(GrTextureFormat_t format)
{
    return format == GR_TEXFMT_P_8 || format == GR_TEXFMT_AP_88;
}

// Through the exported download, which logs: its own format, aspect and LODs
// keep the record and its texture, and an end of -1 binds nothing again.
void reconvert(const TextureRecord *record)
{
    grTexDownloadMipMapLevelPartial(GR_TMU0, record->textureAddress, record->lodHeld, record->mipmapLargeLod,
                                    record->textureAspect, record->textureFormat, record->evenOddMask,
                                    textureMemory + record->textureAddress, 0, -1);
    textureTablesDirty = 0;
}

bool nccChanged(const TextureRecord *record)
{
    const FxI32 selector = glideState.nccTableSelector;
    if (selector != 0 && selector != 1) return false;
    return memcmp(&record->nccSnapshot[selector], &nccTables[selector], sizeof(GuNccTable)) != 0;
}

bool chromaKeyChanged(const TextureRecord *record)
{
    if (record->chromaKeyModeSnapshot != glideState.chromaKeyMode) return true;
    return glideState.chromaKeyMode == 1 && record->chromaKeyValueSnapshot != glideState.chromaKeyValue;
}

} // namespace

void revalidateBoundTexture()
{
    // A later download or a memory reset may have deleted the record.
    TextureRecord *record = textureRecordAt(glideState.currentTextureAddress);
    if (!record) {
        textureTablesDirty = 0;
        return;
    }
    if (textureTablesDirty && isYiq(record->textureFormat) && nccChanged(record)) reconvert(record);
    // A download never deletes the record at its own address, so the record
    // outlives each re-conversion.
    if (textureTablesDirty && isPaletted(record->textureFormat) &&
        memcmp(record->paletteSnapshot, currentPalette, sizeof(currentPalette)) != 0)
        reconvert(record);
    if (textureTablesDirty && !record->chromaKeyLatched && chromaKeyChanged(record)) {
        // After one off-and-on cycle the record keeps its keyed texels.
        const bool settles = glideState.chromaKeyMode == 1 && record->chromaOffSeen == 1;
        reconvert(record);
        if (glideState.chromaKeyMode == 0) record->chromaOffSeen = 1;
        if (settles) record->chromaKeyLatched = 1;
    }
    textureTablesDirty = 0;
}
