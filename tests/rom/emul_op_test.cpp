/*
 * Calls EmulOp directly with hand-made registers and checks which registers change, which fake
 * services are called with what, and what ends up in Mac memory. run() fills the registers with
 * recognisable values and returns the differences. FakeMacOs answers the Mac OS traps that an
 * operation makes and notes them in the same list as the services, so one take_calls() shows both
 * in order. That list and fake_result outlive a test, so tests empty the one and set the other
 * before they depend on them.
 */
#include "rom/emul_op.h"

#include "cpu/glue.h"
#include "cpu/registers.h"
#include "drivers/drives.h"
#include "host/interrupts.h"
#include "host/prefs.h"
#include "host/xpram.h"
#include "rom/fake_services.h"
#include "rom/patched_mac.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Address registers start at 8, so n < A0 tells the two kinds apart. The loops below also cover 4
// to 7, the data registers without a name here.
enum Register { D0, D1, D2, D3, A0 = 8, A1, A2, A3, A4, A5, A6, A7 };
using Registers = std::map<int, uint32>;

// Runs an operation, and gives the registers that it changed. Unless the test says otherwise, D3
// holds 0xD300D3, A1 holds 0xA100A1, and so on.
Registers run(uint16 opcode, const Registers &inputs = {})
{
    M68kRegisters r{};
    // Returns a reference, so the same helper both fills a register and reads it.
    const auto in = [](M68kRegisters &record, int n) -> uint32 & {
        return n < A0 ? record.data_regs[n] : record.addr_regs[n - A0];
    };
    // For A1, n is 9, which gives (0xA0 + 1) * 0x10001 = 0xA100A1. The halves are equal but the
    // bytes are not, so a value cut to a word or a byte shows.
    for (int n = D0; n <= A7; n++)
        in(r, n) = inputs.contains(n) ? inputs.at(n) : ((n < A0 ? 0xD0 : 0xA0) + n % 8) * 0x10001;

    M68kRegisters before = r;
    EmulOp(opcode, &r);
    Registers changed;
    for (int n = D0; n <= A7; n++) {
        // A register that is written with the value it already held does not count as changed.
        if (in(r, n) != in(before, n))
            changed[n] = in(r, n);
    }
    return changed;
}

// A Mac OS that notes its traps with D0 and A0. It has a unit table, and a heap of one block.
class FakeMacOs : public PatchedMac {
public:
    static constexpr uint32 BLOCK = 0x30000;
    static constexpr uint32 dce_of(uint32 unit) { return 0x40000 + unit * 0x100; }

    explicit FakeMacOs(MachineModel model = {}) : PatchedMac(model)
    {
        // Building the patched machine may have noted calls, which must not show up in a test's
        // list.
        take_calls();
        PrefsInit();
        mac_write32(UTableBase, UNIT_TABLE);
        on_trap(serve);
    }

private:
    static constexpr uint32 UNIT_TABLE = 0x20000;

    static void serve(uint16 trap, M68kRegisters &r)
    {
        // Noted before the answers below, so the list shows the registers as the trap received
        // them.
        note_call("trap", {trap, r.data_regs[0], r.addr_regs[0]});
        // An open request carries its driver name in the parameter block, so the address of that
        // name is noted as well.
        if (trap == 0xA000)
            note_call("named", {mac_read32(r.addr_regs[0] + ioNamePtr)});
        if (trap == trapNewPtrSysClear)
            r.addr_regs[0] = BLOCK;
        // Installs a driver. D0 holds the reference number, the complement of the unit: 0xFFFFFFC1
        // is unit 62, whose handle is 0x21000 + 62 * 4 = 0x210F8 and whose DCE is at 0x43E00.
        if (trap == 0xA43D || trap == 0xA53D) {
            const uint32 unit = ~r.data_regs[0];
            const uint32 handle = 0x21000 + unit * 4;
            mac_write32(UNIT_TABLE + unit * 4, handle);
            mac_write32(handle, dce_of(unit));
            // Only this form of the trap returns the handle; after the other one, the caller has
            // to look it up in the unit table.
            if (trap == 0xA53D)
                r.addr_regs[0] = handle;
        }
    }
};

