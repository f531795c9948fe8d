// The start addresses at which texture records live, one bit per address,
// so that the walks over texture memory visit records instead of all
// 8,388,608 slots, and the first fit over free memory it leaves. Portable.
#ifndef GLIDE2X_RECORD_STARTS_H
#define GLIDE2X_RECORD_STARTS_H

#include <stdint.h>
#include "texture_state.h"

enum { RECORD_START_WORDS = TEXTURE_MEMORY_SIZE / 64, RECORD_START_SUMMARY_WORDS = RECORD_START_WORDS / 64 };

struct RecordStarts {
    uint64_t bits[RECORD_START_WORDS];
    // Bit w: word w of bits is not zero. A search crosses empty memory 4096
    // addresses per summary bit.
    uint64_t summary[RECORD_START_SUMMARY_WORDS];
};

// The starts of the records in textureRecordTable.
extern RecordStarts textureRecordStarts;

// Addresses outside texture memory are ignored.
void markRecordStart(RecordStarts &starts, long long address);
void clearRecordStart(RecordStarts &starts, long long address);
void clearAllRecordStarts(RecordStarts &starts);
bool isRecordStart(const RecordStarts &starts, long long address);

// The first start at or after from, or TEXTURE_MEMORY_SIZE when none.
long long nextRecordStart(const RecordStarts &starts, long long from);

// The bytes the walks step over at the record starting at an address.
typedef long long (*RecordStep)(FxU32 address, void *context);

// First fit: from address 0, a record start is stepped over by its step (at
// least 1, so a record of no bytes cannot hold the walk), a free address
// begins a run up to the next start or the end of memory; the first run of
// needed bytes gives its first address. -1 when none fits, or when needed
// is not positive.
long long firstFreeRun(const RecordStarts &starts, long long needed, RecordStep step, void *context);

// Every record starting after spanStart and before spanEnd, inside texture
// memory and other than keep, in increasing order, handed to remove, which
// deletes it and clears its start; the walk goes on after the bytes remove
// gives (at least 1), so records starting inside a deleted one stay.
void removeStartsInSpan(RecordStarts &starts, long long spanStart, long long spanEnd, long long keep,
                        RecordStep remove, void *context);

#endif
