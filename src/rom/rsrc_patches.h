// Patching the parts of Mac OS that arrive as resources, as each is loaded.
#pragma once

#include "types.h"

#include <span>

// The data may run on past the resource, to the end of its memory block. A patch that does not fit
// in it is left out whole.
void CheckLoad(uint32 type, int16 id, std::span<uint8> data);
