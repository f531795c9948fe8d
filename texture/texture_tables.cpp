// Emptying the record table and the allocator's tables at open and close.
#include <string.h>
#include <d3d9.h>
#include "texture_state.h"

static void emptyMipMapTables()
{
    mipMapIdCount = 0;
    memset(mipMapIdTable, 0, sizeof(mipMapIdTable));
    currentMipMapId = GR_NULL_MIPMAP_HANDLE;
}

void emptyTextureTables()
{
    memset(textureRecordTable, 0, sizeof(textureRecordTable));
    emptyMipMapTables();
    textureTablesDirty = 1;
    forceOpaquePass = 0;
}

void deleteTextureRecords()
{
    for (FxU32 slot = 0; slot < TEXTURE_MEMORY_SIZE; slot++) {
        TextureRecord *record = textureRecordTable[slot];
        if (!record) continue;
        if (record->convertedTexture) {
            record->convertedTexture->Release();
            record->convertedTexture = NULL;
        }
        delete record;
        textureRecordTable[slot] = NULL;
    }
    emptyMipMapTables();
}
