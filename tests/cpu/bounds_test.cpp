// A program that strays must never take the host outside the Mac's memory. These tests have most
// force under AddressSanitizer.
#include "cpu/glue.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "cpu/run.h"
#include "support/bytes.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr uint32 UNMAPPED = 0x50000000;
constexpr uint32 ROM = 0x40800000;
constexpr MachineModel SMALL_ROM = {CPU_68030, false, ROM_VERSION_32, 0x80000};

// Areas that are followed by unmapped space.
constexpr struct {
    const char *name;
    MachineModel model;
    // The first address past the area.
    uint32 end;
} AREAS[] = {
    {"RAM", {}, MAC_RAM_SIZE},
    {"ROM", {}, ROM + ROM_AREA_SIZE},
    {"small ROM", SMALL_ROM, ROM + 0x80000},
    {"24-bit ROM", CLASSIC_MAC, 0xFF480000},
    {"frame buffer", {}, MAC_FRAME_BASE + 5 * BANK_SIZE},
};

// Writes through the host's pointer, so that it can write the ROM.
void plant(uint32 address, const Bytes &code)
{
    std::ranges::copy(code, mac_to_host(address));
}

// Runs from start and expects the run to end by itself, with a failure status and exactly one
// message. SF_END is cleared beforehand so that one machine can serve several runs in a row, as
// the loops over distances need.
void expect_orderly_end(uint32 start)
{
    set_pc(start);
    regs.special_flags &= ~SF_END;
    testing::internal::CaptureStderr();
    m68k_go(1);
    EXPECT_EQ(stop_status(), EXIT_FAILURE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Your Mac program just did something terribly stupid\n");
}

TEST(Bounds, GoingToUnmappedSpaceEndsTheRun)
{
    // Displacements count from the word after the opcode, so the bra.w at 0x4000 goes to 0x4002 -
    // 0x8000, which wraps round to 0xFFFFC002.
    const struct {
        const char *assembly;
        const char *code;
        const char *stack;
    } cases[] = {
        {"jmp $50000000", "4ef9 5000 0000", ""},
        {"jsr $e00000", "4eb9 00e0 0000", ""},
        {"rts", "4e75", "50000000"},
        {"rtd #0", "4e74 0000", "ffffffff"},
        {"rtr", "4e77", "0000 50000000"},
        {"rte", "4e73", "2700 50000000 0000"},
        {"trap #0", "4e40", ""},
        {"bra.w *-$7ffe", "6000 8000", ""},
        {"bsr.l *+$e00002", "61ff 00e0 0000", ""},
        {"moveq #1,d0; dbf d0,*-$7ffe", "7001 51c8 8000", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.assembly);
        const TestMachine mac;
        // Vector 32 belongs to trap #0, so that case leaves through the vector table.
        mac_write32(4 * 32, UNMAPPED);
        // The return instructions pop their target from here: rtr after a word of condition codes,
        // rte between a status word and a format word.
        poke(TestMachine::STACK, hex(c.stack));
        poke(TestMachine::CODE, hex(c.code));
        expect_orderly_end(TestMachine::CODE);
        // The run must end with the program counter in the code or just behind it, not at the
        // target. The subtraction is unsigned, so a counter below CODE fails as well.
        EXPECT_LT(current_pc() - TestMachine::CODE, hex(c.code).size() + 1);
    }
}

TEST(Bounds, BranchOutOfItsBlockLandsOnItsAddress)
{
    // Each branch crosses from one area into another. The first goes from 0x4002 by 0x407FC0FE to
    // 0x40800100, and the second wraps past the top of the address space to reach 0x4000.
    const struct {
        const char *assembly;
        MachineModel model;
        uint32 from;
        const char *code;
        uint32 to;
    } cases[] = {
        {"bra.l", {}, 0x4000, "60ff 407f c0fe", ROM + 0x100},
        {"bsr.l", {}, ROM, "61ff bf80 3ffe", 0x4000},
        {"bne.l", {}, 0x4000, "66ff 9fff bffe", MAC_FRAME_BASE},
        {"bra.s", CLASSIC_MAC, 0x3FFFF0, "601e", 0x400010},
        {"dbf", CLASSIC_MAC, 0x400000, "51c8 ffee", 0x3FFFF0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.assembly);
        const TestMachine mac(c.model);
        // The dbf counts D0 down from 1 to 0, and so takes its branch; from 0 it would fall
        // through.
        data_register(0) = 1;
        plant(c.from, hex(c.code));
        set_pc(c.from);
        TestMachine::step();
        EXPECT_EQ(current_pc(), c.to);
        // The host pointer has to follow the address into the new area, or the next fetch would
        // read the wrong code.
        EXPECT_EQ(fetch_pointer(), mac_to_host(c.to));
    }
}

TEST(Bounds, RunningOffTheEndOfAnAreaEndsTheRun)
{
    for (const auto &area : AREAS) {
        const TestMachine mac(area.model);

        // ori.b #0,d0 and moveq #$70,d0, which are the same at either alignment.
        for (const uint8 filler : {0x00, 0x70}) {
            plant(area.end - 8, Bytes(8, filler));
            // The distances cover odd and even starts, and starts at which an instruction
            // straddles the end.
            for (uint32 distance = 1; distance <= 8; distance++) {
                SCOPED_TRACE(testing::Message()
                             << area.name << ", " << distance << " from the end");
                expect_orderly_end(area.end - distance);
                // As the difference is unsigned, this fails both for a run that stops short of the
                // end and for one that gets 8 bytes or more past it.
                EXPECT_LT(current_pc() - area.end, 8U);
            }
        }

        // The longest instruction, with all but its start beyond the end.
        SCOPED_TRACE(area.name);
        plant(area.end - 4, hex("21b0 01f3"));  // move.l ([bd.l],od.l),([bd.l],od.l)
        expect_orderly_end(area.end - 4);
    }
}

TEST(Bounds, RunningOffTheEndOf24BitRamContinuesInTheRom)
{
    const TestMachine mac(CLASSIC_MAC);
    plant(machine().rom_base + 8, hex("7207 7100"));  // moveq #7,d1; leave
    // Starts in the last four bytes of RAM, so the moveq is reached only if execution passes
    // straight into the ROM.
    set_pc(machine().rom_base - 4);
    m68k_go(1);
    EXPECT_EQ(data_register(1), 7U);
    // The two-byte moveq at offset 8 has run, and the counter stays on the leave instruction after
    // it.
    EXPECT_EQ(current_pc(), machine().rom_base + 10);
}

TEST(Bounds, AccessAtTheLastByteLeavesTheGuardInPlace)
{
    for (const auto &area : AREAS) {
        SCOPED_TRACE(area.name);
        const TestMachine mac(area.model);
        const uint32 last = area.end - 1;
        // Both stores begin at the last byte of the area, so the word reaches one byte past the
        // end and the long word three.
        mac_write16(last, 0x1010);
        mac_write32(last, 0x10101010);
        // The word and the upper half of the long word cover the same two bytes, so they have to
        // agree whatever is read past the end.
        EXPECT_EQ(mac_read32(last) >> 16, mac_read16(last));
        // The stores above must not have damaged what ends a run here.
        expect_orderly_end(last);
        EXPECT_LT(current_pc() - area.end, 8U);
    }
}

TEST(Bounds, ProgramCounterIsKeptByItsBank)
{
    const TestMachine mac;
    set_pc(ROM + 0x12345);
    // The bases are rounded down to a bank of 64K, so 0x12345 gives 0x10000.
    EXPECT_EQ(regs.pc_base, ROM + 0x10000);
    EXPECT_EQ(regs.fetch_base, ROMBaseHost + 0x10000);

    // Straight-line code passes into the next bank unnoticed, and can still branch back.
    poke(0xFFFE, hex("4e71 60f0"));  // nop; bra.s *-14
    // The nop is the last word of its bank, and the branch the first of the next. It goes to
    // 0x10002 - 16 = 0xFFF2, below the bank it was fetched from.
    set_pc(0xFFFE);
    TestMachine::step();
    TestMachine::step();
    EXPECT_EQ(current_pc(), 0xFFF2U);
}

}  // namespace
