#include "rom/emul_op.h"

#include "cpu/memory.h"
#include "drivers/adb.h"
#include "drivers/audio.h"
#include "drivers/cdrom.h"
#include "drivers/disk.h"
#include "drivers/ether.h"
#include "drivers/scsi.h"
#include "drivers/serial.h"
#include "drivers/sony.h"
#include "drivers/timer.h"
#include "drivers/toolbox.h"
#include "drivers/video.h"
#include "host/clip.h"
#include "host/host_time.h"
#include "host/interrupts.h"
#include "host/xpram.h"
#include "mac_os.h"
#include "machine.h"
#include "macos_util.h"
#include "psp/video_psp.h"
#include "rom/boot_ops.h"
#include "rom/clock_chip.h"
#include "rom/rom_drivers.h"
#include "rom/rsrc_patches.h"

#include <pspdebug.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16 trapDoVBLTask = 0xA072;
constexpr uint32 Time = 0x020C;  // The date and time, in seconds since 1904.

// The selectors of the SCSI Manager.
enum : uint32 {
    scsiReset,
    scsiGet,
    scsiSelect,
    scsiCmd,
    scsiComplete,
    scsiRead,
    scsiWrite,
    scsiRBlind = 8,
    scsiWBlind,
    scsiStat,
    scsiSelAtn,
    scsiMsgIn,
    scsiMsgOut,
    scsiMgrBusy,
};

// The SCSI Manager's stack: the return address, the selector, and the arguments of the routine.
constexpr uint32 SCSI_SELECTOR = 4;
constexpr uint32 SCSI_ARGUMENTS = 6;

// PutScrap(length, theType, source) above its return address. Pascal pushes the first one first.
constexpr uint32 SCRAP_SOURCE = 4;
constexpr uint32 SCRAP_TYPE = 8;
constexpr uint32 SCRAP_LENGTH = 12;

struct PascalResult {
    int32 value;
    uint32 argument_bytes;
};

// The arguments lie from sp upwards, the last one first.
PascalResult call_scsi_routine(uint32 selector, uint32 sp)
{
    switch (selector) {
    case scsiReset: return {SCSIReset(), 0};
    case scsiGet: return {SCSIGet(), 0};
    case scsiSelect:
    case scsiSelAtn: return {SCSISelect(uint8(mac_read16(sp))), 2};
    case scsiCmd: return {SCSICmd(uint16(mac_read16(sp)), mac_read32(sp + 2)), 6};
    case scsiComplete:
        return {SCSIComplete(mac_read32(sp), mac_read32(sp + 4), mac_read32(sp + 8)), 12};
    case scsiRead:
    case scsiRBlind: return {SCSIRead(mac_read32(sp)), 4};
    case scsiWrite:
    case scsiWBlind: return {SCSIWrite(mac_read32(sp)), 4};
    case scsiStat: return {SCSIStat(), 0};
    case scsiMsgIn: return {noErr, 4};
    case scsiMsgOut: return {noErr, 2};
    case scsiMgrBusy: return {SCSIMgrBusy(), 0};
    default:
        pspDebugScreenPrintf("The Mac called the SCSI Manager with selector %u, which it does not "
                             "have.\n",
                             unsigned(selector));
        stop_emulation(EXIT_FAILURE);
        return {noErr, 0};
    }
}

// Above the arguments lies room for the result. The 68k code that follows makes A1 the stack
// pointer, and returns through A0.
void dispatch_scsi(M68kRegisters &r)
{
    uint32 &sp = r.addr_regs[7];
    r.addr_regs[0] = mac_read32(sp);
    const uint32 selector = mac_read16(sp + SCSI_SELECTOR);
    sp += SCSI_ARGUMENTS;

    const PascalResult result = call_scsi_routine(selector, sp);
    r.addr_regs[1] = sp + result.argument_bytes;
    mac_write16(r.addr_regs[1], result.value);
}

// The flag is cleared before its work is done, so one that is raised meanwhile is not lost.
bool take_interrupt(uint32 flag)
{
    if (!(InterruptFlags & flag))
        return false;
    ClearInterruptFlag(flag);
    return true;
}

// A real Mac's clock chip interrupts once a second, for Mac OS to advance its Time. Here the
// host's clock sets it, so it changes once a second too.
void keep_time()
{
    mac_write32(Time, TimerDateTime());
}

void tick()
{
    keep_time();
    ADBInterrupt();
    TimerInterrupt();
    VideoInterrupt();
    SonyInterrupt();
    DiskInterrupt();
    CDROMInterrupt();

    // The video card, in slot 0, has no interrupt of its own to run its retrace tasks.
    if (machine().rom_version == ROM_VERSION_32)
        call_trap(trapDoVBLTask, 0);
}

// True if the 60 Hz routines ran.
bool serve_interrupts()
{
    const bool ticking = take_interrupt(IRQ_60HZ) && HasMacStarted();
    if (ticking)
        tick();
    if (take_interrupt(IRQ_SERIAL))
        SerialInterrupt();
    if (take_interrupt(IRQ_ETHER))
        EtherInterrupt();
    if (take_interrupt(IRQ_AUDIO))
        AudioInterrupt();
    return ticking;
}

void put_scrap(uint32 sp)
{
    if (const auto data = mac_span(mac_read32(sp + SCRAP_SOURCE), mac_read32(sp + SCRAP_LENGTH)))
        PutScrap(mac_read32(sp + SCRAP_TYPE), data->data(), int32(data->size()));
}

