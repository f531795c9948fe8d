// The bitmap of record starts: find-next across words and summary groups,
// and the first fit and the span removal compared with the address-by-
// address walks over the same records, on the layouts whose results matter.
#include <memory>
#include <gtest/gtest.h>
#include "record_starts_model.h"

namespace {

// Each test lays out one set of records twice: as the bitmap under test, which is told only where
// records start, and as an ordered map that also holds their byte counts. The bitmap's walks get
// those counts through callbacks that look them up in the map. The model's walks run over the same
// records, and both must give the answer written in the table, so neither merely confirms the
// other.
struct Layout {
    std::unique_ptr<RecordStarts> starts{new RecordStarts()};
    RecordModel records;

    explicit Layout(const RecordModel &r) : records(r)
    {
        // Only the addresses go into the bitmap; the sizes stay in the map.
        for (const auto &record : records) markRecordStart(*starts, record.first);
    }
    long long firstFit(long long needed)
    {
        BitmapUnderTest t = {starts.get(), &records, {}};
        return firstFreeRun(*starts, needed, bitmapStep, &t);
    }
};

// One past the last address, and also the answer for "no further start". As a long long it lets
// END + 1 and END * 4 be worked out in 64 bits.
const long long END = TEXTURE_MEMORY_SIZE;

} // namespace

TEST(RecordStarts, NextStartAcrossWordsGroupsAndTheEnd)
{
    // 63 and 64 lie on either side of a multiple of 64. Between 64 and 20487 (4096 * 5 + 7) lie
    // four whole blocks of 4096 addresses without a start.
    Layout l({{0, 1}, {63, 1}, {64, 1}, {4096 * 5 + 7, 1}, {END - 1, 1}});
    // The search includes the address it begins at: 64 finds 64, while 65 goes on to 20487.
    static const struct { long long from, expected; } cases[] = {
        {-5, 0}, {0, 0}, {1, 63}, {64, 64}, {65, 4096 * 5 + 7}, {4096 * 5 + 8, END - 1}, {END - 1, END - 1},
        {END, END}, {END + 100, END},
    };
    for (const auto &c : cases) EXPECT_EQ(nextRecordStart(*l.starts, c.from), c.expected) << "from " << c.from;
    clearRecordStart(*l.starts, 4096 * 5 + 7);
    EXPECT_EQ(nextRecordStart(*l.starts, 65), END - 1) << "a cleared start is skipped";
    markRecordStart(*l.starts, END);
    markRecordStart(*l.starts, -1);
    // Asked directly, because nextRecordStart answers END for "none" as well and could not show a
    // stray mark there.
    EXPECT_FALSE(isRecordStart(*l.starts, END));
    clearAllRecordStarts(*l.starts);
    EXPECT_EQ(nextRecordStart(*l.starts, 0), END);
}

TEST(RecordStarts, FirstFitStepsOverTheRecordsItLandsOn)
{
    // With {5, 100} and 8 bytes needed, the gap 0 to 4 is too small, so the walk lands on 5 and
    // steps to 105. With the overlapping pair it steps from 0 to 100 and never visits 50, so 100
    // counts as free.
    static const struct {
        RecordModel records;
        long long needed, expected;
        const char *name;
    } cases[] = {
        {{}, 16, 0, "empty memory"},
        {{{0, 16}}, 16, 16, "after a record"},
        {{{5, 100}}, 8, 105, "the gap before a record too small"},
        {{{5, 100}}, 5, 0, "the gap before a record just large enough"},
        {{{0, 100}, {50, 100}}, 10, 100, "the end of the first of two overlapping records"},
        {{{0, 100}, {100, 1}}, 10, 101, "records end to end"},
        {{}, END, 0, "the whole memory"},
        {{}, END + 1, -1, "more than memory"},
        {{{0, 1}}, END, -1, "the whole memory less one byte"},
        {{{0, 0}, {1, 0}}, 4, 2, "records of no bytes stepped over one address at a time"},
        {{{0, END * 4}}, 1, -1, "a record larger than memory"},
        {{{END - 4, 4}}, END - 4, 0, "exactly up to the last record"},
        {{}, 0, -1, "nothing needed"},
        {{}, -3, -1, "a negative need"},
    };
    for (const auto &c : cases) {
        Layout l(c.records);
        EXPECT_EQ(l.firstFit(c.needed), c.expected) << c.name;
        EXPECT_EQ(modelFirstFit(c.records, c.needed), c.expected) << c.name << " (the reference walk)";
    }
}

TEST(RecordStarts, SpanRemovalKeepsItsOwnStartAndRecordsInsideDeletedOnes)
{
    static const struct {
        RecordModel records;
        // The walk begins at spanStart + 1, so keep matters only where it lies beyond that, as 0
        // does in the span from -100.
        long long spanStart, spanEnd, keep;
        std::vector<long long> removed;
        const char *name;
    } cases[] = {
        {{{0x2000, 512}, {0x2081, 4}, {0x20FF, 1}, {0x2100, 1}}, 0x2080, 0x2100, 0x2000, {0x2081, 0x20FF},
         "rows 4 to 7 of a 16x16 RGB_565 level: the start at the span's end stays"},
        {{{10, 1}, {11, 5}, {13, 1}, {16, 1}}, 10, 20, 10, {11, 16}, "a start inside a deleted record stays"},
        {{{5, 0}, {6, 0}}, 0, 10, -1, {5, 6}, "records of no bytes"},
        {{{0, 1}, {END - 1, 1}}, -100, END + 100, 0, {END - 1}, "a span reaching past both ends"},
        {{{8, 1}}, 20, 10, -1, {}, "an empty span"},
    };
    for (const auto &c : cases) {
        Layout l(c.records);
        BitmapUnderTest t = {l.starts.get(), &l.records, {}};
        // The callback erases the record from l.records, clears its bit and returns its size,
        // which carries the walk past starts inside it: 11 with 5 bytes leads to 16, leaving 13.
        removeStartsInSpan(*l.starts, c.spanStart, c.spanEnd, c.keep, bitmapRemove, &t);
        EXPECT_EQ(t.removed, c.removed) << c.name;
        // A copy, since modelRemove erases from the map it is given.
        RecordModel model = c.records;
        EXPECT_EQ(modelRemove(model, c.spanStart, c.spanEnd, c.keep), c.removed) << c.name << " (the reference walk)";
        for (const long long start : c.removed) EXPECT_FALSE(isRecordStart(*l.starts, start)) << c.name;
    }
}
