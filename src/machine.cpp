/*
 * Turns a ROM version into a description of the Mac that runs it, and keeps the chosen one, which
 * use_machine copies in and machine() returns by reference.
 */
#include "machine.h"

#include <algorithm>

namespace {

constexpr uint32 ROM_BASE_CLASSIC = 0x00400000;
constexpr uint32 ROM_BASE_32 = 0x40800000;
static_assert(ROM_BASE_CLASSIC <= MAC_RAM_SIZE);

Machine machine_in_use;

}  // namespace

std::optional<Machine> machine_for_rom(uint16 rom_version, int32 cpu, bool fpu)
{
    switch (rom_version) {
    case ROM_VERSION_CLASSIC:
        // Its RAM ends where the ROM begins.
        return Machine{rom_version, CPU_68000, false, true, ROM_BASE_CLASSIC, ROM_BASE_CLASSIC};
    case ROM_VERSION_32: {
        const Machine quadra{rom_version, DEFAULT_CPU, false, false, MAC_RAM_SIZE, ROM_BASE_32};
        // A request for CPU_68000 is raised to CPU_68020 here.
        return with_processor(quadra, std::clamp<int32>(cpu, CPU_68020, CPU_68040), fpu);
    }
    default: return std::nullopt;
    }
}

Machine with_processor(Machine machine, int cpu, bool fpu)
{
    machine.cpu = cpu;
    // A 68040 gets its FPU even if fpu is false.
    machine.fpu = fpu || cpu == CPU_68040;
    return machine;
}

const Machine &machine()
{
    return machine_in_use;
}

void use_machine(const Machine &machine)
{
    machine_in_use = machine;
}
