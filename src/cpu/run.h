// The run loop, and where opcodes without a handler end up.
#pragma once

#include "types.h"

#include <optional>

// 1 makes the innermost m68k_go return at its next SF_LEAVE.
extern int32 quit_program;

// Set by stop_emulation until the next m68k_reset: every m68k_go returns at its next SF_LEAVE, or
// at once.
extern std::optional<int> stop_status;

void m68k_go(int);

// Runs an emulator operation, or raises the line-A, line-F or illegal-instruction exception, from
// a handler that has not yet moved the fetch pointer.
void op_illg(uint32 opcode);
void op_illg_1(uint32 opcode);

// The same, with the fetch pointer on the opcode.
void refuse_opcode(uint32 opcode);

void mmu_op(uint32 opcode, uint16 extension);
