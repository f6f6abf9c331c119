// Exception frames and the returns from them, the three stacks, tracing and interrupts.
#include "cases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// clang-format off

TEST(Exceptions, FourWordFrames)
{
    // The saved PC, 4000, is the address of the refused instruction itself, not of the next one.
    // The last word joins format 0 to the vector's offset, 4 * 4 = 0010, and the eight bytes take
    // the interrupt stack from 8000 to 7ff8.
    const char *illegal = "vector=4 isp=7ff8 @7ff8=2700'00004000'0010";
    // Trap #n goes through vector 32 + n and saves the address after itself: #15 gives 47, at
    // offset 47 * 4 = 00bc. Entry sets S and clears both trace bits but keeps the interrupt mask,
    // so c300 becomes 2300 while the frame holds the old c300. With vbr=5000, trap #0 reads its
    // handler's address from 5000 + 80.
    check_steps(MC68030, {
        {"trap #1",  "4e41", "sr=0 ccr=XC", "vector=33 sr=2000 isp=7ff8 @7ff8=0011'00004002'0084"},
        {"trap #15", "4e4f", "sr=c300", "vector=47 sr=2300 isp=7ff8 @7ff8=c300'00004002'00bc"},
        {"trap #0",  "4e40", "vbr=5000 @5080=00001234",
                     "pc=1234 isp=7ff8 @7ff8=2700'00004002'0080"},

        // Only an interrupt leaves the master stack: any other exception is served on it.
        {"trap #1",  "4e41", "sr=3700", "vector=33 msp=8ff8 @8ff8=3700'00004002'0084"},
        {"trap #1",  "4e41", "sr=d000", "vector=33 sr=3000 msp=8ff8 @8ff8=d000'00004002'0084"},
        {"_LoadSeg", "a9f0", "", "vector=10 isp=7ff8 @7ff8=2700'00004000'0028"},
        {"fnop",     "f280 0000", "", "vector=11 isp=7ff8 @7ff8=2700'00004000'002c"},
        {"illegal",        "4afc", "", illegal},
        {"bkpt #3",        "484b", "", illegal},
        {"callm #0,(a0)",  "06d0 0000", "", illegal},
        {"rtm d0",         "06c0", "", illegal},
        {"movec mmusr,d0", "4e7a 0805", "d0=1", illegal},
        {"movec d0,srp",   "4e7b 0807", "", illegal},
    });
    // A movec that names a control register the model lacks counts as an illegal instruction. VBR
    // is one that the 68010 has, and it takes the 5000 in a0.
    check_steps(MC68010, {
        {"movec cacr,d0", "4e7a 0002", "", illegal},
        {"movec d0,msp",  "4e7b 0803", "", illegal},
        {"movec a0,vbr",  "4e7b 8801", "", "vbr=5000"},
    });
}

