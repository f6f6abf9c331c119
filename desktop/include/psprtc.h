// The real-time clock.
#pragma once

#include <psptypes.h>

struct ScePspDateTime {
    unsigned short year, month, day;  // January is month 1.
    unsigned short hour, minute, second;
    unsigned microsecond;
};

int sceRtcGetCurrentClockLocalTime(ScePspDateTime *time);

// Ticks in a second.
u32 sceRtcGetTickResolution();

// The count never goes back, even if the desktop's clock is set.
int sceRtcGetCurrentTick(u64 *tick);
