// gu3dfGetInfo and gu3dfLoad: a 3DF file read into the caller's Gu3dfInfo.
// Everything is worked out before the first field is written, so a call that
// fails leaves the record as the caller had it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "call_log.h"
#include "tdf_parse.h"

namespace {

// At most limit bytes from the start of the file; false when it cannot be
// opened or holds nothing.
bool readFileStart(const char *filename, size_t limit, std::vector<FxU8> *bytes)
{
    if (!filename) return false;
    FILE *file = fopen(filename, "rb");
    if (!file) return false;
    bytes->resize(limit);
    size_t count = fread(bytes->data(), 1, limit, file);
    fclose(file);
    bytes->resize(count);
    return count > 0;
}

void writeHeader(const TdfHeader &parsed, Gu3dfInfo *info)
{
    info->header.small_lod = parsed.smallLod;
    info->header.large_lod = parsed.largeLod;
    info->header.aspect_ratio = parsed.aspectRatio;
    info->header.format = parsed.format;
    if (!parsed.hasShape) return;
    info->header.width = parsed.width;
    info->header.height = parsed.height;
    info->mem_required = grTexCalcMemRequired(parsed.smallLod, parsed.largeLod, parsed.aspectRatio, parsed.format);
}

} // namespace

extern "C" FxBool FX_CALL gu3dfGetInfo(const char *filename, Gu3dfInfo *info)
{
    logApiCall("gu3dfGetInfo()");
    std::vector<FxU8> bytes;
    TdfHeader parsed;
    if (!info || !readFileStart(filename, TEXTURE_FILE_HEADER_BYTES, &bytes)) return FXFALSE;
    if (!tdfParseHeader(bytes.data(), bytes.size(), &parsed)) return FXFALSE;
    writeHeader(parsed, info);
    return FXTRUE;
}

extern "C" FxBool FX_CALL gu3dfLoad(const char *filename, Gu3dfInfo *info)
{
    logApiCall("gu3dfLoad()");
    std::vector<FxU8> bytes;
    TdfHeader parsed;
    if (!info || !readFileStart(filename, MAX_TEXTURE_FILE_BYTES, &bytes)) return FXFALSE;
    if (!tdfParseHeader(bytes.data(), bytes.size(), &parsed)) return FXFALSE;

    Gu3dfInfo result = *info;
    writeHeader(parsed, &result);
    std::vector<FxU8> texels;
    if (!tdfReadData(bytes.data(), bytes.size(), parsed.format, &result.table, &texels)) return FXFALSE;

    size_t count = texels.size();
    if (!result.data) {
        // The caller owns this buffer from now on.
        result.data = malloc(count ? count : 1);
        if (!result.data) return FXFALSE;
    } else if (count > result.mem_required) {
        // A caller's buffer is sized by mem_required: bytes after the levels stay out.
        count = result.mem_required;
    }
    if (count) memcpy(result.data, texels.data(), count);
    *info = result;
    return FXTRUE;
}
