// The CPU core as the rest of the system sees it: starting it, interrupting it, and calling 68k
// code from native code.
#pragma once

#include "types.h"

#include <optional>

// The registers as native code passes and receives them.
struct M68kRegisters {
    uint32 data_regs[8];
    uint32 addr_regs[8];
    uint16 sr_word;
};

// Maps memory and fills the dispatch table for the machine in use, for the CPU to run on the
// calling thread.
void Init680x0();
void Exit680x0();

// Resets the CPU and runs it until the emulation ends. Gives the status that the program is then
// to end with.
int Start680x0();

// Has every run of the CPU, the nested ones and the outermost, return after the instruction in
// progress, and Start680x0 give the status. The first request decides it. For the CPU thread.
void stop_emulation(int status);

// The status that stop_emulation gave, once SF_END is set.
std::optional<int> stop_status();

// Asks the CPU to look at InterruptFlags. The only call here that another thread may make.
void TriggerInterrupt();

// The level of the pending interrupt, 0 for none.
int intlev();

// Run a Mac OS trap, or a subroutine that ends in RTS, on the current 68k stack. D0-D7 and A0-A6
// go in and come out through the record.
void Execute68kTrap(uint16 trap, M68kRegisters *r);
void Execute68k(uint32 address, M68kRegisters *r);
