// Where the prefetching 68000 parts from the plain one: odd addresses, and stores into the next
// instruction.
#include "cases.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The state after an address error: the frame with its three recorded values, and whatever the
// instruction had done by then.
std::string fault(unsigned address, unsigned opcode, unsigned reached, const char *done = "")
{
    // The text takes at most 57 characters and its terminator, given a 16-bit opcode. A longer
    // format needs a larger buffer, or snprintf cuts it short.
    char frame[64];
    // The frame's 14 bytes fill the stack from 7ff2 up to the starting ISP of 8000: status, fault
    // address, opcode, a zero word, and the PC reached. For tst.w $8001.w they are 2700, ffff8001
    // (the short address sign-extended), 4a78, 0000 and 00004004.
    std::snprintf(frame, sizeof frame, "vector=3 isp=7ff2 @7ff2=2700'%08x'%04x'0000'%08x ", address,
                  opcode, reached);
    return frame + std::string(done);
}

// The same from user mode, so that A7 may be odd and the frame still lie in its usual place.
std::string user_fault(unsigned address, unsigned opcode, unsigned reached, const char *done = "")
{
    // This names @7ff2 a second time, so the later entry has to win: the stacked status is user
    // mode's 0000, not 2700, while SR itself becomes 2000.
    return fault(address, opcode, reached, done) + " sr=2000 @7ff2=0000";
}

// clang-format off

TEST(Prefetch, OddOperandFaultsBeforeAnyEffect)
{
    // A row gives the instruction, its words from 4000 on, the state set up and the state
    // expected. The PC in the frame shows how far fetching got: move.l 1(a0),0(a1) faults on its
    // source at 4004, before the destination's extension word, but move.l 0(a0),1(a1) faults on
    // its destination at 4006. In subi.l the fault lies at 6001 - 4 = 5ffd, yet no change of A1 is
    // expected.
    check_steps(MC68000_WITH_PREFETCH, {
        {"ori.w #1,(a0)+",     "0058 0001", "a0=5001", fault(0x5001, 0x0058, 0x4004)},
        {"subi.l #1,-(a1)",    "04a1 0000 0001", "a1=6001", fault(0x5FFD, 0x04A1, 0x4006)},
        {"ori.l #1,$5001.l",   "00b9 0000 0001 0000 5001", "", fault(0x5001, 0x00B9, 0x400A)},
        {"cmpi.w #1,17(pc)",   "0c7a 0001 0011", "", fault(0x4015, 0x0C7A, 0x4006)},
        {"move.l 1(a0),0(a1)", "2368 0001 0000", "", fault(0x5001, 0x2368, 0x4004)},
        {"move.l 0(a0),1(a1)", "2368 0000 0001", "", fault(0x6001, 0x2368, 0x4006)},
        {"move.w d0,-(a1)",    "3300", "a1=6001", fault(0x5FFF, 0x3300, 0x4002)},
        {"movea.w (a0)+,a1",   "3258", "a0=5001", fault(0x5001, 0x3258, 0x4002)},
        {"clr.l (a0)+",        "4298", "a0=5001", fault(0x5001, 0x4298, 0x4002)},
        {"neg.w 1(a0,d0.w)",   "4470 0001", "", fault(0x5001, 0x4470, 0x4004)},
        {"tst.w $8001.w",      "4a78 8001", "", fault(0xFFFF8001, 0x4A78, 0x4004)},
        {"move sr,-(a0)",      "40e0", "a0=5001", fault(0x4FFF, 0x40E0, 0x4002)},
        {"move (a0)+,ccr",     "44d8", "a0=5001", fault(0x5001, 0x44D8, 0x4002)},
        {"move (a0)+,sr",      "46d8", "a0=5001", fault(0x5001, 0x46D8, 0x4002)},
        {"chk.w (a0)+,d0",     "4198", "a0=5001", fault(0x5001, 0x4198, 0x4002)},
        {"addq.w #1,(a0)+",    "5258", "a0=5001", fault(0x5001, 0x5258, 0x4002)},
        {"divu.w -(a0),d0",    "80e0", "a0=5001", fault(0x4FFF, 0x80E0, 0x4002)},
        {"muls.w $5001.l,d0",  "c1f9 0000 5001", "", fault(0x5001, 0xC1F9, 0x4006)},
        {"add.w d0,-(a1)",     "d161", "a1=6001", fault(0x5FFF, 0xD161, 0x4002)},
        {"adda.w (a0)+,a1",    "d2d8", "a0=5001", fault(0x5001, 0xD2D8, 0x4002)},
        {"asr.w -(a0)",        "e0e0", "a0=5003", fault(0x5001, 0xE0E0, 0x4002)},
        {"cmpm.w (a0)+,(a1)+", "b348", "a0=5001", fault(0x5001, 0xB348, 0x4002)},
        {"subx.w -(a0),-(a1)", "9348", "a0=5001", fault(0x4FFF, 0x9348, 0x4002)},

        // MOVEM tests where it starts from, even with nothing to move.
        {"movem.l d0,-(a0)",   "48e0 8000", "a0=5001", fault(0x5001, 0x48E0, 0x4004)},
        {"movem.w (a0)+,d0",   "4c98 0001", "a0=5001", fault(0x5001, 0x4C98, 0x4004)},
        {"movem.l #0,1(a0)",   "48e8 0000 0001", "", fault(0x5001, 0x48E8, 0x4006)},
    });
}

