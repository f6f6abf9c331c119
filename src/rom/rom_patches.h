// Rewriting the ROM in memory, so that Mac OS starts on a machine that has none of its hardware.
#pragma once

#include "types.h"

// Needs the machine in use, the screen and the memory map. False if the ROM lacks something that
// must be patched, or points outside its area; it is then half patched, and must not be run.
bool PatchROM();

// What patching leaves for the emulator operations. All but the last are ROM offsets.
inline uint32 UniversalInfo;        // The record that describes the machine. 32-bit ROM only.
inline uint32 sony_offset;          // The storage drivers, their icons and the glue routines.
inline uint32 serd_offset;          // The serial drivers.
inline uint32 microseconds_offset;  // The code of the Microseconds trap.
inline uint32 PutScrapPatch;        // The Mac address of the PutScrap glue.
