// Arbitrary bytes as a 3DF file, held in a buffer of exactly their size: the
// header and data parsing read nothing outside it, write only the table, and
// deliver no more texels than the file holds after its data offset.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "tdf_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<FxU8> file(data, data + size);
    TdfHeader header;
    bool parsed = tdfParseHeader(file.data(), file.size(), &header);
    GrTextureFormat_t format = parsed ? header.format : (size ? data[0] % 16 : 0);
    if (parsed && header.format > GR_TEXFMT_AP_88) abort();

    // The table on the heap at its exact size.
    std::vector<GuTexTable> table(1);
    std::vector<FxU8> texels;
    if (tdfReadData(file.data(), file.size(), format, table.data(), &texels)) {
        size_t offset = tdfDataOffset(file.data(), file.size());
        size_t capped = size < MAX_TEXTURE_FILE_BYTES ? size : MAX_TEXTURE_FILE_BYTES;
        if (offset == 0 || offset > capped || texels.size() > capped - offset) abort();
    }
    return 0;
}