TEST(Prefetch, EarlierStepsSurviveAFault)
{
    // The register of the operand that faults keeps its old value, but a source already read keeps
    // its step. DBF counts 5 down to 4 before it finds its target, 4002 + 11 = 4013, odd. UNLK
    // copies A0 to A7 before it pops, so USP is already 5001.
    check_steps(MC68000_WITH_PREFETCH, {
        {"move.w (a0)+,(a1)+", "32d8", "a1=6001", fault(0x6001, 0x32D8, 0x4002, "a0=5002")},
        {"move.l -(a0),(a1)",  "22a0", "a1=6001", fault(0x6001, 0x22A0, 0x4002, "a0=4ffc")},
        {"cmpm.w (a0)+,(a1)+", "b348", "a1=6001", fault(0x6001, 0xB348, 0x4002, "a0=5002")},
        {"addx.l -(a0),-(a1)", "d388", "a1=6001", fault(0x5FFD, 0xD388, 0x4002, "a0=4ffc")},
        {"dbf d0,*+$13",       "51c8 0011", "d0=5", fault(0x4013, 0x51C8, 0x4002, "d0=4")},
        {"unlk a0",            "4e58", "sr=0 a0=5001",
                               user_fault(0x5001, 0x4E58, 0x4002, "usp=5001")},
    });
}

TEST(Prefetch, OddBranchFaultsOnlyIfTaken)
{
    // Displacements count from 4002, so fffd in bne.w leads to 4002 - 3 = 3fff. The flags start
    // clear: BNE is taken and BEQ is not. DBNE finds its condition true and leaves D0 at 5, while
    // DBF takes D0 from 0 to ffff and falls through.
    check_steps(MC68000_WITH_PREFETCH, {
        {"bra.s *+$13",  "6011", "", fault(0x4013, 0x6011, 0x4002)},
        {"bne.w *-1",    "6600 fffd", "", fault(0x3FFF, 0x6600, 0x4002)},
        {"bsr.w *+$13",  "6100 0011", "", fault(0x4013, 0x6100, 0x4002)},
        {"bsr.l *+$13",  "61ff 0000 0011", "", fault(0x4013, 0x61FF, 0x4002)},
        {"bne.s *+1",    "66ff", "", fault(0x4003, 0x66FF, 0x4004)},
        {"beq.s *+1",    "67ff", "", ""},
        {"beq.w *+$13",  "6700 0011", "", ""},
        {"dbne d0,*+$13", "56c8 0011", "d0=5", ""},
        {"dbf d0,*+$13", "51c8 0011", "", "d0=ffff"},
    });
}

TEST(Prefetch, OddStackFaultsOnlySomeInstructions)
{
    // In user mode the odd stack pointer is USP, so the exception frame still goes to an even ISP.
    // The long at 7001 is what RTS pops.
    const char *odd = "sr=0 usp=7001 @7001=00001234";
    // A push from 7001 lands at 6ffd, where PEA and LINK fault but JSR and BSR store. RTE is
    // privileged and so needs the ISP itself odd, which puts its frame at 8001 - 14 = 7ff3.
    check_steps(MC68000_WITH_PREFETCH, {
        {"pea 2(a0)",   "4868 0002", odd, user_fault(0x6FFD, 0x4868, 0x4004)},
        {"link a0,#-8", "4e50 fff8", odd, user_fault(0x6FFD, 0x4E50, 0x4002)},
        {"rtd #8",      "4e74 0008", odd, user_fault(0x7001, 0x4E74, 0x4002)},
        {"rtr",         "4e77", odd, user_fault(0x7001, 0x4E77, 0x4002)},
        {"rte",         "4e73", "isp=8001",
                        "vector=3 isp=7ff3 @7ff3=2700'00008001'4e73'0000'00004002"},
        {"rts",         "4e75", odd, "pc=1234 usp=7005"},
        {"jsr (a0)",    "4e90", odd, "pc=5000 usp=6ffd @6ffd=00004002"},
        {"bsr.s *+$12", "6110", odd, "pc=4012 usp=6ffd @6ffd=00004002"},
    });
}

