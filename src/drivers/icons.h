// The icons that the storage drivers show for their drives and disks.
#pragma once

#include "types.h"

#include <array>

// 32 by 32 pixels of one bit, a mask of the same size, and an empty "where" string.
using DriveIcon = std::array<uint8, 258>;

extern const DriveIcon SonyDriveIcon;
extern const DriveIcon SonyDiskIcon;
extern const DriveIcon DiskIcon;
extern const DriveIcon CDROMIcon;

// The Mac addresses of the copies that patching puts into the ROM.
inline uint32 SonyDriveIconAddr;
inline uint32 SonyDiskIconAddr;
inline uint32 DiskIconAddr;
inline uint32 CDROMIconAddr;
