#include "rom/rom_patches_32.h"

#include "cpu/host_memory.h"
#include "mac_os.h"
#include "machine.h"
#include "rom/rom_drivers.h"
#include "rom/rom_patches.h"
#include "rom/rom_search.h"
#include "rom/shared_patches.h"
#include "rom/slot_rom.h"
#include "rom/universal_info.h"

namespace {

constexpr uint16 trapBlockMove = 0xA02E;
constexpr uint16 trapClkNoMem = 0xA053;
constexpr uint16 trapInsTime = 0xA058;
constexpr uint16 trapRmvTime = 0xA059;
constexpr uint16 trapPrimeTime = 0xA05A;
constexpr uint16 trapPowerOff = 0xA05B;
constexpr uint16 trapADBOp = 0xA07C;
constexpr uint16 trapSCSIDispatch = 0xA815;

// The low-memory words in which the ROM records how fast the machine runs a loop.
constexpr uint16 TimeDBRA = 0x0D00;
constexpr uint16 TimeSCCDB = 0x0D02;
constexpr uint16 TimeSCSIDB = 0x0B24;
constexpr uint16 TimeVIADB = 0x0CEA;

constexpr uint16 BufPtr = 0x010C;
constexpr uint16 SysZone = 0x02A6;

constexpr uint16 BSR_W = 0x6100;
constexpr uint16 MOVE_L_D1_D2 = 0x2401;
constexpr uint16 CPUSHA_BC = 0xF4F8;

// Some code exists only in the second half of a 1 MB ROM, and some has moved there. A search of
// that half needs no test of the size: in a small ROM it finds nothing.
bool is_large_rom()
{
    return ROMSize > 0x80000;
}

bool describe_machine(CodeWriter &rom)
{
    constexpr BytePattern universal_dat = "DC00 0505 3FFF 0100";
    const uint32 found = find_rom_data(0x3400, 0x3C00, universal_dat);
    if (!found)
        return false;
    UniversalInfo = found - hwCfgWord;

    // One byte for each NuBus slot. Only the first, whose declaration ROM is ours, is in use.
    rom.at(UniversalInfo + rom_long(UniversalInfo + nuBusInfoPtr)).put_byte(0x03);
    for (int slot = 1; slot < 16; slot++)
        rom.put_byte(0x08);

    constexpr uint8 QUADRA_900 = 0x0E;
    constexpr uint8 RESOURCES_WITHOUT_FPU = 0x04;
    rom.at(UniversalInfo + productKind).put_byte(QUADRA_900);
    if (!machine().fpu)
        rom.at(UniversalInfo + defaultRSRCs).put_byte(RESOURCES_WITHOUT_FPU);
    return true;
}

void patch_reset(CodeWriter &rom)
{
    // Be told the boot globals and the machine, instead of probing for them.
    rom.at(0x8C).put(EOP_MACHINE_RESET).put_jump(machine().rom_base + 0xBA);
    rom.at(0xC2).put_nops(17);

    // Report the emulated CPU.
    rom.at(0x7C0).put(moveq(int8(machine().cpu), 7), RTS);

    // CLR.L (A2)+; MOVE.W A2,D3; BNE.S: clear one long, not all up to the next 64 KB.
    constexpr BytePattern clear_globs_dat = "429A 360A 66FA";
    if (const uint32 found = find_rom_data(0xA00, 0xB00, clear_globs_dat))
        rom.at(found + 2).put_nops(2);
}

// There is no MMU to set up.
bool patch_mmu_setup(CodeWriter &rom)
{
    const auto find = [](const BytePattern &pattern) {
        return is_large_rom() ? find_rom_data(0x80000, 0x90000, pattern)
                              : find_rom_data(0x4000, 0x50000, pattern);
    };

    // CMPI.W #newest,D7; BHI.W: take any CPU, and go on with 0 in D0.
    constexpr BytePattern init_mmu_dat[] = {"0C47 0003 6200 FE", "0C47 0004 6200 FD"};
    const uint32 cpu_test = find(init_mmu_dat[is_large_rom()]);
    if (!cpu_test)
        return false;
    rom.at(cpu_test).put_nops(4).skip(2).put(moveq(0, 0), NOP);

    // BTST #13,D6; BEQ: always branch.
    constexpr BytePattern init_mmu2_dat = "0806 000D 67";
    if (const uint32 found = find(init_mmu2_dat))
        rom.at(found + 4).put_byte(BRA_S >> 8);

    // CMPI.B #1,-26(A6); BNE.S; MOVEM.L -24(A5),D0-D2/D7/A0-A1: never branch.
    constexpr BytePattern init_mmu3_dat = "0C2E 0001 FFE6 660C 4CED 0387 FFE8";
    const uint32 found = find(init_mmu3_dat);
    if (!found)
        return false;
    rom.at(found + 6).put(NOP);
    return true;
}

// Three routines read extended parameter RAM straight from the clock chip.
void patch_xpram_readers(CodeWriter &rom)
{
    // MOVEA.L A6,A3; LEA $50F00000,A0; BCLR #2,(A0)
    constexpr BytePattern read_xpram_dat = "264E 41F9 50F0 0000 0890 0002";
    // MOVEA.L A6,A3; BCLR #2,(A2); ROR.W #5,D1; ANDI.B #7,D1; ORI.B #$B8,D1
    constexpr BytePattern read_xpram2_dat = "264E 0892 0002 EA59 0201 0007 0001 00B8";
    for (const BytePattern &pattern : {read_xpram_dat, read_xpram2_dat}) {
        if (const uint32 found = find_rom_data(0x40000, 0x50000, pattern))
            rom.at(found).put(EOP_XPRAM_TO_D1, JMP_A6);
    }

    // MOVEM.L D0-D2/A1-A2,-(A7); ANDI.B #$70,D1; CMPI.B #$20,D1
    constexpr BytePattern read_xpram3_dat = "48E7 E060 0201 0070 0C01 0020";
    if (const uint32 found = find_rom_data(0x80000, 0x90000, read_xpram3_dat))
        rom.at(found).put(EOP_XPRAM_TO_D0, RTS);
}

bool patch_clock(CodeWriter &rom)
{
    // Where the trap is a stub, the routine starts MOVE SR,D2; ORI #$0700,SR; SWAP D2.
    constexpr BytePattern clk_no_mem_dat = "40C2 007C 0700 4842";
    uint32 routine = find_rom_trap(trapClkNoMem);
    if (routine && rom_word(routine) == JMP_A5)
        routine = find_rom_data(0xB0000, 0xB8000, clk_no_mem_dat);
    if (!routine)
        return false;
    rom.at(routine).put_words(CLOCK_ROUTINE);
    return true;
}

bool patch_chip_setup(CodeWriter &rom)
{
    // Correct the top of memory in the boot globals.
    rom.at(0x10E).put(EOP_BOOT_GLOBALS, NOP);

    // BTST #1,$0DD1; BEQ.S: no serial chip to set up.
    constexpr BytePattern init_scc_dat = "0838 0001 0DD1 6704";
    const uint32 init_scc = find_rom_data(0xA00, 0xA80, init_scc_dat);
    if (!init_scc)
        return false;
    rom.at(init_scc).put(RTS);

    // Some revisions have an instruction here that reaches for a chip at a fixed address.
    if (rom_long(0x4234) == 0x50F1A101)
        rom.at(0x4232).put_nops(5);

    // MOVEA.L 48(A0),A3; MOVE.B D0,D1; ASL.B #5,D1: no sound chip to set up.
    constexpr BytePattern init_asc_dat = "2668 0030 1200 EB01";
    if (const uint32 found = find_rom_data(0x4000, 0x5000, init_asc_dat))
        rom.at(found).put(JMP_A6);

    // Nor any other chip: these routines return at once, or are not called.
    rom.at(0x9A0).put(RTS);
    rom.at(0x9C0).put(RTS);
    rom.at(0x190).put_nops(2);
    rom.at(0x9F4C).put(RTS);
    rom.at(0xB0E2).put(0x4CDF, 0x1F3F, RTS);  // MOVEM.L (A7)+,D0-D5/A0-A4

    // Give the loop speeds a fixed value instead of measuring them.
    rom.at(0x800);
    for (const uint16 global : {TimeDBRA, TimeSCCDB, TimeSCSIDB, TimeVIADB})
        rom.put(0x31FC, 100, global);  // MOVE.W #100,global
    rom.put(RTS);
    return true;
}

// There is no machine-ID register at $5FFFFFFC.
void patch_model_probes(CodeWriter &rom)
{
    // MOVEA.L #$5FFFFFFC,A0; MOVEQ #7,D1; AND.L (A0),D1: leave out the read and what follows it.
    constexpr BytePattern model_id_dat = "207C 5FFF FFFC 7207 C290";
    if (const uint32 found = find_rom_data(0x40000, 0x50000, model_id_dat))
        rom.at(found + 8).put_nops(4);

    // LEA $5FFFFFFC,A2; MOVE.L (A2),D0: return 0, with Z set.
    constexpr BytePattern model_id2_dat = "45F9 5FFF FFFC 2012";
    if (const uint32 found = find_rom_data(0x4000, 0x5000, model_id2_dat))
        rom.at(found + 6).put(moveq(0, 0), 0xB040, JMP_A6);  // CMP.W D0,D0
}

bool patch_slots(CodeWriter &rom)
{
    if (!InstallSlotROM())
        return false;

    // LEA 10(PC),A2; CLR.L -(A7); MOVE.B (A1),D0: don't probe the slots.
    constexpr BytePattern nubus_dat = "45FA 000A 42A7 1011";
    if (const uint32 found = find_rom_data(0x5000, 0x6000, nubus_dat))
        rom.at(found + 6).put_nops(3);
    return true;
}

// Three calls in the start-up sequence are taken out. Each takes ten bytes from a LEA abs.L,A0,
// though some revisions make the second with a BSR.W.
bool remove_startup_calls(CodeWriter &rom)
{
    constexpr BytePattern lea_dat = "41F9";
    constexpr uint32 SECOND_CALL = 0x230;
    for (const uint32 place : {uint32{0x226}, SECOND_CALL, uint32{0x2EE}}) {
        uint32 call = find_rom_data(place, place + 4, lea_dat);
        if (!call && place == SECOND_CALL && rom_word(place) == BSR_W)
            call = place;
        if (!call)
            return false;
        rom.at(call).put_nops(5);
    }
    return true;
}

void patch_memory_size(CodeWriter &rom)
{
    // Point A0 at 1 KB below the middle of free memory, and be told the size of RAM.
    rom.at(0x490);
    rom.put(0x2038, BufPtr);   // MOVE.L  BufPtr,D0
    rom.put(0xD0B8, SysZone);  // ADD.L   SysZone,D0
    rom.put(0xE288);           // LSR.L   #1,D0
    rom.put(0x0880, 0);        // BCLR    #0,D0
    rom.put(0x0440, 0x0400);   // SUBI.W  #$400,D0
    rom.put(0x2040);           // MOVEA.L D0,A0
    rom.put(EOP_RAM_SIZE, RTS);

    // MOVE.L ([$0DDC],-70),D1; ADD.L ([$0DDC],-20),D1; MOVE.L D1,$1EF8: don't overwrite that size.
    constexpr BytePattern fix_memsize2_dat = "2230 81E2 0DDC FFBA D2B0 81E2 0DDC FFEC 21C1 1EF8";
    if (const uint32 found = find_rom_data(0x4C000, 0x4C080, fix_memsize2_dat))
        rom.at(found + 16).put_nops(2);
}

void patch_device_startup(CodeWriter &rom)
{
    // Install our drivers where the ROM would open its own.
    rom.at(0x1142).put(EOP_INSTALL_DRIVERS).put_nops(4).skip(4).put(NOP);

    // Start-up code that cannot run here, and lies in one of two places.
    if (rom_word(0xA8A8) == 0) {
        rom.at(0xB2C6A).put_nops(3);
        rom.at(0xB2D2E).put_nops(12).skip(4).put_nops(2);
    } else {
        rom.at(0xA8A8).put_nops(3);
        rom.at(0xA662).put_nops(5).skip(4).put_nops(2);
    }

    // Two routines take the value in D1 as it is. The second, MOVEA.L $0DD8,A1; ADDA.L 8(A1),A1,
    // would look up the base of a built-in frame buffer.
    rom.at(0x5B78).put(NOP, NOP, MOVE_L_D1_D2, BRA_S | 0x5E);
    constexpr BytePattern frame_base_dat = "2278 0DD8 D3E9 0008";
    if (const uint32 found = find_rom_data(0x8C000, 0x8D000, frame_base_dat))
        rom.at(found).put(MOVE_L_D1_D2, RTS);
}

// MOVEA.L $0CEC,A0; MOVE.B #$90,...: there is no second VIA to write to.
bool patch_second_via(CodeWriter &rom)
{
    constexpr BytePattern via2_dat = "2078 0CEC 117C 0090";
    const uint32 setup = find_rom_data(0xA000, 0xA400, via2_dat);
    if (!setup)
        return false;
    rom.at(setup + 4).put(RTS);

    constexpr BytePattern via2b_dat = "2078 0CEC 117C 0090 0013 4E75";
    if (const uint32 found = find_rom_data(0x40000, 0x44000, via2b_dat))
        rom.at(found + 4).put(RTS);
    return true;
}

// Two routines of a large ROM would ask the MMU about addresses. They flush the caches instead.
void patch_mmu_tests(CodeWriter &rom)
{
    // Trap $A08D; CMPI.L #$0C00,D1; BLT.S; NOP; CPUSHA BC
    constexpr BytePattern ptest_dat = "A08D 0C81 0000 0C00 6D06 4E71 F4F8";
    if (const uint32 found = find_rom_data(0x87000, 0x87800, ptest_dat))
        rom.at(found + 8).put(NOP);

    // CMPI.B #4,$012F; BLT.S; MOVEM.L D0-D4/A1-A2,-(A7)
    constexpr BytePattern ptest2_dat = "0C38 0004 012F 6D54 48E7 F860";
    if (const uint32 found = find_rom_data(0, ROMSize, ptest2_dat))
        rom.at(found + 8).put(NOP, CPUSHA_BC, NOP, moveq(0, 0), RTS);
}

void patch_memory_services(CodeWriter &rom)
{
    if (is_large_rom())
        patch_mmu_tests(rom);

    // MOVE.W #$A89F,D0; GetToolTrapAddress; MOVE.W #$A05C,D0; SetOSTrapAddress: keep trap $A05C.
    constexpr BytePattern memdisp_dat = "303C A89F A746 303C A05C A247";
    if (const uint32 found = find_rom_data(0x4F100, 0x4F180, memdisp_dat))
        rom.at(found + 10).put(NOP);

    // ADDA.L #$10000,A2; CMPA.L #$E00000,A2: end this driver's scan of memory at once.
    constexpr BytePattern edisk_dat = "D5FC 0001 0000 B5FC 00E0 0000";
    if (const uint32 driver = find_rom_resource(fourcc("DRVR"), 51)) {
        if (const uint32 found = find_rom_data(driver, driver + 0x10000, edisk_dat))
            rom.at(found + 8).put_long(0);
    }
}

bool replace_drivers(CodeWriter &rom)
{
    const uint32 floppy_driver = find_rom_resource(fourcc("DRVR"), 4);
    const uint32 serial_driver = find_rom_resource(fourcc("SERD"), 0);
    if (!floppy_driver || !serial_driver)
        return false;
    plant_storage_drivers(rom, floppy_driver);
    plant_serial_drivers(rom, serial_driver);
    return true;
}

bool replace_traps(CodeWriter &rom)
{
    bool all_found = true;
    const auto code_of = [&](uint16 trap) {
        const uint32 code = find_rom_trap(trap);
        all_found &= code != 0;
        return code;
    };

    replace_services(rom, {.adb_op = code_of(trapADBOp),
                           .ins_time = code_of(trapInsTime),
                           .rmv_time = code_of(trapRmvTime),
                           .prime_time = code_of(trapPrimeTime),
                           .scsi_dispatch = code_of(trapSCSIDispatch),
                           .check_load = 0x1B8F4,
                           .put_scrap = code_of(trapPutScrap)});
    rom.at(code_of(trapPowerOff)).put(EOP_POWER_OFF);
    rom.at(code_of(trapBlockMove)).put(EOP_MEMMOVE, moveq(noErr, 0), RTS);
    return all_found;
}

// The level-1 interrupt: a fixed value in place of the ROM's own choice, and then our routines.
void patch_interrupt(CodeWriter &rom)
{
    rom.at(0x9BC4).put(moveq(2, 0)).put_nops(4);
    rom.at(0xA29A).put_words(INTERRUPT_HOOK);
}

}  // namespace

bool patch_rom_32(CodeWriter &rom)
{
    if (!rom_resource_list_ends() || !describe_machine(rom))
        return false;

    patch_reset(rom);
    if (!patch_mmu_setup(rom))
        return false;

    patch_xpram_readers(rom);
    if (!patch_clock(rom) || !patch_chip_setup(rom))
        return false;

    patch_model_probes(rom);
    if (!patch_slots(rom) || !remove_startup_calls(rom))
        return false;

    patch_memory_size(rom);
    patch_device_startup(rom);
    if (!patch_second_via(rom))
        return false;

    patch_memory_services(rom);
    if (!replace_drivers(rom) || !replace_traps(rom))
        return false;

    patch_interrupt(rom);

    // The floating-point package needs no patch, but must be there.
    return find_rom_resource(fourcc("PACK"), 4) != 0 && !rom.overran();
}
