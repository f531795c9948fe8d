// The download: texels into the emulated texture memory, a record with a
// device texture per start address, and the conversion into its level 0.
#include <string.h>
#include <new>
#include "call_log.h"
#include "dds_image.h"
#include "display.h"
#include "display_platform.h"
#include "glide_state.h"
#include "record_starts.h"
#include "texel_convert.h"
#include "texture_download.h"
#include "texture_state.h"

namespace {

void releaseTexture(TextureRecord *record)
{
    if (!record->convertedTexture) return;
    record->convertedTexture->Release();
    record->convertedTexture = NULL;
}

// The thin levels of a long mipmap have no rows or no columns; their
// texture keeps one, as a device texture cannot be empty.
FxU32 textureSide(FxU32 side)
{
    return side ? side : 1;
}

// A failed creation leaves the record without a texture, never with what
// the call may have left in its out pointer; the next download tries again.
void createTexture(TextureRecord *record, const LevelGeometry &level)
{
    const FxU32 width = textureSide(level.width), height = textureSide(level.height);
    makeDdsHeader(textureDdsImage, width, height);
    IDirect3DTexture9 *texture = NULL;
    HRESULT result = displayPlatform.createTextureFromImage(display.d3dDevice, textureDdsImage,
                                                            ddsImageSize(width, height), width, height, 0,
                                                            D3DPOOL_MANAGED, &texture);
    record->convertedTexture = SUCCEEDED(result) ? texture : NULL;
}

// The size is asked of the texture itself: the utility allocator may have
// changed the record's level without touching it.
bool textureFits(IDirect3DTexture9 *texture, const LevelGeometry &level)
{
    D3DSURFACE_DESC desc;
    if (FAILED(texture->GetLevelDesc(0, &desc))) return false;
    return desc.Width == textureSide(level.width) && desc.Height == textureSide(level.height);
}

// False when the download ends here: the record holds a larger level of the
// same mipmap, or no record could be made. madeAnew tells whether the
// record's texture was made in this call.
bool prepareRecord(FxU32 address, GrLOD_t thisLod, GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                   GrTextureFormat_t format, const LevelGeometry &level, bool *madeAnew)
{
    *madeAnew = false;
    TextureRecord *record = textureRecordTable[address];
    if (!record) {
        record = new (std::nothrow) TextureRecord();
        if (!record) return false;
        record->mipMapInfo.magfilter_mode = 1;
        record->mipMapInfo.minfilter_mode = 1;
        record->mipMapInfo.s_clamp_mode = 1;
        record->mipMapInfo.t_clamp_mode = 1;
        createTexture(record, level);
        storeTextureRecord(address, record);
        *madeAnew = true;
        return true;
    }
    if (record->textureFormat != format || record->textureAspect != aspectRatio ||
        record->mipmapLargeLod != largeLod || !record->convertedTexture) {
        releaseTexture(record);
        createTexture(record, level);
        *madeAnew = true;
        return true;
    }
    if (record->lodHeld < thisLod) return false;
    if (!textureFits(record->convertedTexture, level)) {
        releaseTexture(record);
        createTexture(record, level);
        *madeAnew = true;
    }
    return true;
}

// Stages 0 and 1 go on sampling the texture they were given, which the
// record no longer holds once it has been made anew.
void bindAgain(const TextureRecord *record)
{
    display.d3dDevice->SetTexture(0, record->convertedTexture);
    display.d3dDevice->SetTexture(1, record->convertedTexture);
}

long long deleteOverlapped(FxU32 address, void *)
{
    const TextureRecord *record = textureRecordTable[address];
    const FxU32 nativeSize = record->convertedSize / (4 / downloadBytesPerTexel(record->textureFormat));
    deleteTextureRecord(address);
    return nativeSize;
}

// Records starting inside the span, after the download's own address, are
// deleted; the walk jumps over the native bytes of each one deleted.
void invalidateSpan(FxU32 address, const DownloadSpan &span)
{
    removeStartsInSpan(textureRecordStarts, span.start, span.end, address, deleteOverlapped, NULL);
}

void fillRecord(TextureRecord *record, FxU32 address, GrLOD_t thisLod, GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                GrTextureFormat_t format, FxU32 evenOdd, const LevelGeometry &level)
{
    record->levelWidth = level.width;
    record->levelHeight = level.height;
    record->convertedSize = level.width * level.height * 4;
    record->textureAddress = address;
    record->textureFormat = format;
    record->textureAspect = aspectRatio;
    record->lodHeld = thisLod;
    record->mipmapLargeLod = largeLod;
    record->evenOddMask = (FxU8)evenOdd;
    memcpy(record->nccSnapshot, nccTables, sizeof(record->nccSnapshot));
    memcpy(record->paletteSnapshot, currentPalette, sizeof(record->paletteSnapshot));
    record->chromaKeyValueSnapshot = glideState.chromaKeyValue;
    record->chromaKeyModeSnapshot = glideState.chromaKeyMode;
    record->chromaOffSeen = 0;
    record->chromaKeyLatched = 0;
}

// The transparent count of the conversion; nothing is converted without a
// texture or a lock.
FxU32 convertRows(TextureRecord *record, const DownloadSpan &span, FxI32 start, FxI32 end)
{
    IDirect3DTexture9 *texture = record->convertedTexture;
    if (!texture) return 0;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, NULL, D3DLOCK_DISCARD))) return 0;
    TexelConversion c;
    c.format = record->textureFormat;
    c.source = textureMemory;
    c.sourceSize = TEXTURE_MEMORY_SIZE;
    c.spanStart = span.start;
    c.levelWidth = record->levelWidth;
    c.levelHeight = record->levelHeight;
    c.firstRow = start;
    c.lastRow = end;
    c.palette = currentPalette;
    c.nccTable = nccTableInUse(nccTables, glideState.nccTableSelector);
    c.chromaKeyMode = glideState.chromaKeyMode;
    memcpy(c.chromaKeyRgb, glideState.chromaKeyRgb, sizeof(c.chromaKeyRgb));
    c.opaquePass = forceOpaquePass;
    c.destination = (FxU8 *)locked.pBits;
    c.pitch = locked.Pitch;
    FxU32 transparent = convertTexels(c);
    texture->UnlockRect(0);
    return transparent;
}

} // namespace