TEST(EmulOp, HandsItsRegistersToEachService)
{
    const FakeMacOs mac;
    fake_result = ioErr;
    const auto expect_call = [](uint16 opcode, const std::string &call) {
        // ioErr is -36, so D0 must hold it sign-extended to 32 bits, and no other register may
        // change.
        EXPECT_EQ(run(opcode), (Registers{{D0, 0xFFFFFFDC}})) << call;
        EXPECT_EQ(take_calls(), Calls{call});
    };

    // The opcodes are consecutive: the fifteen names below take 0x710C to 0x711A, and the five
    // serial routines 0x711B to 0x711F. The order of the names therefore matters.
    uint16 opcode = 0x710C;
    for (const std::string name :
         {"SonyOpen", "SonyPrime", "SonyControl", "SonyStatus", "DiskOpen", "DiskPrime",
          "DiskControl", "DiskStatus", "CDROMOpen", "CDROMPrime", "CDROMControl", "CDROMStatus",
          "VideoDriverOpen", "VideoDriverControl", "VideoDriverStatus"})
        expect_call(opcode++, name + " A000A0 A100A1");
    for (const std::string name : {"Open", "Prime", "Control", "Status", "Close"})
        expect_call(opcode++, "Serial" + name + " A000A0 A100A1 D000D0");
    expect_call(0x7120, "EtherOpen A000A0 A100A1");
    expect_call(0x7121, "EtherControl A000A0 A100A1");
    // The trap word is the low half of D1, so 0xD100D1 is noted as D1.
    expect_call(0x7124, "InsTime A000A0 D1");
    expect_call(0x7125, "RmvTime A000A0");
    expect_call(0x7126, "PrimeTime A000A0 D000D0");
    expect_call(0x712C, "AudioDispatch A300A3 A400A4");

    // The fake moves both addresses up by one and both counts down by one, which shows that all
    // four registers are passed by reference and written back.
    EXPECT_EQ(run(0x7122),
              (Registers{{A0, 0xA000A1}, {A3, 0xA300A4}, {D3, 0xD300D2}, {D1, 0xD100D0}}));
    EXPECT_EQ(take_calls(), Calls{"EtherReadPacket A000A0 A300A3 D300D3 D100D1"});
    EXPECT_EQ(run(0x7127), (Registers{{A0, 0x01234567}, {D0, 0x89ABCDEF}}));
    EXPECT_EQ(run(0x712A), Registers{});
}

TEST(EmulOp, QuitsCleanlyOnlyForPowerOff)
{
    const FakeMacOs mac;
    const auto status_of = [](uint16 opcode, uint16 selector = 0) {
        M68kRegisters r{};
        // With A7 at zero, address 4 is where the SCSI Manager operation finds its selector, just
        // above the return address.
        mac_write16(4, selector);
        // Clears the stop request that the previous operation left behind, so that each one has to
        // make its own.
        regs.special_flags &= ~SF_END;
        EmulOp(opcode, &r);
        return stop_status();
    };
    EXPECT_EQ(status_of(0x7102), EXIT_SUCCESS);
    for (const uint16 opcode : {0x7101, 0x712D, 0x712E, 0x7130, 0x71FF}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(status_of(opcode), EXIT_FAILURE) << opcode;
        // With four hexadecimal digits the message takes 62 characters and a terminator, which
        // fits.
        char message[64];
        std::snprintf(message, sizeof message,
                      "The Mac called emulator operation %04x, which does not exist.\n", opcode);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
    }
    // 7 is a gap between valid selectors and 15 the first one past the end. 0x100 would pass as
    // selector 0 if its low byte alone were looked at.
    for (const uint16 selector : {7, 15, 0x100, 0xFFFF}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(status_of(EOP_SCSI_MANAGER, selector), EXIT_FAILURE) << selector;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "The Mac called the SCSI Manager with selector " + std::to_string(selector) +
                      ", which it does not have.\n");
    }
}

