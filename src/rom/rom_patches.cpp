#include "rom/rom_patches.h"

#include "cpu/host_memory.h"
#include "host/code_cache.h"
#include "machine.h"
#include "rom/rom_drivers.h"
#include "rom/rom_patches_32.h"
#include "rom/shared_patches.h"

namespace {

constexpr uint16 ADDQ_4_A0 = 0x5888;

// There is one revision of this ROM, so every place is known and nothing can fail.
void patch_rom_classic(CodeWriter &rom)
{
    // Pass over the start-up code that cannot run without the real machine.
    rom.at(0x1C6C).put(moveq(0, 6));
    rom.at(0x1C40).put(BRA_S | 30);
    rom.at(0x0050).put_nops(2);
    rom.at(0x006A).put_nops(2);
    rom.at(0x3364).put(NOP);
    rom.at(0x011E).put_nops(2);
    rom.at(0x0D5A).put(BRA_S | 30);

    rom.at(0xA2C0).put_words(CLOCK_ROUTINE);

    // Bring in our own drivers and managers.
    rom.at(0x3F82A).put(EOP_INSTALL_DRIVERS).put_nops(3);
    plant_storage_drivers(rom, 0x34680);
    plant_serial_drivers(rom, 0x31BAE);
    replace_services(rom, {.adb_op = 0x3880,
                           .ins_time = 0x1A95C,
                           .rmv_time = 0x1A96A,
                           .prime_time = 0x1A984,
                           .scsi_dispatch = 0x1A206,
                           .check_load = 0xE740,
                           .put_scrap = 0x12794});

    // The level-1 interrupt: a fixed step in place of the ROM's own choice, and then our routines.
    rom.at(0x2B3A).put(ADDQ_4_A0, ADDQ_4_A0).put_nops(7);
    rom.at(0x2BE8).put_words(INTERRUPT_HOOK);
}

}  // namespace

bool PatchROM()
{
    // The whole area, since some fixed patches lie past the end of a small image.
    CodeWriter rom({ROMBaseHost, ROM_AREA_SIZE});

    if (machine().rom_version == ROM_VERSION_CLASSIC)
        patch_rom_classic(rom);
    else if (machine().rom_version != ROM_VERSION_32 || !patch_rom_32(rom))
        return false;

    FlushCodeCache(ROMBaseHost, ROMSize);
    return true;
}
