// The utility mipmap allocator: first fit over the record table, which is
// the map of used texture memory, and ids that name start addresses.
#include <string.h>
#include <new>
#include "call_log.h"
#include "glide_state.h"
#include "record_starts.h"
#include "texture_download.h"
#include "texture_state.h"

namespace {

const GrMipMapId_t LAST_ID = MAX_MIPMAP_IDS - 1;

// Saturated at the size of memory: guTexChangeAttributes may have given a
// record any width and height, and a step past the end ends the walk alike.
long long nativeBytes(FxU32 address, void *)
{
    const TextureRecord *record = textureRecordTable[address];
    const unsigned long long texels = (unsigned long long)record->levelWidth * record->levelHeight;
    if (texels >= TEXTURE_MEMORY_SIZE) return TEXTURE_MEMORY_SIZE;
    return (long long)texels * downloadBytesPerTexel(record->textureFormat);
}

// Ids of 5000 and more, every negative one among them, name the last id.
GrMipMapId_t clampedId(GrMipMapId_t id)
{
    return (FxU32)id >= (FxU32)MAX_MIPMAP_IDS ? LAST_ID : id;
}

TextureRecord *recordOfId(GrMipMapId_t id)
{
    return textureRecordAt(mipMapIdTable[clampedId(id)]);
}

void downloadLevel(const TextureRecord *record, GrLOD_t lod, const void *texels)
{
    grTexDownloadMipMapLevelPartial(GR_TMU0, record->textureAddress, lod, record->mipmapLargeLod,
                                    record->textureAspect, record->textureFormat, record->evenOddMask, texels, 0,
                                    -1);
}

} // namespace

extern "C" GrMipMapId_t FX_CALL guTexAllocateMemory(GrChipID_t tmu, FxU8 evenOddMask, FxI32 width, FxI32 height,
                                                    GrTextureFormat_t format, GrMipMapMode_t mmMode,
                                                    GrLOD_t smallLod, GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                                                    GrTextureClampMode_t sClampMode, GrTextureClampMode_t tClampMode,
                                                    GrTextureFilterMode_t minFilterMode,
                                                    GrTextureFilterMode_t magFilterMode, float lodBias,
                                                    FxBool trilinear)
{
    logApiCall("guTexAllocateMemory()");
    if (tmu > 0) return GR_NULL_MIPMAP_HANDLE;
    // A level without texels would leave a record the walks cannot step
    // over by its size; one larger than memory cannot fit.
    if (width <= 0 || height <= 0) return GR_NULL_MIPMAP_HANDLE;
    const long long needed = (long long)downloadBytesPerTexel(format) * width * height;
    const long long start = firstFreeRun(textureRecordStarts, needed, nativeBytes, NULL);
    if (start < 0) return GR_NULL_MIPMAP_HANDLE;
    TextureRecord *record = new (std::nothrow) TextureRecord();
    if (!record) return GR_NULL_MIPMAP_HANDLE;

    record->levelWidth = (FxU32)width;
    record->levelHeight = (FxU32)height;
    record->convertedSize = (FxU32)width * (FxU32)height * 4;
    record->textureAddress = (FxU32)start;
    record->textureFormat = format;
    record->textureAspect = aspectRatio;
    record->lodHeld = smallLod;
    record->mipmapLargeLod = largeLod;
    record->evenOddMask = evenOddMask;
    GrMipMapInfo &info = record->mipMapInfo;
    info.valid = 1;
    info.width = width;
    info.height = height;
    info.aspect_ratio = aspectRatio;
    info.data = textureMemory + start;
    info.format = format;
    info.mipmap_mode = mmMode;
    info.magfilter_mode = magFilterMode;
    info.minfilter_mode = minFilterMode;
    info.s_clamp_mode = sClampMode;
    info.t_clamp_mode = tClampMode;
    info.lod_min = smallLod;
    info.lod_max = largeLod;
    info.odd_even_mask = evenOddMask;
    info.tmu_base_address = (FxU32)start;
    info.trilinear = trilinear;
    storeTextureRecord((FxU32)start, record);

    // Id 0 is handed out once per reset; after 4999 the ids start again at 1.
    const FxU32 id = mipMapIdCount;
    mipMapIdTable[id] = (FxU32)start;
    mipMapIdCount = id + 1 >= (FxU32)MAX_MIPMAP_IDS ? 1 : id + 1;
    return (GrMipMapId_t)id;
}