TEST(EmulOp, ResetDescribesTheMachine)
{
    for (const bool fpu : {false, true}) {
        const FakeMacOs mac({.fpu = fpu});
        // Fills the last 0x1000 bytes of RAM and the one before them. The check for FF 00 below
        // then shows that clearing starts exactly 0x1000 bytes from the end.
        poke(machine().ram_size - 0x1001, Bytes(0x1001, 0xFF));
        // The FPU shows up as a single bit of D2, 0x10000000. A6 is 0x1C below the end of RAM:
        // 0xE00000 - 0x1C = 0xDFFFE4.
        EXPECT_EQ(run(EOP_MACHINE_RESET), (Registers{{D0, 0x11112222},
                                                     {D1, 0x33334444},
                                                     {D2, fpu ? 0xDC000E05 : 0xCC000E05},
                                                     {A0, 0x40803540},
                                                     {A1, 0x40803500},
                                                     {A6, 0xDFFFE4},
                                                     {A7, 0x10000}}));
        EXPECT_EQ(take_calls(), (Calls{"TimerReset", "EtherReset"}));
        EXPECT_EQ(peek(0xDFFFE4, 16), hex("00000000 00E00000 FFFFFFFF 00000000"));
        EXPECT_EQ(peek(machine().ram_size - 0x1001, 2), hex("FF 00"));
    }
}

// The 68000 machine's RAM ends at 4 MB, where its ROM begins.
TEST(EmulOp, TellsTheStartUpCodeTheSizeOfMemory)
{
    const struct {
        MachineModel model;
        uint32 top, stack;
        const char *globals, *boot_globals, *sizes;
    } machines[] = {
        {{},
         0xE00000,
         0xA80000,
         "00000000 00E00000 FFFFFFFF",
         "00 81 1111 1111 00E00000",
         "00DF0000 00E00000"},
        {CLASSIC_MAC, 0x400000, 0x300000, "00000000 00400000 FFFFFFFF", "00 81 1111 1111 00400000",
         "003F0000 00400000"},
    };
    for (const auto &[model, top, stack, globals, boot_globals, sizes] : machines) {
        SCOPED_TRACE(top);
        const FakeMacOs mac(model);
        poke(top - 0x1001, Bytes(0x1001, 0xFF));
        EXPECT_EQ(run(EOP_MACHINE_RESET)[A6], top - 0x1C);
        EXPECT_EQ(peek(top - 0x1C, 12), hex(globals));
        EXPECT_EQ(peek(top - 0x1001, 2), hex("FF 00"));

        // Of these ten bytes the first must be cleared, the second gain its lowest bit (80 becomes
        // 81) and the last four become the top of memory. The 1111 words must survive.
        poke(0x3000 - 26, hex("FF 80 1111 1111 22222222"));
        EXPECT_EQ(run(EOP_BOOT_GLOBALS, {{A4, 0x3000}}), (Registers{{A6, top}}));
        EXPECT_EQ(peek(0x3000 - 26, 10), hex(boot_globals));

        // The stack goes at three quarters of memory: 0xE00000 * 3 / 4 = 0xA80000.
        EXPECT_EQ(run(EOP_BOOT_STACK), (Registers{{A1, stack}}));

        // The first long becomes the top of memory less 0x10000, and the second the top itself.
        poke(0x1EF4, hex("00300000 00310000"));
        EXPECT_EQ(run(EOP_RAM_SIZE), Registers{});
        EXPECT_EQ(peek(0x1EF4, 8), hex(sizes));
    }
}

TEST(EmulOp, InstallsAndOpensTheStorageDrivers)
{
    const FakeMacOs mac;
    EXPECT_EQ(run(EOP_INSTALL_DRIVERS, {{A0, 0x5000}}), Registers{});
    // Each driver is installed, has its handle locked and is then opened by name through the
    // parameter block at 0x5000. The name lies 0x12 bytes into the driver, hence 4080C112 for the
    // driver at 4080C100.
    EXPECT_EQ(take_calls(),
              (Calls{"trap A247 A093 4080910C", "trap A43D FFFFFFC1 4080C100", "trap A029 0 210F8",
                     "trap A000 0 5000", "named 4080C112", "trap A43D FFFFFFC2 4080C200",
                     "trap A029 0 210F4", "trap A000 0 5000", "named 4080C212",
                     "trap A647 A9FE 4080CC00", "trap A71E 1000 0"}));
    // The DCE starts with the driver's address and flags. The CD-ROM's flags, 6D04, lack just the
    // write bit that the disk's 6F04 has.
    EXPECT_EQ(peek(FakeMacOs::dce_of(62), 8), hex("4080C100 6F04 0000"));
    EXPECT_EQ(peek(FakeMacOs::dce_of(61), 8), hex("4080C200 6D04 0000"));
    // The cleared block from the last trap takes the place of the sound chip, so its address must
    // be stored where Mac OS looks for the chip.
    EXPECT_EQ(mac_read32(0x0CC0), FakeMacOs::BLOCK);
    EXPECT_EQ(mac_read8(FakeMacOs::BLOCK + 0x800), 0x0F);
}

