// Emulator operations: the reserved opcodes through which patched 68k code calls native code. On a
// real 68k they are MOVEQ with bit 8 set, which is illegal.
#pragma once

#include "cpu/glue.h"

enum : uint16 {
    EOP_RETURN_TO_HOST = 0x7100,  // Ends a nested run; never reaches EmulOp.
    EOP_DEBUG_STOP,
    EOP_POWER_OFF,
    EOP_MACHINE_RESET,
    EOP_CLOCK_PRAM,
    EOP_XPRAM_TO_D1,
    EOP_XPRAM_TO_D0,
    EOP_BOOT_GLOBALS,
    EOP_BOOT_STACK,
    EOP_RAM_SIZE,
    EOP_INSTALL_DRIVERS,
    EOP_INSTALL_SERD,
    EOP_SONY_OPEN = 0x710C,
    EOP_SONY_PRIME,
    EOP_SONY_CONTROL,
    EOP_SONY_STATUS,
    EOP_DISK_OPEN = 0x7110,
    EOP_DISK_PRIME,
    EOP_DISK_CONTROL,
    EOP_DISK_STATUS,
    EOP_CDROM_OPEN = 0x7114,
    EOP_CDROM_PRIME,
    EOP_CDROM_CONTROL,
    EOP_CDROM_STATUS,
    EOP_VIDEO_DRIVER_OPEN = 0x7118,
    EOP_VIDEO_DRIVER_CONTROL,
    EOP_VIDEO_DRIVER_STATUS,
    EOP_SERIAL_OPEN = 0x711B,
    EOP_SERIAL_PRIME,
    EOP_SERIAL_CONTROL,
    EOP_SERIAL_STATUS,
    EOP_SERIAL_CLOSE,
    EOP_ETHER_OPEN = 0x7120,
    EOP_ETHER_CONTROL,
    EOP_ETHER_READ_PACKET,
    EOP_ADB_OP = 0x7123,
    EOP_INS_TIME,
    EOP_RMV_TIME,
    EOP_PRIME_TIME,
    EOP_MICROSECONDS,
    EOP_SCSI_MANAGER,
    EOP_INTERRUPT,
    EOP_PUT_SCRAP,
    EOP_CHECK_LOAD,
    EOP_AUDIO_DISPATCH,
    EOP_MEMMOVE = 0x712F,
};

// Runs one operation, 0x7101 to 0x71FF, on a copy of the registers that the CPU then takes back.
void EmulOp(uint16 opcode, M68kRegisters *r);