TEST(Prefetch, BytesAndJumpTargetsMayBeOdd)
{
    // MOVEP writes single bytes, 12 to 5001 and 34 to 5003. JMP, RTS and RTE end with an odd PC
    // and no fault in that step, unlike a taken branch.
    check_steps(MC68000_WITH_PREFETCH, {
        {"ori.b #1,(a0)",    "0010 0001", "a0=5001", "@5001=01"},
        {"movep.w d0,1(a0)", "0188 0001", "d0=1234", "@5001=120034"},
        {"lea 1(a0),a1",     "43e8 0001", "", "a1=5001"},
        {"jmp 1(a0)",        "4ee8 0001", "", "pc=5001"},
        {"rts",              "4e75", "@8000=00001235", "pc=1235 isp=8004"},
        {"rte",              "4e73", "@8000=2700'00001235", "pc=1235 isp=8006"},

        // The privilege test comes first.
        {"move (a0),sr", "46d0", "sr=0 a0=5001", "vector=8 sr=2000 isp=7ffa @7ffa=0000'00004000"},
    });
}

// In each, the first instruction stores into the second, which is movea.w #$1111,a2 unless named.
TEST(Prefetch, StoreMissesTheNextExtensionWord)
{
    // The closing 2 runs both instructions. In the first row the immediate of MOVEA lies at 4004:
    // memory there becomes 2222, but A2 gets the 1111 fetched earlier. With D0 = 367c the store
    // replaces the opcode at 4002, and the new one loads A3 instead.
    check_steps(MC68000_WITH_PREFETCH, {
        {"move.w d0,(a0)",  "3080 347c 1111", "a0=4004 d0=2222", "@4004=2222 a2=1111"},
        {"ori.w #2,(a0)",   "0050 0002 347c 1111", "a0=4006", "@4006=1113 a2=1111"},
        {"bchg d0,(a0)",    "0150 347c 1111", "a0=4004", "@4004=10 a2=1111"},
        {"clr.w (a0)",      "4250 347c 1111", "a0=4004", "@4004=0000 a2=1111 ccr=Z"},
        {"st (a0)",         "50d0 347c 1111", "a0=4005", "@4005=ff a2=1111"},
        {"tas (a0)",        "4ad0 347c 1111", "a0=4005", "@4005=91 a2=1111"},
        {"move sr,(a0)",    "40d0 347c 1111", "a0=4004", "@4004=2700 a2=1111"},
        {"add.w d0,(a0)",   "d150 347c 1111", "a0=4004 d0=1", "@4004=1112 a2=1111"},
        {"lsl.w (a0)",      "e3d0 347c 1111", "a0=4004", "@4004=2222 a2=1111"},
        {"abcd -(a1),-(a0)", "c109 347c 1111", "a0=4006 @5fff=01",
                            "a0=4005 a1=5fff @4005=12 a2=1111"},
        {"movem.w d0,(a0)", "4890 0001 347c 1111", "a0=4006", "@4006=0000 a2=1111"},
        {"movem.w d0,-(a0)", "48a0 8000 347c 1111", "a0=4008", "a0=4006 @4006=0000 a2=1111"},
        {"pea (a0)",        "4850 347c 1111", "isp=4008", "isp=4004 @4004=00005000 a2=1111"},

        // The opcode, and every word after the first extension, comes from memory.
        {"move.w d0,(a0)",  "3080 347c 1111", "a0=4002 d0=367c", "@4002=367c a3=1111"},
        {"move.l d0,(a0); movea.l #$11111111,a2", "2080 247c 1111 1111", "a0=4004 d0=22222222",
                            "@4004=22222222 a2=11112222"},
    }, 2);
    check_steps(MC68000, {
        {"move.w d0,(a0)",  "3080 347c 1111", "a0=4004 d0=2222", "@4004=2222 a2=2222"},
    }, 2);
}

TEST(Prefetch, SomeStoresComeBeforeTheRefill)
{
    // Here the second instruction sees the store. MOVEP puts 22 at 4007, the low byte of the
    // immediate, so A2 gets 1122. JSR pushes 00004002 at 4004 and jumps to 4002, whose immediate
    // is now the upper half, 0000.
    check_steps(MC68000_WITH_PREFETCH, {
        {"movep.w d0,0(a0)", "0188 0000 347c 1111", "a0=4007 d0=2200", "@4007=22 a2=1122"},
        {"jsr (a0)",   "4e90 347c 1111", "a0=4002 isp=4008", "isp=4004 @4004=00004002 a2=0"},
        {"bsr.w *+4",  "6100 0002 347c 1111", "isp=400a", "isp=4006 @4006=00004004 a2=0"},
        {"link a0,#0", "4e50 0000 347c 1111", "isp=400a a0=22220000",
                       "isp=4006 a0=4006 @4006=22220000 a2=2222"},
    }, 2);

    // LINK has its displacement by the time that it overwrites it.
    check_steps(MC68000_WITH_PREFETCH, {
        {"link a0,#-8", "4e50 fff8", "isp=4004", "isp=3ff8 a0=4000 @4000=00005000"},
    });
}

// clang-format on

}  // namespace