TEST(EmulOp, LeavesOutTheCdRomOnRequestAndTheSoundChipOfAClassicMac)
{
    const FakeMacOs mac(CLASSIC_MAC);
    PrefsReplaceBool("nocdrom", true);
    run(EOP_INSTALL_DRIVERS, {{A0, 0x5000}});
    // Compared with the test above, the four CD-ROM entries and the final allocation are gone.
    EXPECT_EQ(take_calls(),
              (Calls{"trap A247 A093 41A990", "trap A43D FFFFFFC1 434780", "trap A029 0 210F8",
                     "trap A000 0 5000", "named 434792", "trap A647 A9FE 435280"}));
}

TEST(EmulOp, InstallsTheSerialDrivers)
{
    const FakeMacOs mac;
    // The four ports take units 5 to 8, so their reference numbers run from -6 (FFFFFFFA) to -9.
    EXPECT_EQ(run(EOP_INSTALL_SERD), Registers{});
    EXPECT_EQ(take_calls(), (Calls{"trap A53D FFFFFFFA 4080D100", "trap A029 0 21014",
                                   "trap A53D FFFFFFF9 4080D200", "trap A029 0 21018",
                                   "trap A53D FFFFFFF8 4080D300", "trap A029 0 2101C",
                                   "trap A53D FFFFFFF7 4080D400", "trap A029 0 21020"}));
    // The first is an input driver with the read bit, 4D00, and the other an output driver with
    // the write bit, 4E00.
    EXPECT_EQ(peek(FakeMacOs::dce_of(5), 8), hex("4080D100 4D00 0009"));
    EXPECT_EQ(peek(FakeMacOs::dce_of(8), 8), hex("4080D400 4E00 0009"));
}

class ClockChip : public testing::Test {
protected:
    static constexpr uint32 READ = 0x80;
    // Only the low byte, 0x40, is data for the chip; the rest shows whether D2 was replaced or
    // left alone.
    static constexpr uint32 DATA = 0xABCD40;

    // An extended command splits the address: its top three bits go to bits 0 to 2 and its low
    // five to bits 10 to 14. For 0x8A that is 0x38 | 4 | 10 << 10 = 0x283C.
    static constexpr uint32 extended(uint32 address)
    {
        return 0x38 | address >> 5 | address % 32 << 10;
    }

    // Each byte holds its own address, so a value that is read tells where it came from.
    ClockChip() { std::iota(XPRAM.begin(), XPRAM.end(), 0); }

    static uint32 send(uint32 command)
    {
        // The high half of D1 is filled with ones, which the operation must ignore.
        Registers out = run(EOP_CLOCK_PRAM, {{D1, 0xFFFF0000 | command}, {D2, DATA}});
        // run() leaves out an unchanged D2, so it is put back here. This lets the next check
        // demand in every case that D0 is cleared and D1 equals D2.
        out.try_emplace(D2, DATA);
        EXPECT_EQ(out, (Registers{{D0, 0}, {D1, out[D2]}, {D2, out[D2]}}));
        return out[D2];
    }

    static Bytes read_extended(std::initializer_list<uint32> addresses)
    {
        Bytes bytes;
        for (const uint32 address : addresses)
            bytes.push_back(send(READ | extended(address)));
        return bytes;
    }
};

TEST_F(ClockChip, HasClassicRegistersForTheDateAndTwentyBytes)
{
    for (uint32 number = 0; number < 32; number++) {
        if (number == 14 || number == 15)
            continue;  // These commands are the extended ones.
        // Numbers 16 to 31 and 8 to 11 make up the twenty bytes. Numbers 0 to 7 give the four
        // bytes of the date twice over, and the remaining two leave D2 as it was.
        const bool is_ram = number >= 16 || (number >= 8 && number < 12);
        const uint32 value = is_ram ? number : number < 8 ? 0x11 * (number % 4 + 1) : DATA;
        EXPECT_EQ(send(READ | number << 2 | 1), value);
        // The write follows the read because it replaces the byte in RAM. For a number that is not
        // RAM, XPRAM must stay untouched.
        EXPECT_EQ(send(number << 2 | 1), DATA);
        EXPECT_EQ(XPRAM[number], is_ram ? 0x40 : number);
    }
}

