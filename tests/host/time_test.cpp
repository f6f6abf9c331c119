/*
 * Checks the host clock and the timer arithmetic against exact results. The PSP clock calls are
 * defined here and give back local_time and ticks, which a test sets before it calls the function
 * under test. Because ticks are thirds of a microsecond, the tests multiply by 3, and a conversion
 * that ignored the resolution would fail.
 */
#include "host/host_time.h"

#include <gtest/gtest.h>
#include <psprtc.h>

#include <utility>

namespace {

ScePspDateTime local_time;
u64 ticks;

using Time = std::pair<int32, int32>;

Time parts(tm_time_t time)
{
    return {time.seconds, time.microseconds};
}

}  // namespace

// A clock that the tests set, with three ticks to the microsecond.

int sceRtcGetCurrentClockLocalTime(ScePspDateTime *time)
{
    *time = local_time;
    return 0;
}

u32 sceRtcGetTickResolution()
{
    return 3000000;
}

int sceRtcGetCurrentTick(u64 *tick)
{
    *tick = ticks;
    return 0;
}

namespace {

TEST(HostTime, DateCountsSecondsFrom1904)
{
    // From 1904 to 1970 there are 66 years with 17 leap days: 24107 days of 86400 seconds make
    // 2082844800. The 999999 microseconds are dropped, not rounded up. The last row is the
    // greatest count that 32 bits hold.
    const std::pair<ScePspDateTime, uint32> cases[] = {
        {{1904, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 999999}, 2082844800},
        {{2000, 3, 1, 1, 2, 3, 0}, 3034717323},
        {{2040, 2, 6, 6, 28, 15, 0}, 0xFFFFFFFF},
    };
    for (const auto &[time, seconds] : cases) {
        local_time = time;
        EXPECT_EQ(TimerDateTime(), seconds) << time.year;
    }
}

TEST(HostTime, MicrosecondsAre64Bits)
{
    ticks = 3 * 0x100000005;
    uint32 hi, lo;
    Microseconds(hi, lo);
    EXPECT_EQ(hi, 1u);
    EXPECT_EQ(lo, 5u);
}

TEST(HostTime, CurrentTimeFitsThoughTheClockCountsFromTheYear1)
{
    // 63,000,000,000 seconds do not fit in an int32, so the start may be any value that is not
    // negative, as long as the difference comes out right.
    ticks = 3 * 63'000'000'000'000'000;
    tm_time_t first, later, elapsed;
    timer_current_time(first);
    ticks += 3 * 5'000'999'999;
    timer_current_time(later);
    timer_sub_time(elapsed, later, first);
    EXPECT_GE(first.seconds, 0);
    EXPECT_EQ(parts(elapsed), Time(5000, 999999));
}

TEST(HostTime, SumsCarryAndDifferencesBorrow)
{
    tm_time_t result;
    timer_add_time(result, {1, 800000}, {0, 700000});
    EXPECT_EQ(parts(result), Time(2, 500000));
    timer_sub_time(result, {2, 100}, {1, 900000});
    EXPECT_EQ(parts(result), Time(0, 100100));
    // Microseconds stay within 0 to 999999, so minus one microsecond is -1 second plus 999999.
    timer_sub_time(result, {1, 0}, {1, 1});
    EXPECT_EQ(parts(result), Time(-1, 999999));
    timer_add_time(result, {INT32_MAX, 0}, {5, 0});
    EXPECT_EQ(result.seconds, INT32_MAX);
}

TEST(HostTime, ComparisonSeesMicroseconds)
{
    EXPECT_EQ(timer_cmp_time({5, 1}, {5, 0}), 1);
    EXPECT_EQ(timer_cmp_time({5, 999999}, {6, 0}), -1);
    EXPECT_EQ(timer_cmp_time({5, 7}, {5, 7}), 0);
    EXPECT_EQ(timer_cmp_time({5000, 0}, {0, 0}), 1);
}

TEST(HostTime, DelaysConvertBothWays)
{
    // A positive delay is in milliseconds, a negative one in microseconds. The way back prefers
    // microseconds: 1.5 seconds give -1500000, but 2147483648 microseconds exceed INT32_MAX and
    // become 2147483 milliseconds.
    const struct {
        int32 delay;
        Time time;
        int32 back;
    } cases[] = {
        {0, {0, 0}, 0},
        {1500, {1, 500000}, -1500000},
        {-2500000, {2, 500000}, -2500000},
        {-INT32_MAX, {2147, 483647}, -INT32_MAX},
        {INT32_MIN, {2147, 483648}, 2147483},
        {INT32_MAX, {2147483, 647000}, INT32_MAX},
    };
    for (const auto &[delay, time, back] : cases) {
        tm_time_t result;
        timer_mac2host_time(result, delay);
        EXPECT_EQ(parts(result), time) << delay;
        EXPECT_EQ(timer_host2mac_time(result), back) << delay;
    }
    EXPECT_EQ(timer_host2mac_time({-1, 999999}), 0);
    EXPECT_EQ(timer_host2mac_time({0, -5}), 0);
    EXPECT_EQ(timer_host2mac_time({INT32_MAX, 0}), INT32_MAX);
}

}  // namespace
