// The 68020's MULU.L, MULS.L, DIVU.L and DIVS.L, whose extension word chooses the registers, the
// signedness and the 64-bit form. The fetch pointer must be past the instruction.
#pragma once

#include "types.h"

void m68k_mull(uint32 opcode, uint32 src, uint16 ext);

// oldpc is the instruction's address, for the zero-divide exception.
void m68k_divl(uint32 opcode, uint32 src, uint16 ext, uint32 oldpc);
