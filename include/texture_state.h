// The emulated texture memory and the table of converted textures.
#ifndef GLIDE2X_TEXTURE_STATE_H
#define GLIDE2X_TEXTURE_STATE_H

#include "glide.h"

struct IDirect3DTexture9;

enum { TEXTURE_MEMORY_SIZE = 0x800000 };
enum { MAX_MIPMAP_IDS = 5000 };
enum { TEXTURE_DDS_IMAGE_SIZE = 128 + 262144 };

// One converted texture per start address; heap objects owned by the table.
struct TextureRecord {
    IDirect3DTexture9 *convertedTexture;
    FxU32 levelWidth;
    FxU32 levelHeight;
    FxU32 convertedSize;
    FxU32 textureAddress;
    GrTextureFormat_t textureFormat;
    GrAspectRatio_t textureAspect;
    GrLOD_t lodHeld;
    GrLOD_t mipmapLargeLod;
    FxU8 evenOddMask;
    GuNccTable nccSnapshot[2];
    FxU32 paletteSnapshot[256];
    GrColor_t chromaKeyValueSnapshot;
    GrChromakeyMode_t chromaKeyModeSnapshot;
    FxBool chromaOffSeen;
    FxBool chromaKeyLatched;
    FxBool reformatted;
    GrMipMapInfo mipMapInfo;
};

extern FxU8 textureMemory[TEXTURE_MEMORY_SIZE];
extern TextureRecord *textureRecordTable[TEXTURE_MEMORY_SIZE];
extern FxU32 currentPalette[256];
extern GuNccTable nccTables[2];
extern FxBool textureTablesDirty;
extern FxBool forceOpaquePass;
extern FxU8 textureDdsImage[TEXTURE_DDS_IMAGE_SIZE];
extern FxU32 mipMapIdTable[MAX_MIPMAP_IDS];
extern FxU32 mipMapIdCount;
extern GrMipMapId_t currentMipMapId;

// The record of the texture starting at an address, or null; any address
// (a restored snapshot may hold anything) is safe to ask for.
TextureRecord *textureRecordAt(FxU32 address);

// Puts a record into its slot, or empties the slot for null, keeping the
// bitmap of record starts that the walks over texture memory follow. Every
// store into textureRecordTable goes through here.
void storeTextureRecord(FxU32 address, TextureRecord *record);

// Releases the record's device texture, deletes it and empties its slot.
void deleteTextureRecord(FxU32 address);

// At window open: every slot empty, the records still in the table (the
// allocator's, made while no device was open) deleted, the allocator's
// tables empty, every texture to be checked again. The texel bytes stay.
void emptyTextureTables();

// At window close: every record deleted with its device texture released,
// the allocator's tables empty. Records are heap objects made with new.
void deleteTextureRecords();

// Before a textured triangle: converts the selected texture again when a
// palette, NCC table or chroma-key change since its conversion concerns it.
void revalidateBoundTexture();

#endif
