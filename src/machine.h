// The Mac being emulated: its ROM, its processor, and how its address space is laid out. Start-up
// fixes all of this before the first 68k instruction runs.
#pragma once

#include "types.h"

#include <optional>

constexpr uint16 ROM_VERSION_CLASSIC = 0x0276;  // A 68000 machine with 24-bit addresses.
constexpr uint16 ROM_VERSION_32 = 0x067C;       // 32-bit clean, run as a Quadra 900.

enum : int { CPU_68000, CPU_68010, CPU_68020, CPU_68030, CPU_68040 };

// The Quadra 900's processor, without an FPU, which the 32-bit ROM runs on unless the preferences
// ask for others.
constexpr int DEFAULT_CPU = CPU_68030;
constexpr bool DEFAULT_FPU = false;

// What the Mac is: everything that the ROM's version decides, and the processor behind it.
struct Machine {
    uint16 rom_version;
    int cpu;
    bool fpu;
    bool twenty_four_bit;  // The low 16 MB repeat through the address space.
    uint32 ram_size;       // The RAM that the Mac sees, from RAMBaseMac.
    uint32 rom_base;
};

// The most RAM that a Mac has.
constexpr uint32 MAC_RAM_SIZE = 0xE00000;

// The Mac that a ROM of this version runs, or none for a version that cannot be patched. The
// 32-bit ROM runs on the processor and FPU asked for, within what a Quadra 900 could have.
std::optional<Machine> machine_for_rom(uint16 rom_version, int32 cpu = DEFAULT_CPU,
                                       bool fpu = DEFAULT_FPU);

// The same Mac on another processor, for tests. The 68040 always has its FPU.
Machine with_processor(Machine machine, int cpu, bool fpu);

// The Mac being emulated. Start-up chooses it once, before the memory is mapped.
const Machine &machine();
void use_machine(const Machine &machine);
