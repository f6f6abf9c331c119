/*
 * Describes the emulated machine to the Mac's start-up code, taking RAM size, ROM base and FPU
 * from machine(). Nothing is kept here between calls: each result goes into the 68k's registers or
 * the Mac's memory. The bank list in A6 and the corrected sizes both rest on the same ram_size, so
 * they agree.
 */
#include "rom/boot_ops.h"

#include "cpu/host_memory.h"
#include "cpu/memory.h"
#include "drivers/ether.h"
#include "drivers/timer.h"
#include "drivers/toolbox.h"
#include "mac_os.h"
#include "machine.h"
#include "rom/rom_drivers.h"
#include "rom/rom_patches.h"
#include "rom/universal_info.h"

#include <algorithm>

namespace {

constexpr uint16 trapSetToolTrapAddress = 0xA647;

constexpr uint32 ASCBase = 0x0CC0;
constexpr uint32 LOGICAL_RAM_SIZE = 0x1EF4;
constexpr uint32 PHYSICAL_RAM_SIZE = 0x1EF8;

uint32 top_of_ram()
{
    return RAMBaseMac + machine().ram_size;
}

// The boot globals are a list of the banks of RAM, in a cleared page at its top.
uint32 build_boot_globals()
{
    constexpr uint32 CLEARED_SIZE = 0x1000;
    constexpr uint32 END_OF_BANKS = 0xFFFFFFFF;
    if (const auto top = mac_writable_span(top_of_ram() - CLEARED_SIZE, CLEARED_SIZE))
        std::ranges::fill(*top, 0);

    // The list lies inside the page cleared above, so the clearing has to come first. With 8 MB it
    // starts 0x7FFFE4 above RAMBaseMac, and its three longs fill 12 of the last 28 bytes.
    const uint32 globals = top_of_ram() - 0x1C;
    mac_write32(globals, RAMBaseMac);
    mac_write32(globals + 4, machine().ram_size);
    mac_write32(globals + 8, END_OF_BANKS);
    return globals;
}

// Mac OS reaches the sound chip through ASCBase, so a block of RAM can stand in for its registers.
void fake_sound_chip()
{
    constexpr uint32 CHIP_SIZE = 0x1000;
    constexpr uint32 ascVersion = 0x800;
    const uint32 chip = call_trap(trapNewPtrSysClear, CHIP_SIZE);
    mac_write8(chip + ascVersion, 0x0F);
    mac_write32(ASCBase, chip);
}

}  // namespace

void reset_machine(M68kRegisters &r)
{
    constexpr uint32 HAS_FPU = 0x10000000;
    constexpr uint32 FIRST_STACK = 0x10000;

    TimerReset();
    EtherReset();
    r.addr_regs[6] = build_boot_globals();
    r.addr_regs[7] = RAMBaseMac + FIRST_STACK;

    const uint32 info = machine().rom_base + UniversalInfo;
    r.data_regs[0] = mac_read32(info + basesValid);
    r.data_regs[1] = mac_read32(info + extValid);
    // The ROM's own FPU bit is masked out and follows the emulated machine instead; the other bits
    // pass unchanged.
    r.data_regs[2] = (mac_read32(info + hwCfgWord) & ~HAS_FPU) | (machine().fpu ? HAS_FPU : 0);
    // The field holds an offset from info, not an address.
    r.addr_regs[0] = info + mac_read32(info + decoderInfoPtr);
    r.addr_regs[1] = info;
}

void fix_boot_globals(M68kRegisters &r)
{
    const uint32 memory_top = r.addr_regs[4] - 20;
    const uint32 mmu_type = r.addr_regs[4] - 26;
    const uint32 flags = r.addr_regs[4] - 25;
    mac_write32(memory_top, top_of_ram());
    mac_write8(mmu_type, 0);
    mac_write8(flags, mac_read8(flags) | 1);
    r.addr_regs[6] = top_of_ram();
}

// With 8 MB of RAM this is 6 MB above its start.
uint32 boot_stack_address()
{
    return RAMBaseMac + machine().ram_size * 3 / 4;
}

void fix_ram_size()
{
    // Taken before either size is overwritten, so the gap between them survives: with 8 MB and
    // 0x4000 reserved, the logical size becomes 0x7FC000.
    const uint32 reserved = mac_read32(PHYSICAL_RAM_SIZE) - mac_read32(LOGICAL_RAM_SIZE);
    mac_write32(PHYSICAL_RAM_SIZE, machine().ram_size);
    mac_write32(LOGICAL_RAM_SIZE, machine().ram_size - reserved);
}

void install_devices(uint32 pb)
{
    InstallDrivers(pb);
    call_trap(trapSetToolTrapAddress, trapPutScrap, PutScrapPatch);
    if (machine().rom_version == ROM_VERSION_32)
        fake_sound_chip();
}