// Format 2 adds the address of the instruction after the format word, so a handler can find both
// the culprit and the place to go on. For divs.w (16,a0),d0, which is three words long, the PC is
// 4006 and the added long 4000.
TEST(Exceptions, SixWordFramesRecordTheInstruction)
{
    // The condition codes are settled before SR is pushed, so the frame shows the new ones. With
    // d0=18000, chk.w looks at the low word, 8000, which is negative: N joins ZVC, and the frame
    // starts with 270f. With d0=10000, chk.l sees a positive value above its bound and clears N.
    // The postincrement of divu.l (a0)+ stands although the divide traps, hence a0=5004.
    check_steps(MC68030, {
        // A zero divide clears C alone.
        {"divu.w #0,d0",    "80fc 0000", "d0=5 ccr=NZVC",
                            "vector=5 ccr=NZV isp=7ff4 @7ff4=270e'00004004'2014'00004000"},
        {"divs.w (16,a0),d0", "81f0 0160 0010", "ccr=XC",
                            "vector=5 ccr=X isp=7ff4 @7ff4=2710'00004006'2014'00004000"},
        {"divu.l (a0)+,d1", "4c58 1001", "ccr=VC",
                            "vector=5 ccr=V a0=5004 isp=7ff4 @7ff4=2702'00004004'2014'00004000"},
        {"divs.l (16,a0),d1", "4c70 1801 0160 0010", "ccr=C",
                            "vector=5 ccr=- isp=7ff4 @7ff4=2700'00004008'2014'00004000"},
        {"divu.l d2,d1:d0", "4c42 0401", "ccr=NZVC",
                            "vector=5 ccr=NZV isp=7ff4 @7ff4=270e'00004004'2014'00004000"},
        {"divs.l d2,d1:d0", "4c42 0c01", "ccr=XC",
                            "vector=5 ccr=X isp=7ff4 @7ff4=2710'00004004'2014'00004000"},
        {"chk.w d1,d0",     "4181", "d0=18000 ccr=ZVC",
                            "vector=6 ccr=NZVC isp=7ff4 @7ff4=270f'00004002'2018'00004000"},
        {"chk.l (16,a0),d0", "4130 0160 0010", "d0=10000 ccr=N",
                            "vector=6 ccr=- isp=7ff4 @7ff4=2700'00004006'2018'00004000"},
        {"chk2.b (16,a0),d1", "00f0 1800 0160 0010", "d1=1",
                            "vector=6 ccr=C isp=7ff4 @7ff4=2701'00004008'2018'00004000"},
        {"trapv",           "4e76", "ccr=V", "vector=7 isp=7ff4 @7ff4=2702'00004002'201c'00004000"},
        {"trapt",           "50fc", "", "vector=7 isp=7ff4 @7ff4=2700'00004002'201c'00004000"},
        {"trapeq.w #1",     "57fa 0001", "ccr=Z",
                            "vector=7 isp=7ff4 @7ff4=2704'00004004'201c'00004000"},
        {"trapne.l #1",     "56fb 0000 0001", "",
                            "vector=7 isp=7ff4 @7ff4=2700'00004006'201c'00004000"},
    });
}

// The size of the frame tells the two models apart. The 68000 pushes PC and SR alone, six bytes
// down to 7ffa; the 68010 adds the format word, eight bytes down to 7ff8, but in format 0, without
// the address of the instruction.
TEST(Exceptions, FramesOfTheOlderModels)
{
    // A conditional branch to an odd address faults when it is taken and not before: beq with Z
    // clear passes, bra does not. The address error pushes 14 bytes, from 8000 to 7ff2, and leaves
    // the word at 7ffa as it was, which the abcd put there shows.
    check_steps(MC68000, {
        {"divu.w #0,d0", "80fc 0000", "ccr=NZVC", "vector=5 ccr=NZV isp=7ffa @7ffa=270e'00004004"},
        {"chk.w #-1,d0", "41bc ffff", "ccr=NZVC", "vector=6 ccr=ZVC isp=7ffa @7ffa=2707'00004004"},
        {"move ccr,d0",  "42c0", "", "vector=4 isp=7ffa @7ffa=2700'00004000"},
        {"bsr.l *+$100", "61ff 0000 00fe", "", "pc=4100 isp=7ffc @7ffc=00004006"},
        {"beq.s *+1",    "67ff", "", ""},
        {"bra.s *+1",    "60ff", "@7ffa=abcd",
                         "vector=3 isp=7ff2 @7ff2=2700'00004003'60ff'abcd'00004004"},
    });
    // The address error's frame has format a here, 32 bytes from 7fe0, with the offset 3 * 4 =
    // 00c. The ffff placed at 7fe8 and 7ffe must turn into 0: those words of the frame are
    // written, not skipped.
    check_steps(MC68010, {
        {"divu.w #0,d0", "80fc 0000", "ccr=NZVC",
                         "vector=5 ccr=NZV isp=7ff8 @7ff8=270e'00004004'0014"},
        {"chk.w #-1,d0", "41bc ffff", "ccr=NZVC",
                         "vector=6 ccr=ZVC isp=7ff8 @7ff8=2707'00004004'0018"},
        {"trapv",        "4e76", "ccr=V", "vector=7 isp=7ff8 @7ff8=2702'00004002'001c"},
        {"bra.s *+1", "60ff", "@7fe8=ffff @7ffe=ffff",
                      "vector=3 isp=7fe0 @7fe0=2700'00004002'a00c'0000 @7ffe=0000"},
    });
    // Tracing goes by the T bit as it was when an instruction began, so the move that sets it is
    // not traced. The trap follows moveq #1: d0 is 1, and 4006 is where moveq #2 waits.
    check_runs(MC68010, {
        {"move #$a700,sr; moveq #1,d0; moveq #2,d0", "46fc a700 7001 7002", "",
         "vector=9 d0=1 isp=7ff8 @7ff8=a700'00004006'0024"},
    });
}

