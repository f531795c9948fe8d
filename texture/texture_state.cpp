// Storage of the texture memory and its record table.
#include "texture_state.h"

FxU8 textureMemory[TEXTURE_MEMORY_SIZE];
TextureRecord *textureRecordTable[TEXTURE_MEMORY_SIZE];
FxU32 currentPalette[256];
GuNccTable nccTables[2];
FxBool textureTablesDirty;
FxBool forceOpaquePass;
FxU8 textureDdsImage[TEXTURE_DDS_IMAGE_SIZE];
FxU32 mipMapIdTable[MAX_MIPMAP_IDS];
FxU32 mipMapIdCount;
GrMipMapId_t currentMipMapId;

TextureRecord *textureRecordAt(FxU32 address)
{
    return address < TEXTURE_MEMORY_SIZE ? textureRecordTable[address] : 0;
}
