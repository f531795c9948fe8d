// Emptying the record table and the allocator's tables at open and close.
#include <string.h>
#include <d3d9.h>
#include "record_starts.h"
#include "texture_state.h"

static void emptyMipMapTables()
{
    mipMapIdCount = 0;
    memset(mipMapIdTable, 0, sizeof(mipMapIdTable));
    currentMipMapId = GR_NULL_MIPMAP_HANDLE;
}

void deleteTextureRecord(FxU32 address)
{
    TextureRecord *record = textureRecordAt(address);
    if (!record) return;
    if (record->convertedTexture) {
        record->convertedTexture->Release();
        record->convertedTexture = NULL;
    }
    delete record;
    storeTextureRecord(address, NULL);
}

void emptyTextureTables()
{
    // The close has deleted every record a device had; the utility allocator
    // makes records without one, and the table owns those as well.
    deleteTextureRecords();
    memset(textureRecordTable, 0, sizeof(textureRecordTable));
    clearAllRecordStarts(textureRecordStarts);
    emptyMipMapTables();
    textureTablesDirty = 1;
    forceOpaquePass = 0;
}

void deleteTextureRecords()
{
    for (long long slot = nextRecordStart(textureRecordStarts, 0); slot < TEXTURE_MEMORY_SIZE;
         slot = nextRecordStart(textureRecordStarts, slot + 1))
        deleteTextureRecord((FxU32)slot);
    emptyMipMapTables();
}
