// The bounds of the emulated texture memory and the room a mipmap needs in it.
#include "call_log.h"
#include "texture_memory_size.h"
#include "texture_state.h"

extern "C" FxU32 FX_CALL grTexMinAddress(GrChipID_t tmu)
{
    logApiCall("grTexMinAddress()");
    return 0;
}

extern "C" FxU32 FX_CALL grTexMaxAddress(GrChipID_t tmu)
{
    logApiCall("grTexMaxAddress()");
    // Only unit 0 has memory; here a negative unit is not unit 0.
    return tmu == GR_TMU0 ? TEXTURE_MEMORY_SIZE - 1 : 0;
}

extern "C" FxU32 FX_CALL grTexTextureMemRequired(FxU32 evenOdd, const GrTexInfo *info)
{
    logApiCall("grTexTextureMemRequired()");
    // No mipmap described: no room needed.
    if (!info) return 0;
    return textureMemoryRequired(evenOdd, info->smallLod, info->largeLod, info->aspectRatio, info->format);
}

extern "C" FxU32 FX_CALL grTexCalcMemRequired(GrLOD_t smallLod, GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                                              GrTextureFormat_t format)
{
    logApiCall("grTexCalcMemRequired()");
    GrTexInfo info = {smallLod, largeLod, aspectRatio, format, NULL};
    return grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &info);
}
