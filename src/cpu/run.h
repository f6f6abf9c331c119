// The run loop, and where opcodes without a handler end up.
#pragma once

#include "types.h"

// Runs until SF_LEAVE or SF_END, the only reasons to return.
void m68k_go(int);

// Runs an emulator operation, or raises the line-A, line-F or illegal-instruction exception, from
// a handler that has not yet moved the fetch pointer.
void op_illg(uint32 opcode);
void op_illg_1(uint32 opcode);

// The same, with the fetch pointer on the opcode.
void refuse_opcode(uint32 opcode);

void mmu_op(uint32 opcode, uint16 extension);
