// The screen, as the display describes it and Mac OS is told about it, by the video driver and
// the declaration ROM.
#pragma once

#include "types.h"

enum : uint32 { DEPTH_1BIT, DEPTH_2BIT, DEPTH_4BIT, DEPTH_8BIT, DEPTH_16BIT, DEPTH_32BIT };

// The one screen, as Mac OS is told about it.
struct MonitorDesc {
    uint32 frame_base;
    uint32 row_bytes;
    uint32 width;
    uint32 height;
    uint32 depth_mode;
};

inline MonitorDesc VideoMonitor;
