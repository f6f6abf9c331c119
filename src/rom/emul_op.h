// The dispatcher of the emulator operations, the switchboard between patched 68k code and the
// native services. It may call any part of the system.
#pragma once

#include "cpu/glue.h"
#include "emul_opcodes.h"

// Runs one operation, 0x7101 to 0x71FF, on a copy of the registers that the CPU then takes back.
void EmulOp(uint16 opcode, M68kRegisters *r);