TEST_F(ClockChip, AdjustsExtendedBytesToSuitTheMachine)
{
    for (const bool classic : {false, true}) {
        const TestMachine mac(classic ? CLASSIC_MAC : MachineModel{});
        XPRAM[0x08] = 0xFF;
        XPRAM[0x8A] = 0x80;
        // Byte 0x8A reads with 5 added to its bits on both machines, 80 giving 85. Byte 0x08 loses
        // its low three bits on the classic one only, FF giving F8.
        EXPECT_EQ(read_extended({0x25, 0xFF, 0x08, 0x8A}), hex(classic ? "25FFF885" : "25FFFF85"));
        // Reading adjusts the answer, not the stored byte.
        EXPECT_EQ(XPRAM[0x8A], 0x80);
        // On the newer machine a write is adjusted too, both in D2 and in what is stored: 40
        // becomes 45.
        EXPECT_EQ(send(extended(0x8A)), classic ? DATA : DATA | 5);
        EXPECT_EQ(XPRAM[0x8A], classic ? 0x40 : 0x45);
    }
}

TEST_F(ClockChip, NamesANetworkUntilOneIsChosen)
{
    // While both bytes are zero, the four bytes from 0xE0 read as a default. Once 0xE1 is written,
    // the stored ones show through, including E2 and E3.
    XPRAM[0xE0] = XPRAM[0xE1] = 0;
    EXPECT_EQ(read_extended({0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4}), hex("DF 00F1000A E4"));
    send(extended(0xE1));
    EXPECT_EQ(read_extended({0xE0, 0xE1, 0xE2, 0xE3}), hex("0040E2E3"));
}

TEST_F(ClockChip, CanBeReadDirectly)
{
    EXPECT_EQ(run(EOP_XPRAM_TO_D1, {{D1, 0x12345678}}), (Registers{{D1, 0x78}}));
    // Unlike the clock command, a direct read makes no adjustment: 0x8A comes back as it is, not
    // as 0x8F.
    EXPECT_EQ(run(EOP_XPRAM_TO_D0, {{D0, 0x1234568A}}), (Registers{{D0, 0x8A}}));
}

TEST(EmulOp, TakesEachScsiRoutinesArgumentsOffTheStack)
{
    const struct {
        uint16 selector;
        Calls calls;
        uint32 argument_bytes;
        uint16 result = 0x0102;
    } CASES[] = {
        {0, {"SCSIReset"}, 0},
        {1, {"SCSIGet"}, 0},
        {2, {"SCSISelect 22"}, 2},
        {3, {"SCSICmd 1122 33445566"}, 6},
        {4, {"SCSIComplete 11223344 55667788 99AABBCC"}, 12},
        {5, {"SCSIRead 11223344"}, 4},
        {6, {"SCSIWrite 11223344"}, 4},
        {8, {"SCSIRead 11223344"}, 4},
        {9, {"SCSIWrite 11223344"}, 4},
        {10, {"SCSIStat"}, 0},
        {11, {"SCSISelect 22"}, 2},
        {12, {}, 4, 0},
        {13, {}, 2, 0},
        {14, {"SCSIMgrBusy"}, 0, 1},
    };
    const FakeMacOs mac;
    fake_result = 0x0102;
    for (const auto &[selector, calls, argument_bytes, result] : CASES) {
        // The stack from its top: return address, selector, up to twelve bytes of arguments, and
        // room for a result at the end of the longest list.
        poke(0x3000, hex("0BADC0DE 0000 11223344 55667788 99AABBCC FFFF"));
        mac_write16(0x3004, selector);
        // A0 gets the return address and A1 the place of the result, just past the arguments.
        // SCSICmd takes 6 bytes, so its result goes to 0x3006 + 6 = 0x300C.
        EXPECT_EQ(run(EOP_SCSI_MANAGER, {{A7, 0x3000}}),
                  (Registers{{A0, 0x0BADC0DE}, {A1, 0x3006 + argument_bytes}, {A7, 0x3006}}));
        EXPECT_EQ(take_calls(), calls);
        EXPECT_EQ(mac_read16(0x3006 + argument_bytes), result) << selector;
    }
}

