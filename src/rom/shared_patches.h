// The replacement code that both ROMs get. They differ only in where it goes.
#pragma once

#include "rom/code_writer.h"
#include "rom/emul_op.h"

// The routine that talks to the clock chip. Its caller leaves the way back in A5.
constexpr uint16 CLOCK_ROUTINE[] = {EOP_CLOCK_PRAM, JMP_A5};

// The SCSI Manager. The operation leaves the caller's stack in A1 and the way back in A0.
constexpr uint16 SCSI_DISPATCH[] = {EOP_SCSI_MANAGER, 0x2E49 /* MOVEA.L A1,A7 */, JMP_A0};

// Goes into the level-1 handler. Unless the 60 Hz routines ran, the rest of the ROM's tick is
// passed over, by way of the code six bytes before this.
constexpr uint16 INTERRUPT_HOOK[] = {EOP_INTERRUPT, 0x4A80 /* TST.L D0 */, BEQ_S | uint8(-12)};

// The ROM offsets of the routines that are replaced or hooked.
struct ServiceSites {
    uint32 adb_op;
    uint32 ins_time;
    uint32 rmv_time;
    uint32 prime_time;
    uint32 scsi_dispatch;
    uint32 check_load;
    uint32 put_scrap;
};

// Needs sony_offset, for the glue. Sets microseconds_offset and PutScrapPatch.
void replace_services(CodeWriter &rom, const ServiceSites &sites);
