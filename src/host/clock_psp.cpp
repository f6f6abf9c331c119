// The three kinds of time that the Mac needs, from the PSP's real-time clock.
#include "host/host_time.h"

#include <psprtc.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr std::chrono::local_days MAC_EPOCH{std::chrono::January / 1 / 1904};

uint64 microsecond_count()
{
    static const uint32 TicksPerMicroSecond =
        std::max<uint32>(sceRtcGetTickResolution() / MICROSECONDS_PER_SECOND, 1);
    u64 tick;
    sceRtcGetCurrentTick(&tick);
    return tick / TicksPerMicroSecond;
}

}  // namespace

uint32 TimerDateTime()
{
    using namespace std::chrono;
    ScePspDateTime now;
    sceRtcGetCurrentClockLocalTime(&now);
    const local_days date{year(now.year) / month(now.month) / day(now.day)};
    const seconds time_of_day = hours(now.hour) + minutes(now.minute) + seconds(now.second);
    return uint32((date - MAC_EPOCH + time_of_day).count());
}

void Microseconds(uint32 &hi, uint32 &lo)
{
    const uint64 count = microsecond_count();
    hi = uint32(count >> 32);
    lo = uint32(count);
}

void timer_current_time(tm_time_t &time)
{
    // The clock's own origin is too far back for 31 bits of seconds.
    static const uint64 origin = microsecond_count();
    const uint64 elapsed = microsecond_count() - origin;
    time = {int32(elapsed / MICROSECONDS_PER_SECOND), int32(elapsed % MICROSECONDS_PER_SECOND)};
}
