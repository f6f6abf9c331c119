/*
 * Answers the PSP's clock calls from the desktop's clocks. The date comes from the system clock in
 * the local time zone, and the ticks from the steady clock, so that setting the desktop's time
 * cannot turn them back.
 */
#include <psprtc.h>

#include <chrono>
#include <ctime>

namespace {

using Tick = std::chrono::microseconds;

}  // namespace

int sceRtcGetCurrentClockLocalTime(ScePspDateTime *time)
{
    using Clock = std::chrono::system_clock;
    const auto now = Clock::now();
    // Rounding down, not towards zero, keeps the microseconds below from 0 to 999999 even before
    // 1970.
    const auto second = std::chrono::floor<std::chrono::seconds>(now);
    const std::time_t since_epoch = Clock::to_time_t(second);
    std::tm local{};
    localtime_r(&since_epoch, &local);

    // A tm counts years from 1900 and months from 0.
    time->year = local.tm_year + 1900;
    time->month = local.tm_mon + 1;
    time->day = local.tm_mday;
    time->hour = local.tm_hour;
    time->minute = local.tm_min;
    time->second = local.tm_sec;
    time->microsecond = std::chrono::floor<std::chrono::microseconds>(now - second).count();
    return 0;
}

u32 sceRtcGetTickResolution()
{
    return Tick::period::den;
}

int sceRtcGetCurrentTick(u64 *tick)
{
    *tick = std::chrono::floor<Tick>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return 0;
}
