// Identifying the ROM, and finding places in it. Every place is an offset from the start of the
// image, and a search that finds nothing gives 0.
#pragma once

#include "rom/byte_pattern.h"
#include "types.h"

// The word that says which Mac the image belongs to.
uint16 rom_version();

// False, after a message, if the image is shorter than any ROM of its version: a ROM that has lost
// its end would run into code that is not there.
bool rom_is_whole();

// Anything outside the image reads as 0.
uint16 rom_word(uint32 offset);
uint32 rom_long(uint32 offset);

// The first match that starts in [start, end) and lies wholly inside the image.
uint32 find_rom_data(uint32 start, uint32 end, const BytePattern &pattern);

// The code of a trap, whose word is given without flag bits.
uint32 find_rom_trap(uint16 trap);

// The data of a resource. With cont, the search goes on after the last match.
uint32 find_rom_resource(uint32 type, int16 id, bool cont = false);

// The entry of the resource list that matched last.
extern uint32 rsrc_ptr;

// False if the resource list runs in a circle.
bool rom_resource_list_ends();