extern "C" FxBool FX_CALL guTexChangeAttributes(GrMipMapId_t id, FxI32 width, FxI32 height,
                                                GrTextureFormat_t format, GrMipMapMode_t mmMode, GrLOD_t smallLod,
                                                GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                                                GrTextureClampMode_t sClampMode, GrTextureClampMode_t tClampMode,
                                                GrTextureFilterMode_t minFilterMode,
                                                GrTextureFilterMode_t magFilterMode)
{
    logApiCall("guTexChangeAttributes()");
    TextureRecord *record = recordOfId(id);
    if (!record) return FXTRUE;
    // The device texture stays: the next download makes it anew when the
    // level no longer fits it.
    record->levelWidth = (FxU32)width;
    record->levelHeight = (FxU32)height;
    record->convertedSize = (FxU32)width * (FxU32)height * 4;
    record->textureFormat = format;
    record->lodHeld = smallLod;
    record->mipmapLargeLod = largeLod;
    record->textureAspect = aspectRatio;
    GrMipMapInfo &info = record->mipMapInfo;
    info.width = width;
    info.height = height;
    info.format = format;
    info.mipmap_mode = mmMode;
    info.aspect_ratio = aspectRatio;
    info.s_clamp_mode = sClampMode;
    info.t_clamp_mode = tClampMode;
    info.minfilter_mode = minFilterMode;
    info.magfilter_mode = magFilterMode;
    return FXTRUE;
}

extern "C" void *FX_CALL guTexCreateColorMipMap(void)
{
    logApiCall("guTexCreateColorMipMap()");
    return NULL;
}

extern "C" void FX_CALL guTexSource(GrMipMapId_t id)
{
    logApiCall("guTexSource()");
    const TextureRecord *record = recordOfId(id);
    if (!record) return;
    const GrMipMapInfo &info = record->mipMapInfo;
    grTexFilterMode(GR_TMU0, info.minfilter_mode, info.magfilter_mode);
    grTexClampMode(GR_TMU0, info.s_clamp_mode, info.t_clamp_mode);
    grTexMipMapMode(GR_TMU0, info.mipmap_mode, info.trilinear);
    // The record's own format: bound without a download.
    GrTexInfo texInfo = {record->lodHeld, record->mipmapLargeLod, record->textureAspect, record->textureFormat, NULL};
    grTexSource(GR_TMU0, record->textureAddress, record->evenOddMask, &texInfo);
    currentMipMapId = clampedId(id);
}

extern "C" void FX_CALL guTexDownloadMipMap(GrMipMapId_t id, const void *src, const GuNccTable *nccTable)
{
    logApiCall("guTexDownloadMipMap()");
    const TextureRecord *record = recordOfId(id);
    if (!record) return;
    downloadLevel(record, record->mipmapLargeLod, src);
}

extern "C" void FX_CALL guTexDownloadMipMapLevel(GrMipMapId_t id, GrLOD_t lod, const void **src)
{
    logApiCall("guTexDownloadMipMapLevel()");
    const TextureRecord *record = recordOfId(id);
    if (!record || !src) return;
    // The caller's pointer is read, not advanced.
    downloadLevel(record, lod, *src);
}

extern "C" GrMipMapId_t FX_CALL guTexGetCurrentMipMap(GrChipID_t tmu)
{
    logApiCall("guTexGetCurrentMipMap()");
    return tmu > 0 ? GR_NULL_MIPMAP_HANDLE : currentMipMapId;
}

extern "C" GrMipMapInfo *FX_CALL guTexGetMipMapInfo(GrMipMapId_t id)
{
    logApiCall("guTexGetMipMapInfo()");
    // Not clamped: an id outside the table has no record.
    if (id < 0 || id >= MAX_MIPMAP_IDS) return NULL;
    TextureRecord *record = textureRecordAt(mipMapIdTable[id]);
    if (!record) return NULL;
    logApiCall("valid=1");
    return &record->mipMapInfo;
}

extern "C" FxU32 FX_CALL guTexMemQueryAvail(GrChipID_t tmu)
{
    logApiCall("guTexMemQueryAvail()");
    // The whole memory, not what is still free.
    return tmu == 0 ? TEXTURE_MEMORY_SIZE : 0;
}

extern "C" void FX_CALL guTexMemReset(void)
{
    logApiCall("guTexMemReset()");
    memset(textureMemory, 0, sizeof(textureMemory));
    for (long long slot = nextRecordStart(textureRecordStarts, 0); slot < TEXTURE_MEMORY_SIZE;
         slot = nextRecordStart(textureRecordStarts, slot + 1))
        deleteTextureRecord((FxU32)slot);
    mipMapIdCount = 0;
    memset(mipMapIdTable, 0, sizeof(mipMapIdTable));
    currentMipMapId = GR_NULL_MIPMAP_HANDLE;
    // The stages keep what they had; drawing finds no record to sample.
    glideState.textureActive = 0;
    glideState.currentTextureAddress = 0;
    textureTablesDirty = 1;
}
