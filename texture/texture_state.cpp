// Storage of the texture memory and its record table.
#include "texture_state.h"
#include "record_starts.h"

// Defines the palette, NCC and mipmap-id state that the texture calls share, and pairs the texture
// memory with a record table of one slot per byte address.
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
RecordStarts textureRecordStarts;

TextureRecord *textureRecordAt(FxU32 address)
{
    return address < TEXTURE_MEMORY_SIZE ? textureRecordTable[address] : 0;
}

// Slot and start mark change together, because deleteTextureRecords visits marked addresses only.
// A record already in the slot is overwritten, not freed.
void storeTextureRecord(FxU32 address, TextureRecord *record)
{
    if (address >= TEXTURE_MEMORY_SIZE) return;
    textureRecordTable[address] = record;
    if (record)
        markRecordStart(textureRecordStarts, address);
    else
        clearRecordStart(textureRecordStarts, address);
}
