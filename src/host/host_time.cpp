#include "host/host_time.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64 MICROSECONDS_PER_MILLISECOND = 1000;

using Limits = std::numeric_limits<int32>;

int64 to_microseconds(tm_time_t time)
{
    return time.seconds * MICROSECONDS_PER_SECOND + time.microseconds;
}

// A task can be put off again and again, so the seconds stop at their limit rather than wrap.
tm_time_t from_microseconds(int64 total)
{
    int64 seconds = total / MICROSECONDS_PER_SECOND;
    int64 rest = total % MICROSECONDS_PER_SECOND;
    if (rest < 0) {
        rest += MICROSECONDS_PER_SECOND;
        --seconds;
    }
    return {int32(std::clamp<int64>(seconds, Limits::min(), Limits::max())), int32(rest)};
}

}  // namespace

void timer_add_time(tm_time_t &result, tm_time_t a, tm_time_t b)
{
    result = from_microseconds(to_microseconds(a) + to_microseconds(b));
}

void timer_sub_time(tm_time_t &result, tm_time_t a, tm_time_t b)
{
    result = from_microseconds(to_microseconds(a) - to_microseconds(b));
}

int timer_cmp_time(tm_time_t a, tm_time_t b)
{
    const int64 difference = to_microseconds(a) - to_microseconds(b);
    return (difference > 0) - (difference < 0);
}

void timer_mac2host_time(tm_time_t &result, int32 delay)
{
    result = from_microseconds(delay > 0 ? delay * MICROSECONDS_PER_MILLISECOND : -int64(delay));
}

int32 timer_host2mac_time(tm_time_t time)
{
    const int64 total = to_microseconds(time);
    if (time.seconds < 0 || total < 0)
        return 0;
    if (total <= Limits::max())
        return int32(-total);
    // Past some 24 days even milliseconds overflow, and a wrapped count would read as due soon.
    return int32(std::min<int64>(total / MICROSECONDS_PER_MILLISECOND, Limits::max()));
}