// The check for supervisor state has to come before any operand is touched. If (a0)+ or -(a0) had
// already moved a0, a handler that runs the instruction again would move it twice.
TEST(Exceptions, PrivilegeViolationChangesNothingElse)
{
    // The frame goes to the interrupt stack and holds the user's SR, 0000, and the address of the
    // refused instruction. The offset is 8 * 4 = 0020.
    const char *violation = "vector=8 sr=2000 isp=7ff8 @7ff8=0000'00004000'0020";
    check_steps(MC68040, {
        {"move sr,-(a0)",    "40e0", "sr=0", violation},
        {"move (a0)+,sr",    "46d8", "sr=0", violation},
        {"moves.l d0,(a0)+", "0e98 0800", "sr=0", violation},
        {"movec a0,vbr",     "4e7b 8801", "sr=0", violation},
        {"rte",              "4e73", "sr=0", violation},
        {"stop #$2700",      "4e72 2700", "sr=0", violation},
        {"cinva bc",         "f4d8", "sr=0", violation},
        {"cpushl dc,(a0)",   "f468", "sr=0", violation},
    });
    // Reading SR is privileged on the 68010 but not on the 68000, where a user program gets its X
    // bit as 10.
    check_steps(MC68010, {{"move sr,d0", "40c0", "sr=0", violation}});
    check_steps(MC68000, {{"move sr,d0", "40c0", "sr=0 ccr=X", "d0=10"}});
}

TEST(Exceptions, ReturnPopsAFrameByItsFormat)
{
    // The top four bits of the format word alone give the size, so 0fff is format 0 and pops 8
    // bytes. Formats 2 and 3 pop 12, 7 pops 60, 8 pops 58, 9 pops 20, a pops 32 and b pops 92; a
    // wrong size would leave the stack pointer astray after the return. In the throwaway case, the
    // SR of the first frame, 3000, sets M, so the second frame comes from 9000, and the first PC,
    // 5678, is dropped.
    check_steps(MC68030, {
        {"rte", "4e73", "@8000=0015'00001234'0fff", "pc=1234 isp=8008 sr=0 ccr=XZC"},
        {"rte", "4e73", "@8000=2700'00001234'2000", "pc=1234 isp=800c"},
        {"rte", "4e73", "@8000=2700'00001234'3000", "pc=1234 isp=800c"},
        {"rte", "4e73", "@8000=2700'00001234'7000", "pc=1234 isp=803c"},
        {"rte", "4e73", "@8000=2700'00001234'8000", "pc=1234 isp=803a"},
        {"rte", "4e73", "@8000=2700'00001234'9000", "pc=1234 isp=8014"},
        {"rte", "4e73", "@8000=2700'00001234'a000", "pc=1234 isp=8020"},
        {"rte", "4e73", "@8000=2700'00001234'b000", "pc=1234 isp=805c"},

        // A throwaway frame hands over to the master stack.
        {"rte", "4e73", "@8000=3000'00005678'1064 @9000=1000'00001234'0064",
                        "pc=1234 sr=1000 isp=8008 msp=9008"},

        // The format error's frame takes the place of the bad one.
        {"rte", "4e73", "@8000=0000'00001234'4000", "vector=14 @8000=2700'00004000'0038"},
        {"rte", "4e73", "@8000=0000'00001234'f000", "vector=14 @8000=2700'00004000'0038"},
    });
}

TEST(Exceptions, StatusRegisterSelectsTheStack)
{
    // Each case has two instructions, the second of which shows what the first did: pea writes to
    // whichever stack is now active. In move (sp)+,sr the pop must be charged to the old stack
    // before the switch, so msp ends at 9002 and pea then uses the user stack. SR bits that do not
    // exist read back as 0, which turns 2fff into 271f.
    check_steps(MC68030, {
        {"move #$3700,sr; pea (a0)", "46fc 3700 4850", "", "sr=3700 msp=8ffc @8ffc=00005000"},
        {"move #$2700,sr; pea (a0)", "46fc 2700 4850", "sr=3700",
                                     "sr=2700 isp=7ffc @7ffc=00005000"},
        {"move (sp)+,sr; pea (a0)",  "46df 4850", "sr=3700",
                                     "sr=0 msp=9002 usp=6ffc @6ffc=00005000"},
        {"move #$2fff,sr; move sr,d0", "46fc 2fff 40c0", "", "ccr=XNZVC d0=271f"},
    }, 2);
}