// As much of a range as there is memory for. Memory ends only where a bank does.
std::span<uint8> mapped_part(uint32 address, uint32 size)
{
    for (;;) {
        if (const auto bytes = mac_span(address, size))
            return *bytes;
        size -= std::min(size, (address + size - 1) % BANK_SIZE + 1);
    }
}

// The size in a block's header counts the header too, so that of a good resource at the very end
// of RAM or ROM reaches past it. Resources are patched in the ROM as well as in RAM.
void check_loaded_resource(uint32 type, int16 id, uint32 handle)
{
    const uint32 data = handle != 0 ? mac_read32(handle) : 0;
    if (data != 0)
        CheckLoad(type, id, mapped_part(data, mac_read32(data - 8) & 0xFFFFFF));
}

void block_move(uint32 source, uint32 destination, uint32 count)
{
    const auto from = mac_span(source, count);
    const auto to = mac_writable_span(destination, count);
    if (from && to)
        std::memmove(to->data(), from->data(), count);
}

}  // namespace

void EmulOp(uint16 opcode, M68kRegisters *r)
{
    auto &[d0, d1, d2, d3, d4, d5, d6, d7] = r->data_regs;
    auto &[a0, a1, a2, a3, a4, a5, a6, a7] = r->addr_regs;

    switch (opcode) {
    case EOP_MACHINE_RESET: reset_machine(*r); break;
    case EOP_BOOT_GLOBALS: fix_boot_globals(*r); break;
    case EOP_BOOT_STACK: a1 = boot_stack_address(); break;
    case EOP_RAM_SIZE: fix_ram_size(); break;
    case EOP_INSTALL_DRIVERS: install_devices(a0); break;
    case EOP_INSTALL_SERD: InstallSERD(); break;

    case EOP_CLOCK_PRAM:
        d1 = d2 = clock_chip_command(d1, d2);
        d0 = noErr;
        break;
    case EOP_XPRAM_TO_D1: d1 = XPRAM[uint8(d1)]; break;
    case EOP_XPRAM_TO_D0: d0 = XPRAM[uint8(d0)]; break;

    case EOP_SONY_OPEN: d0 = SonyOpen(a0, a1); break;
    case EOP_SONY_PRIME: d0 = SonyPrime(a0, a1); break;
    case EOP_SONY_CONTROL: d0 = SonyControl(a0, a1); break;
    case EOP_SONY_STATUS: d0 = SonyStatus(a0, a1); break;

    case EOP_DISK_OPEN: d0 = DiskOpen(a0, a1); break;
    case EOP_DISK_PRIME: d0 = DiskPrime(a0, a1); break;
    case EOP_DISK_CONTROL: d0 = DiskControl(a0, a1); break;
    case EOP_DISK_STATUS: d0 = DiskStatus(a0, a1); break;

    case EOP_CDROM_OPEN: d0 = CDROMOpen(a0, a1); break;
    case EOP_CDROM_PRIME: d0 = CDROMPrime(a0, a1); break;
    case EOP_CDROM_CONTROL: d0 = CDROMControl(a0, a1); break;
    case EOP_CDROM_STATUS: d0 = CDROMStatus(a0, a1); break;

    case EOP_VIDEO_DRIVER_OPEN: d0 = VideoDriverOpen(a0, a1); break;
    case EOP_VIDEO_DRIVER_CONTROL: d0 = VideoDriverControl(a0, a1); break;
    case EOP_VIDEO_DRIVER_STATUS: d0 = VideoDriverStatus(a0, a1); break;

    case EOP_SERIAL_OPEN: d0 = SerialOpen(a0, a1, int(d0)); break;
    case EOP_SERIAL_PRIME: d0 = SerialPrime(a0, a1, int(d0)); break;
    case EOP_SERIAL_CONTROL: d0 = SerialControl(a0, a1, int(d0)); break;
    case EOP_SERIAL_STATUS: d0 = SerialStatus(a0, a1, int(d0)); break;
    case EOP_SERIAL_CLOSE: d0 = SerialClose(a0, a1, int(d0)); break;

    case EOP_ETHER_OPEN: d0 = EtherOpen(a0, a1); break;
    case EOP_ETHER_CONTROL: d0 = EtherControl(a0, a1); break;
    case EOP_ETHER_READ_PACKET: EtherReadPacket(a0, a3, d3, d1); break;

    case EOP_INS_TIME: d0 = InsTime(a0, uint16(d1)); break;
    case EOP_RMV_TIME: d0 = RmvTime(a0); break;
    case EOP_PRIME_TIME: d0 = PrimeTime(a0, int32(d0)); break;
    case EOP_MICROSECONDS: Microseconds(a0, d0); break;

    case EOP_ADB_OP: ADBOp(uint8(d0), mac_read32(a0)); break;
    case EOP_SCSI_MANAGER: dispatch_scsi(*r); break;
    case EOP_INTERRUPT: d0 = serve_interrupts(); break;
    case EOP_PUT_SCRAP: put_scrap(a7); break;
    case EOP_CHECK_LOAD: check_loaded_resource(d1, int16(mac_read16(a2)), a0); break;
    case EOP_AUDIO_DISPATCH: d0 = AudioDispatch(a3, a4); break;
    case EOP_MEMMOVE: block_move(a0, a1, d0); break;

    case EOP_POWER_OFF: stop_emulation(EXIT_SUCCESS); break;
    default:
        pspDebugScreenPrintf("The Mac called emulator operation %04x, which does not exist.\n",
                             unsigned(opcode));
        stop_emulation(EXIT_FAILURE);
    }
}