TEST(EmulOp, DropsTicksUntilMacOsHasStarted)
{
    const FakeMacOs mac;
    // Not the mark that says Mac OS has started, but the same letters in another order. The tick
    // must be dropped and its flag cleared, while the other interrupts are still served.
    mac_write32(0x0CFC, fourcc("CSLW"));
    InterruptFlags = IRQ_60HZ | IRQ_SERIAL | IRQ_ETHER | IRQ_AUDIO;
    EXPECT_EQ(run(EOP_INTERRUPT), (Registers{{D0, 0}}));
    EXPECT_EQ(take_calls(), (Calls{"SerialInterrupt", "EtherInterrupt", "AudioInterrupt"}));
    EXPECT_EQ(InterruptFlags, 0);
    EXPECT_EQ(mac_read32(0x020C), 0U);
}

TEST(EmulOp, RunsATickInOrderAndLosesNothingRaisedMeanwhile)
{
    for (const bool classic : {false, true}) {
        const FakeMacOs mac(classic ? CLASSIC_MAC : MachineModel{});
        mac_write32(0x0CFC, fourcc("WLSC"));
        EXPECT_EQ(run(EOP_INTERRUPT), (Registers{{D0, 0}}));

        InterruptFlags = IRQ_60HZ;
        // Raises both flags in the middle of a tick. Ethernet is handled in the same run because
        // it comes after the tick, while the new tick must stay pending for the next run.
        during_redraw = [] { SetInterruptFlag(IRQ_60HZ | IRQ_ETHER); };
        EXPECT_EQ(run(EOP_INTERRUPT), (Registers{{D0, 1}}));
        Calls expected = {"ADBInterrupt",  "TimerInterrupt", "VideoInterrupt", "SonyInterrupt",
                          "DiskInterrupt", "CDROMInterrupt", "trap A072 0 0",  "EtherInterrupt"};
        if (classic)
            std::erase(expected, "trap A072 0 0");
        EXPECT_EQ(take_calls(), expected);
        EXPECT_EQ(InterruptFlags, IRQ_60HZ);
        EXPECT_EQ(mac_read32(0x020C), FAKE_DATE);  // Mac OS's clock.
    }
}

TEST(EmulOp, MovesBlocksThatOverlapButNoneThatLeaveMemoryOrEnterTheRom)
{
    const FakeMacOs mac;
    const auto move = [](uint32 from, uint32 to, uint32 count) {
        EXPECT_EQ(run(EOP_MEMMOVE, {{A0, from}, {A1, to}, {D0, count}}), Registers{});
    };
    const uint32 last = machine().ram_size - 6;
    poke(last, hex("01 02 03 04 05 06"));
    // Source and destination overlap by three bytes, so a plain forward copy would repeat 01
    // instead of moving 01 to 04.
    move(last, last + 1, 4);
    // Reading from the ROM is allowed; the last move below shows that writing to it is not.
    move(machine().rom_base + 9, last, 1);
    EXPECT_EQ(peek(last, 6), hex("7C 01 02 03 04 06"));

    // One byte more than fits before the end of RAM. The next count is so large that adding it to
    // an address wraps around.
    move(0x3000, last, 7);
    move(0x3000, last, 0xFFFFFFFF);
    move(0x70000000, last, 2);
    move(last, 0x70000000, 2);
    move(last, machine().rom_base + 8, 2);
    EXPECT_EQ(peek(last, 6), hex("7C 01 02 03 04 06"));
    EXPECT_EQ(mac_read16(machine().rom_base + 8), ROM_VERSION_32);
}

TEST(MountVolume, AsksEachDriverUntilOneOwnsTheFile)
{
    take_calls();
    fake_result = false;
    EXPECT_FALSE(MountVolume(nullptr));
    EXPECT_EQ(take_calls(), (Calls{"SonyMountVolume", "DiskMountVolume", "CDROMMountVolume"}));
    // With a driver that accepts the file, the search must end there and not ask the others.
    fake_result = true;
    EXPECT_TRUE(MountVolume(nullptr));
    EXPECT_EQ(take_calls(), Calls{"SonyMountVolume"});
}

}  // namespace