// Written to SR, the M and T0 bits of the 68000 and the 68010, which have neither, read back as 0
// and do nothing.
TEST(Exceptions, OlderModelsHaveNeitherMNorT0)
{
    for (const List list : {MC68010, MC68000, MC68000_WITH_PREFETCH}) {
        // The frame that rte pops must fit the model: eight bytes with a format word on the 68010,
        // six without one on the 68000.
        const bool formats = list == MC68010;
        const std::string frame = formats ? "@8000=7700'00004002'0000" : "@8000=7700'00004002";
        const std::string popped = formats ? "isp=8008 d0=2700" : "isp=8006 d0=2700";
        // SR is reached here by move, ori, eori and rte, and each way has to drop the missing
        // bits: 7700 popped by rte reads back as 2700. The pea shows that the M bit in 3700 does
        // not move the stack away from the interrupt stack.
        check_steps(list, {
            {"move #$3f00,sr; move sr,d0", "46fc 3f00 40c0", "", "d0=2700"},
            {"ori #$5000,sr; move sr,d0",  "007c 5000 40c0", "", "d0=2700"},
            {"eori #$5000,sr; move sr,d0", "0a7c 5000 40c0", "", "d0=2700"},
            {"rte; move sr,d0",            "4e73 40c0", frame.c_str(), popped},
            {"move #$3700,sr; pea (a0)",   "46fc 3700 4850", "", "isp=7ffc @7ffc=00005000"},
        }, 2);
        check_steps(list, {{"stop #$3700", "4e72 3700", "", ""}});
        // On the MC68030 list, 6700 makes a taken branch trap, as TracesChangesOfFlow expects.
        // Here the branch must arrive at 5000 with no exception.
        check_runs(list, {
            {"move #$6700,sr; bne.w $5000", "46fc 6700 6600 0ffa", "@5000=7100", "pc=5000"},
        });
    }
}

TEST(RunLoop, TracesEveryInstruction)
{
    // A trace frame has format 2: the PC of the next instruction, then the address of the traced
    // one, 4004 for moveq #1. The rte case turns tracing on from the popped SR, 8000, so the moveq
    // after it is the first to be traced, in user state. In the trap #0 case there is one frame,
    // that of vector 32, and its SR still has T set.
    check_runs(MC68030, {
        {"move #$a700,sr; moveq #1,d0; moveq #2,d0", "46fc a700 7001 7002", "",
         "vector=9 d0=1 isp=7ff4 @7ff4=a700'00004006'2024'00004004"},
        {"rte; moveq #1,d0; moveq #2,d0", "4e73 7001 7002", "isp=7ff8 @7ff8=8000'00004002'0000",
         "vector=9 d0=1 sr=2000 isp=7ff4 @7ff4=8000'00004004'2024'00004002"},

        // Neither an instruction that traps nor one that turns tracing off is traced.
        {"move #$a700,sr; trap #0", "46fc a700 4e40", "",
         "vector=32 isp=7ff8 @7ff8=a700'00004006'0080"},
        {"move #$a700,sr; move #$2700,sr; nop", "46fc a700 46fc 2700 4e71", "", ""},
    });
}

