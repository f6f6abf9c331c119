// The host's clocks, and the arithmetic that the Time Manager does on their readings.
#pragma once

#include "types.h"

constexpr int64 MICROSECONDS_PER_SECOND = 1000000;

// Local time, in seconds since the start of 1904.
uint32 TimerDateTime();

// A 64-bit count from an arbitrary origin.
void Microseconds(uint32 &hi, uint32 &lo);

// In every result the microseconds are 0 to 999999, so a negative time has negative seconds.
struct tm_time_t {
    int32 seconds;
    int32 microseconds;
};

// A clock that only moves forward. It is defined apart from the arithmetic below, with the two
// clocks above.
void timer_current_time(tm_time_t &time);

void timer_add_time(tm_time_t &result, tm_time_t a, tm_time_t b);
void timer_sub_time(tm_time_t &result, tm_time_t a, tm_time_t b);

// 1 if a is later than b, -1 if it is earlier, otherwise 0.
int timer_cmp_time(tm_time_t a, tm_time_t b);

// A Time Manager delay is milliseconds if positive, and otherwise negated microseconds. A time that
// has already passed becomes a delay of 0, and one too long for milliseconds the longest delay.
void timer_mac2host_time(tm_time_t &result, int32 delay);
int32 timer_host2mac_time(tm_time_t time);
