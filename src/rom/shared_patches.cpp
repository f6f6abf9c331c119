#include "rom/shared_patches.h"

#include "mac_os.h"
#include "machine.h"
#include "rom/rom_drivers.h"
#include "rom/rom_patches.h"

namespace {

constexpr uint16 jCheckLoad = 0x07F0;

// clang-format off

// A0 points at the data buffer's address, the completion routine and that routine's data. Our bus
// answers at once, so the routine is called from here.
constexpr uint16 adbop_patch[] = {
    EOP_ADB_OP,
    0x48E7, 0x70F0,   //       MOVEM.L D1-D3/A0-A3,-(A7)
    0x2648,           //       MOVEA.L A0,A3
    0x4AAB, 4,        //       TST.L   4(A3)
    0x6700, 0x0018,   //       BEQ.W   none
    0x2053,           //       MOVEA.L (A3),A0
    0x226B, 4,        //       MOVEA.L 4(A3),A1
    0x246B, 8,        //       MOVEA.L 8(A3),A2
    0x2678, ADBBase,  //       MOVEA.L ADBBase,A3
    0x4E91,           //       JSR     (A1)
    moveq(0, 0),
    0x6000, 0x0004,   //       BRA.W   out
    moveq(-1, 0),     // none:
    0x4CDF, 0x0F0E,   // out:  MOVEM.L (A7)+,D1-D3/A0-A3
};

// Loads a resource, whose type is in D3, as the ROM would have, and then shows it to CheckLoad.
constexpr uint16 CHECK_LOAD[] = {
    0x2F03,              // MOVE.L  D3,-(A7)
    0x2078, jCheckLoad,  // MOVEA.L jCheckLoad,A0
    0x4E90,              // JSR     (A0)
    0x221F,              // MOVE.L  (A7)+,D1
    EOP_CHECK_LOAD,
    RTS,
};

// clang-format on

// Writes a subroutine that runs its body with interrupts masked.
void put_masked_routine(CodeWriter &code, std::span<const uint16> body)
{
    code.put(0x40E7);          // MOVE SR,-(A7)
    code.put(0x007C, 0x0700);  // ORI  #$0700,SR
    code.put_words(body);
    code.put(0x46DF, RTS);  // MOVE (A7)+,SR
}

void replace_time_manager(CodeWriter &rom, const ServiceSites &sites)
{
    rom.at(sites.ins_time).put(EOP_INS_TIME, RTS);
    put_masked_routine(rom.at(sites.rmv_time), {{EOP_RMV_TIME}});
    put_masked_routine(rom.at(sites.prime_time), {{EOP_PRIME_TIME}});

    // Microseconds takes the room that PrimeTime no longer needs.
    microseconds_offset = rom.position();
    rom.put(EOP_MICROSECONDS, RTS);
}

}  // namespace

void replace_services(CodeWriter &rom, const ServiceSites &sites)
{
    put_masked_routine(rom.at(sites.adb_op), adbop_patch);
    replace_time_manager(rom, sites);
    rom.at(sites.scsi_dispatch).put_words(SCSI_DISPATCH);

    rom.at(sites.check_load).put_jump(machine().rom_base + sony_offset + CHECK_LOAD_GLUE);
    rom.at(sony_offset).skip(CHECK_LOAD_GLUE).put_words(CHECK_LOAD);

    // The ROM's PutScrap stays as it is. The trap is pointed at this glue once Mac OS is starting.
    PutScrapPatch = machine().rom_base + sony_offset + PUT_SCRAP_GLUE;
    rom.at(sony_offset).skip(PUT_SCRAP_GLUE);
    rom.put(EOP_PUT_SCRAP).put_jump(machine().rom_base + sites.put_scrap);
}
