// The host as the fuzz targets see it: a clock that repeats from input to input, screens that show
// nothing, and a CD drive, a SCSI target, a serial port, a network and a sound stream, without
// which much of the drivers could not be reached. Mac OS's part is played here too.
#pragma once

#include "fuzz/mac.h"

// How they behave is kept in Mac memory, where an input can change it like anything else.
constexpr uint32 DEVICES_FAIL = FuzzedMac::CONTROLS;         // A byte.
constexpr uint32 DRIVES_EMPTY = FuzzedMac::CONTROLS + 1;     // A byte.
constexpr uint32 STICK_FULL = FuzzedMac::CONTROLS + 2;       // A byte.
constexpr uint32 NEXT_BLOCK = FuzzedMac::CONTROLS + 4;       // What the next allocation gives.
constexpr uint32 TRAP_PATCH = FuzzedMac::CONTROLS + 8;       // Unless 0, every trap calls it.
constexpr uint32 PACKET_HANDLER = FuzzedMac::CONTROLS + 12;  // Reads what the network brings.
constexpr uint32 CD_POSITION = FuzzedMac::CONTROLS + 16;
constexpr uint32 CD_CONTENTS = FuzzedMac::CONTROLS + 32;

// For FuzzedModel::adapt_handlers.
void serve_traps();

// Puts the devices, and the managers above them, as they were before any input. The storage drivers
// are left to the caller.
void reset_devices();
