// The bitmap of record starts and the walks over it. No platform call: this
// builds natively too.
#include <string.h>
#include "record_starts.h"

namespace {

bool inMemory(long long address)
{
    return address >= 0 && address < TEXTURE_MEMORY_SIZE;
}

// word must not be 0, for which the builtin has no defined result. Callers test it first or rely
// on the summary.
int lowestBit(uint64_t word)
{
    return __builtin_ctzll(word);
}

} // namespace

void markRecordStart(RecordStarts &starts, long long address)
{
    if (!inMemory(address)) return;
    // Address 5000 is bit 8 of bits[78], and word 78 is bit 14 of summary[1].
    const long long word = address >> 6;
    starts.bits[word] |= (uint64_t)1 << (address & 63);
    starts.summary[word >> 6] |= (uint64_t)1 << (word & 63);
}

void clearRecordStart(RecordStarts &starts, long long address)
{
    if (!inMemory(address)) return;
    const long long word = address >> 6;
    starts.bits[word] &= ~((uint64_t)1 << (address & 63));
    // Other starts may share the word, so its summary bit goes only with the last of them. A stale
    // bit would lead nextRecordStart to take lowestBit of 0.
    if (!starts.bits[word]) starts.summary[word >> 6] &= ~((uint64_t)1 << (word & 63));
}

void clearAllRecordStarts(RecordStarts &starts)
{
    memset(&starts, 0, sizeof(starts));
}

bool isRecordStart(const RecordStarts &starts, long long address)
{
    return inMemory(address) && (starts.bits[address >> 6] >> (address & 63)) & 1;
}

long long nextRecordStart(const RecordStarts &starts, long long from)
{
    if (from < 0) from = 0;
    if (from >= TEXTURE_MEMORY_SIZE) return TEXTURE_MEMORY_SIZE;
    long long word = from >> 6;
    // Masks off the starts below from: with from & 63 equal to 5, bits 5 to 63 remain.
    const uint64_t rest = starts.bits[word] & (~(uint64_t)0 << (from & 63));
    if (rest) return (word << 6) + lowestBit(rest);
    // The words after this one, found through the summary.
    word++;
    if (word >= RECORD_START_WORDS) return TEXTURE_MEMORY_SIZE;
    long long group = word >> 6;
    uint64_t live = starts.summary[group] & (~(uint64_t)0 << (word & 63));
    while (!live) {
        if (++group >= RECORD_START_SUMMARY_WORDS) return TEXTURE_MEMORY_SIZE;
        live = starts.summary[group];
    }
    word = (group << 6) + lowestBit(live);
    return (word << 6) + lowestBit(starts.bits[word]);
}

// With records at 0 (100 bytes) and 300 (50 bytes) and 250 needed, the run 100 to 299 is too
// short, so the walk steps over the second record and gives 350 if no start follows before 600.
long long firstFreeRun(const RecordStarts &starts, long long needed, RecordStep step, void *context)
{
    if (needed <= 0 || needed > TEXTURE_MEMORY_SIZE) return -1;
    long long position = 0;
    while (position < TEXTURE_MEMORY_SIZE) {
        if (isRecordStart(starts, position)) {
            const long long bytes = step((FxU32)position, context);
            position += bytes > 0 ? bytes : 1;
            continue;
        }
        const long long runEnd = nextRecordStart(starts, position);
        if (runEnd - position >= needed) return position;
        position = runEnd;
    }
    return -1;
}

void removeStartsInSpan(RecordStarts &starts, long long spanStart, long long spanEnd, long long keep,
                        RecordStep remove, void *context)
{
    const long long end = spanEnd < (long long)TEXTURE_MEMORY_SIZE ? spanEnd : (long long)TEXTURE_MEMORY_SIZE;
    // A record at spanStart itself stays. A negative spanStart begins the walk at address 0.
    long long position = spanStart + 1 > 0 ? spanStart + 1 : 0;
    while (position < end) {
        const long long start = nextRecordStart(starts, position);
        if (start >= end) return;
        if (start == keep) {
            // Only one address is stepped over, not the kept record's bytes, so records starting
            // inside it are still removed.
            position = start + 1;
            continue;
        }
        // The next start is searched afresh on each turn, so remove may clear bits during the
        // walk.
        const long long bytes = remove((FxU32)start, context);
        position = start + (bytes > 0 ? bytes : 1);
    }
}
