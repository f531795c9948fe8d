// The download's arithmetic with any LOD, aspect ratio, format, start
// address, rows and data size a program passes: the level stays within a
// 256 x 256 texture, the address within texture memory, and the copy writes
// only the span's bytes in memory and reads only the data it was given
// (exact-size heap buffers, so ASan sees one byte beyond).
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include "texture_download.h"
#include "texture_memory_size.h"

namespace {
const size_t MEMORY_SIZE = 0x800000;
const FxU8 SENTINEL = 0xA5;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    struct {
        FxI32 lod, aspect, format;
        FxU32 address;
        FxI32 startRow, endRow;
        FxU32 evenOdd, smallLod;
    } in = {};
    memcpy(&in, data, size < sizeof(in) ? size : sizeof(in));
    const size_t rest = size > sizeof(in) ? size - sizeof(in) : 0;

    LevelGeometry level = levelGeometry(in.lod, in.aspect, in.format);
    if (level.width > 256 || level.height > 256 || (level.bytesPerTexel != 1 && level.bytesPerTexel != 2))
        abort();
    if (downloadBytesPerTexel(in.format) != level.bytesPerTexel) abort();
    FxU32 address = downloadAddress(in.address);
    if (address >= MEMORY_SIZE) abort();
    FxU32 required = textureMemoryRequired(in.evenOdd, (GrLOD_t)in.smallLod, in.lod, in.aspect, in.format);
    if (required % 8 != 0) abort();

    static FxU8 *memory = new FxU8[MEMORY_SIZE];
    DownloadSpan span = downloadSpan(address, in.startRow, in.endRow, level);
    // Sentinels on both sides of the span, where they lie in memory.
    const long long before = span.start - 1, after = span.end;
    if (before >= 0 && before < (long long)MEMORY_SIZE) memory[before] = SENTINEL;
    if (after >= 0 && after < (long long)MEMORY_SIZE) memory[after] = SENTINEL;

    FxU8 *exact = (FxU8 *)malloc(rest ? rest : 1);
    if (rest) memcpy(exact, data + sizeof(in), rest);
    copyDownloadSpan(memory, MEMORY_SIZE, span, rest ? exact : NULL, rest);
    free(exact);
    if (span.start <= span.end) {
        if (before >= 0 && before < (long long)MEMORY_SIZE && memory[before] != SENTINEL) abort();
        if (after >= 0 && after < (long long)MEMORY_SIZE && memory[after] != SENTINEL) abort();
    }
    return 0;
}