extern "C" void FX_CALL grTexDownloadMipMapLevelPartial(GrChipID_t tmu, FxU32 startAddress, GrLOD_t thisLod,
                                                        GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                                                        GrTextureFormat_t format, FxU32 evenOdd, const void *data,
                                                        FxI32 start, FxI32 end)
{
    logApiCall("grTexDownloadMipMapLevelPartial()");
    if (tmu > 0) return;
    // Without a device no texture can be made: nothing is stored.
    if (!display.d3dDevice) return;
    const FxU32 address = downloadAddress(startAddress);
    const LevelGeometry level = levelGeometry(thisLod, aspectRatio, format);
    bool madeAnew = false;
    if (!prepareRecord(address, thisLod, largeLod, aspectRatio, format, level, &madeAnew)) return;
    TextureRecord *record = textureRecordTable[address];
    const bool partial = end != -1;
    if (!partial) end = (FxI32)level.height - 1;
    const DownloadSpan span = downloadSpan(address, start, end, level);
    invalidateSpan(address, span);
    fillRecord(record, address, thisLod, largeLod, aspectRatio, format, evenOdd, level);
    const size_t levelBytes = (size_t)level.width * level.height * level.bytesPerTexel;
    if (data && !IsBadReadPtr(data, levelBytes))
        copyDownloadSpan(textureMemory, TEXTURE_MEMORY_SIZE, span, (const FxU8 *)data, levelBytes);
    const FxU32 transparent = convertRows(record, span, start, end);
    if (record->convertedTexture && needsOpaquePass(transparent, level.width, level.height, format)) {
        forceOpaquePass = 1;
        grTexDownloadMipMapLevelPartial(tmu, address, thisLod, largeLod, aspectRatio, format, evenOdd, data, start,
                                        end);
    }
    forceOpaquePass = 0;
    // The device keeps sampling what was bound; a partial download of the
    // selected texture may have made its texture anew.
    if (partial && glideState.currentTextureAddress == address) {
        GrTexInfo info = {thisLod, largeLod, aspectRatio, format, NULL};
        grTexSource(tmu, address, evenOdd, &info);
    }
    // A whole level made anew is bound on the device directly, not through
    // grTexSource: the selection itself downloads whole levels (for a
    // missing record, for another format), and its log gains no selection.
    if (!partial && madeAnew && glideState.textureActive == 1 && glideState.currentTextureAddress == address)
        bindAgain(record);
}

extern "C" void FX_CALL grTexDownloadMipMapLevel(GrChipID_t tmu, FxU32 startAddress, GrLOD_t thisLod,
                                                 GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                                                 GrTextureFormat_t format, FxU32 evenOdd, const void *data)
{
    logApiCall("grTexDownloadMipMapLevel()");
    grTexDownloadMipMapLevelPartial(tmu, startAddress, thisLod, largeLod, aspectRatio, format, evenOdd, data, 0, -1);
}

extern "C" void FX_CALL grTexDownloadMipMap(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, const GrTexInfo *info)
{
    logApiCall("grTexDownloadMipMap()");
    // A null description describes nothing to download.
    if (!info) return;
    grTexDownloadMipMapLevelPartial(tmu, startAddress, info->largeLod, info->largeLod, info->aspectRatio,
                                    info->format, evenOdd, info->data, 0, -1);
}
