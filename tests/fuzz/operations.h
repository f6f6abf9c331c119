// What the operations target and its seeds agree on.
#pragma once

#include "support/test_machine.h"
#include "types.h"

// The Macs that the operations run on, and that the seeds are made for.
constexpr MachineModel OPERATION_MACHINES[] = {
    {},
    CLASSIC_MAC,
    {CPU_68040, true, ROM_VERSION_32, 0x80000},
};

constexpr uint8 OPERATION_COUNT = 0x31;  // The last is one that does not exist.

// Bits of an input's second byte.
enum : uint8 {
    BEFORE_MAC_OS = 0x01,  // No driver is open yet.
    LOCKED_IMAGES = 0x02,
    NO_STREAMS = 0x04,  // Neither network nor sound.
    WITH_PALETTE = 0x08,
    ABSOLUTE_MOUSE = 0x10,
};

constexpr uint16 kFormatAndCopy = 0x5343;