TEST(RunLoop, TracesChangesOfFlow)
{
    // Each starts with move #$6700,sr.
    const char *traced = "vector=9 isp=7ff4 @7ff4=6700'00005000'2024'00004004";
    // Tracing by T0 also covers a trapv that does not trap, although it just goes on to 4006. The
    // return address that jsr pushes lies under the trace frame, hence 7ff0, and rtd #4 has
    // dropped four more bytes, hence 7ff8. The dbf decides on the low word of d0: 1 becomes 0 and
    // branches, while 10000 becomes 1ffff and falls through untraced. In nop; bsr.w the nop is not
    // traced.
    check_runs(MC68030, {
        {"bne.w $5000",  "46fc 6700 6600 0ffa", "", traced},
        {"jmp (a0)",     "46fc 6700 4ed0", "", traced},
        {"jsr (a0)",     "46fc 6700 4e90", "",
                         "vector=9 isp=7ff0 @7ff0=6700'00005000'2024'00004004'00004006"},
        {"rts",          "46fc 6700 4e75", "isp=7ffc @7ffc=00005000", traced},
        {"rtd #4",       "46fc 6700 4e74 0004", "isp=7ffc @7ffc=00005000",
                         "vector=9 isp=7ff8 @7ff8=6700'00005000'2024'00004004"},
        {"rtr",          "46fc 6700 4e77", "isp=7ffa @7ffa=0000'00005000", traced},
        {"dbf d0,$5000", "46fc 6700 51c8 0ffa", "d0=1", std::string(traced) + " d0=0"},
        {"nop; bsr.w $5000", "46fc 6700 4e71 6100 0ff8", "",
                         "vector=9 isp=7ff0 @7ff0=6700'00005000'2024'00004006'0000400a"},
        {"trapv",        "46fc 6700 4e76", "",
                         "vector=9 isp=7ff4 @7ff4=6700'00004006'2024'00004004"},
        {"beq.w $5000",  "46fc 6700 6700 0ffa", "", "sr=6700"},
        {"dbf d0,$5000", "46fc 6700 51c8 0ffa", "d0=10000", "sr=6700 d0=1ffff"},
        {"dbt d0,$5000", "46fc 6700 50c8 0ffa", "d0=1", "sr=6700"},
    });
    // With both trace bits set, the nop runs untraced and SR keeps e700.
    check_runs(MC68030, {{"move #$e700,sr; nop", "46fc e700 4e71", "", "sr=e700"}});
}

TEST(RunLoop, TakesAnInterruptAfterTwoInstructions)
{
    // Level 1 uses vector 24 + 1, at offset 0064, and raises the mask to 1, so a mask that is
    // already 1 holds it off. With M set, the real frame goes to the master stack first; a
    // throwaway frame of format 1 follows on the interrupt stack, its SR showing S and M as 3000,
    // and M is then cleared. After the move that lowers the mask, one nop still runs, so the saved
    // PC is 400a. A stop saves the address after itself, 4004.
    check_runs(MC68030, {
        {"nop; nop; nop", "4e71 4e71 4e71", "irq=1 sr=0",
         "vector=25 sr=2100 isp=7ff8 @7ff8=0000'00004004'0064"},
        {"nop; nop; nop", "4e71 4e71 4e71", "irq=8 sr=1000",
         "vector=25 sr=2100 msp=8ff8 @8ff8=1000'00004004'0064 isp=7ff8 @7ff8=3000'00004004'1064"},
        {"nop; nop; nop", "4e71 4e71 4e71", "irq=1 sr=2100", ""},
        {"nop; nop; move #$2000,sr; nop; nop", "4e71 4e71 46fc 2000 4e71 4e71", "irq=1",
         "vector=25 sr=2100 isp=7ff8 @7ff8=2000'0000400a'0064"},
        {"stop #$2001; nop", "4e72 2001 4e71", "irq=1",
         "vector=25 sr=2100 ccr=C isp=7ff8 @7ff8=2001'00004004'0064"},
    });
    // The same interrupt pushes six bytes here, as there is no format word.
    check_runs(MC68000, {
        {"nop; nop; nop", "4e71 4e71 4e71", "irq=1 sr=0",
         "vector=25 sr=2100 isp=7ffa @7ffa=0000'00004004"},
    });

    // The 68010 has no M bit, and no master stack for it to choose.
    check_runs(MC68010, {
        {"nop; nop; nop", "4e71 4e71 4e71", "irq=1 sr=1000",
         "vector=25 sr=2100 isp=7ff8 @7ff8=0000'00004004'0064"},
        {"nop; nop; nop", "4e71 4e71 4e71", "irq=1 sr=3000",
         "vector=25 sr=2100 isp=7ff8 @7ff8=2000'00004004'0064"},
    });
}

// clang-format on

}  // namespace
