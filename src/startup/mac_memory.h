// The host memory behind the Mac's RAM and ROM, and the ROM file that fills the latter.
#pragma once

#include "types.h"

// The middle of SCRATCH_SIZE bytes that belong to nobody.
constexpr uint32 SCRATCH_SIZE = 0x10000;
extern uint8 *ScratchMem;

// These set the RAM and ROM variables of machine.h. Each gives a message and false if it fails.
bool allocate_mac_memory();
bool load_rom();

void free_mac_memory();
