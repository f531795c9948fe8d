// The bitmap's first fit and span removal against the address-by-address
// walks, over records placed anywhere with any byte count (overlaps, zero
// sizes, sizes past the end): the same starts, in the same order.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include "../native/record_starts_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    struct Entry { uint32_t address; int32_t bytes; };
    if (size < 16) return 0;
    int64_t needed, spanStart;
    int32_t spanLength, keep;
    memcpy(&needed, data, 8);
    memcpy(&spanStart, data + 8, 4);
    spanStart = (int32_t)spanStart;
    memcpy(&spanLength, data + 12, 4);
    keep = (int32_t)(spanStart + (spanLength & 0xFF));
    // Records clustered so that they meet: the low 16 bits place them, the
    // top bits pick a region near the start, the middle or the end.
    static const long long REGIONS[4] = {0, 0x10000, TEXTURE_MEMORY_SIZE / 2, TEXTURE_MEMORY_SIZE - 0x10000};
    RecordModel records;
    for (size_t at = 16; at + sizeof(Entry) <= size && records.size() < 64; at += sizeof(Entry)) {
        Entry e;
        memcpy(&e, data + at, sizeof(e));
        long long address = REGIONS[e.address >> 30] + (e.address & 0xFFFF);
        records[address] = e.bytes < 0 ? (long long)e.bytes * -4096 : e.bytes & 0x3FF;
    }
    // One bitmap for all runs, emptied again at the end of each: clearing a
    // megabyte per run would be most of the run.
    static RecordStarts *starts = new RecordStarts();
    for (const auto &r : records) markRecordStart(*starts, r.first);

    needed %= 2LL * TEXTURE_MEMORY_SIZE;
    RecordModel bitmapRecords = records;
    BitmapUnderTest t = {starts, &bitmapRecords, {}};
    if (firstFreeRun(*starts, needed, bitmapStep, &t) != modelFirstFit(records, needed)) abort();

    const long long spanEnd = spanStart + (long long)(spanLength & 0x7FFFFF);
    removeStartsInSpan(*starts, spanStart, spanEnd, keep, bitmapRemove, &t);
    if (t.removed != modelRemove(records, spanStart, spanEnd, keep)) abort();
    if (bitmapRecords != records) abort();
    for (long long a = nextRecordStart(*starts, 0); a < TEXTURE_MEMORY_SIZE; a = nextRecordStart(*starts, a + 1))
        if (!records.count(a)) abort();
    for (const auto &r : records) clearRecordStart(*starts, r.first);
    if (nextRecordStart(*starts, 0) != TEXTURE_MEMORY_SIZE) abort();
    return 0;
}
