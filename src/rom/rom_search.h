// Identifying the ROM, and finding places in it. Every place is an offset from the start of the
// image, and a search that finds nothing gives 0.
#pragma once

#include "types.h"

// Sets ROMVersion, and tells whether it is a version that can be patched.
bool CheckROM();

// The first match that starts in [start, end) and lies wholly inside the image.
uint32 find_rom_data(uint32 start, uint32 end, const uint8 *pattern, uint32 length);

// The code of a trap, whose word is given without flag bits.
uint32 find_rom_trap(uint16 trap);

// The data of a resource. With cont, the search goes on after the last match.
uint32 find_rom_resource(uint32 type, int16 id, bool cont = false);

// The entry of the resource list that matched last.
extern uint32 rsrc_ptr;
