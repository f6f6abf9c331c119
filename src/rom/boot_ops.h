// The emulator operations that take Mac OS through its start, in place of hardware probes.
#pragma once

#include "cpu/glue.h"

// Builds the boot globals, and loads the registers that describe the machine.
void reset_machine(M68kRegisters &r);

// Corrects the boot globals that lie below A4, and loads A6 with the top of memory.
void fix_boot_globals(M68kRegisters &r);

uint32 boot_stack_address();

// Corrects the sizes of memory that Mac OS keeps in low memory.
void fix_ram_size();

// Installs the drivers, the PutScrap glue and a stand-in for the sound chip.
void install_devices(uint32 pb);
