// The swap's pacing arithmetic: periods by refresh rate and swap interval,
// and the wait target around the 40 ms phase cycle.
#include <gtest/gtest.h>
#include "frame_pacing.h"

TEST(FramePacing, PeriodTable)
{
    static const struct { FxU32 rate; FxI32 interval1, interval2; } rows[] = {
        {60, 17, 34}, {70, 14, 29}, {72, 14, 28}, {75, 13, 27}, {80, 12, 25},
        {85, 12, 24}, {90, 11, 23}, {100, 10, 20}, {120, 8, 17},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(framePacingPeriod(1, r.rate), r.interval1) << r.rate << " Hz, interval 1";
        EXPECT_EQ(framePacingPeriod(2, r.rate), r.interval2) << r.rate << " Hz, interval 2";
        EXPECT_EQ(framePacingPeriod(0, r.rate), 0) << r.rate << " Hz, interval 0";
        EXPECT_LE(framePacingPeriod(-1, r.rate), 0) << r.rate << " Hz, interval -1";
    }
    EXPECT_EQ(framePacingPeriod(-1, 60), -17);
}

TEST(FramePacing, ExtremeIntervalsStayDefined)
{
    // The product wraps as a signed 32-bit number, the quotient is kept
    // modulo 2^32: huge intervals give defined, if useless, periods.
    static const struct { FxI32 interval; FxI32 period; } rows[] = {
        {0x7FFFFFFF, -2111692150},   // product 2147483631, quotient 2183275146
        {0x08000000, -2046820466},   // product -2013265920
        {0x07878787, -2111692142},   // product 2147483639, no wrap of the product
    };
    for (const auto &r : rows)
        EXPECT_EQ(framePacingPeriod(r.interval, 60), r.period) << "interval " << r.interval;
    EXPECT_EQ(framePacingPeriod(1, 0), 0) << "no rate";
}

TEST(FramePacing, OnlyAPositivePeriodWaits)
{
    // Products near -2^31 give quotients below -2^31, which the 32-bit period
    // would turn into waits of weeks (found by the hostile caller, seed 4).
    static const struct { FxI32 interval; FxU32 rate; bool waits; } rows[] = {
        {1, 60, true},          {2, 85, true},          {1000, 60, true}, // 17 ms per step, as asked
        {0, 60, false},         {-1, 60, false},        {INT32_MIN, 60, false},
        {INT32_MIN + 1, 60, false}, {0x08000000, 60, false},
        {0x7FFFFFFF, 60, false}, {0x07878787, 60, false}, // periods that are negative modulo 2^32
        {1, 0, false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(framePacingWaits(r.interval, r.rate), r.waits) << "interval " << r.interval << " at " << r.rate;
}

TEST(FramePacing, TargetWithinAndAfterThePhaseCycle)
{
    static const struct { FxU32 now, last; FxI32 period; FxU32 target; const char *name; } rows[] = {
        {1005, 1000, 17, 1017, "5 ms after: 17 ms after the last swap"},
        {1000, 1000, 17, 1017, "right after"},
        {1039, 1000, 17, 1017, "39 ms after"},
        {1045, 1000, 17, 1057, "45 ms after: waits 12 ms"},
        {1080, 1000, 17, 1097, "80 ms after: a whole cycle, waits 17 ms"},
        {1005, 1000, 0, 1000, "interval 0: target already passed"},
        {1005, 1000, -17, 983, "negative period"},
        {5, 0xFFFFFFF0u, 17, 1, "timer wrapped, 21 ms after"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(framePacingTarget(r.now, r.last, r.period), r.target) << r.name;
}

TEST(FramePacing, WaitComparesSigned)
{
    EXPECT_TRUE(framePacingBefore(1016, 1017));
    EXPECT_FALSE(framePacingBefore(1017, 1017));
    EXPECT_FALSE(framePacingBefore(1018, 1017));
    // Past 2^31 the times read as negative numbers.
    EXPECT_TRUE(framePacingBefore(0x80000000u, 0x7FFFFFFFu));
    EXPECT_FALSE(framePacingBefore(0x7FFFFFFFu, 0x80000000u));
}
