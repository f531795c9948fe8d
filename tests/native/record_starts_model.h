// The walks over texture memory over a map of record starts to their byte
// counts, free runs found through the map's order: the reference the
// bitmap's walks must match exactly.
#ifndef GLIDE2X_TESTS_RECORD_STARTS_MODEL_H
#define GLIDE2X_TESTS_RECORD_STARTS_MODEL_H

#include <map>
#include <vector>
#include "record_starts.h"

typedef std::map<long long, long long> RecordModel;

inline long long modelFirstFit(const RecordModel &records, long long needed)
{
    if (needed <= 0) return -1;
    long long a = 0;
    while (a < TEXTURE_MEMORY_SIZE) {
        auto at = records.find(a);
        if (at != records.end()) {
            a += at->second > 0 ? at->second : 1;
            continue;
        }
        // The free run up to the next start, found through the map's order.
        auto next = records.lower_bound(a);
        long long b = next == records.end() || next->first > TEXTURE_MEMORY_SIZE ? (long long)TEXTURE_MEMORY_SIZE : next->first;
        if (b - a >= needed) return a;
        a = b;
    }
    return -1;
}

// The starts deleted, in order; the model loses them.
inline std::vector<long long> modelRemove(RecordModel &records, long long spanStart, long long spanEnd,
                                          long long keep)
{
    std::vector<long long> removed;
    long long a = spanStart + 1;
    while (a < spanEnd && a < TEXTURE_MEMORY_SIZE) {
        auto at = records.lower_bound(a < 0 ? 0 : a);
        if (at == records.end() || at->first >= spanEnd) break;
        a = at->first;
        if (a == keep) {
            a++;
            continue;
        }
        long long bytes = at->second;
        records.erase(at);
        removed.push_back(a);
        a += bytes > 0 ? bytes : 1;
    }
    return removed;
}

// The bitmap's side: the same records, their sizes looked up in the model.
struct BitmapUnderTest {
    RecordStarts *starts;
    RecordModel *records;
    std::vector<long long> removed;
};

inline long long bitmapStep(FxU32 address, void *context)
{
    return static_cast<BitmapUnderTest *>(context)->records->at(address);
}

inline long long bitmapRemove(FxU32 address, void *context)
{
    BitmapUnderTest *t = static_cast<BitmapUnderTest *>(context);
    long long bytes = t->records->at(address);
    t->records->erase(address);
    clearRecordStart(*t->starts, address);
    t->removed.push_back(address);
    return bytes;
}

#endif
