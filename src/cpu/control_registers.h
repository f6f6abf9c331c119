// The control registers as MOVEC reaches them.
#pragma once

#include "types.h"

// Each is false, with the illegal-instruction exception raised, if this model has no such register.
bool m68k_movec2(uint32 regno, uint32 &dest);
bool m68k_move2c(uint32 regno, uint32 src);
