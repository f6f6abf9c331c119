// What the recorded 68000 cases cannot show: later instructions and addressing modes, and results
// that the processor's manual leaves undefined.
#include "cases.h"

#include "cpu/exceptions.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// clang-format off

TEST(Instructions, BitFieldsInRegisters)
{
    // State values in the cases are hexadecimal. Field offsets count from the top bit, and a field
    // in a register wraps round its end: {28:8} of 1000000f takes f, then 1. A width from a
    // register counts modulo 32, with 0 standing for 32, so 21 gives one bit and 20 all of them. N
    // and Z describe the field before BFSET, BFCLR or BFCHG alters it, but the inserted value for
    // BFINS. BFFFO adds its find to the offset as given: 23 selects bit 3, the first one is 2
    // further on, and the result is 25, not 5.
    check_steps(MC68030, {
        {"bfextu d0{28:8},d1", "e9c0 1708", "d0=1000000f ccr=XZVC", "d1=f1 ccr=XN"},
        {"bfextu d0{0:d2},d1", "e9c0 1022", "d0=c0000001 d2=21", "d1=1 ccr=N"},
        {"bfextu d0{0:d2},d1", "e9c0 1022", "d0=c0000001 d2=20", "d1=c0000001 ccr=N"},
        {"bfexts d0{3:1},d1",  "ebc0 10c1", "d0=10000000", "d1=ffffffff ccr=N"},
        {"bfset d0{28:8}",     "eec0 0708", "", "d0=f000000f ccr=Z"},
        {"bfclr d0{0:32}",     "ecc0 0000", "d0=80000001", "d0=0 ccr=N"},
        {"bfchg d0{8:8}",      "eac0 0208", "d0=12345678", "d0=12cb5678"},
        {"bfins d1,d0{30:4}",  "efc0 1784", "d1=fffffff9", "d0=40000002 ccr=N"},
        {"bfffo d0{d1:4},d2",  "edc0 2844", "d0=04000000 d1=23", "d2=25"},
        {"bfffo d0{0:32},d2",  "edc0 2000", "", "d2=20 ccr=Z"},
    });
}

TEST(Instructions, BitFieldsInMemory)
{
    // In memory an offset from a register is a signed bit count that is not reduced: ffffffff is
    // the last bit of the byte before a0, and 804 is 100 bytes and 4 bits on. A field of 32 bits
    // that starts inside a byte touches five bytes, and the bits around it must survive: {6:32}
    // leaves the top six and the bottom two. BFFFO that finds nothing gives offset plus width,
    // here -3 + 8 = 5. A PC-relative operand counts from its displacement word at 4004, not from
    // the field's extension word at 4002.
    check_steps(MC68030, {
        {"bftst (a0){d1:1}",     "e8d0 0841", "d1=ffffffff @4fff=01", "ccr=N"},
        {"bfexts (a0){4:32},d1", "ebd0 1100", "@5000=0123456789", "d1=12345678"},
        {"bfextu (a0){d1:8},d1", "e9d0 1848", "d1=804 @5100=1234", "d1=23"},
        {"bfextu 16(pc){0:16},d1", "e9fa 1010 0010", "@4014=1234", "d1=1234"},
        {"bfchg 2(a0){4:8}",     "eae8 0108 0002", "@5002=12345678", "@5002=1dc4"},
        {"bfclr (a0){1:30}",     "ecd0 005e", "@5000=ffffffffff", "@5000=80000001 ccr=N"},
        {"bfset (a0){7:32}",     "eed0 01c0", "", "@5000=01fffffffe ccr=Z"},
        {"bfins d1,(a0){0:8}",   "efd0 1008", "d1=100 @5000=ffff", "@5000=00 ccr=Z"},
        {"bfins d1,(a0){6:32}",  "efd0 1180", "d1=80000001 @5000=ffffffffff",
                                 "@5000=fe00000007 ccr=N"},
        {"bfffo (a0){d1:8},d2",  "edd0 2848", "d1=fffffffd @4fff=01", "d2=ffffffff"},
        {"bfffo (a0){d1:8},d2",  "edd0 2848", "d1=fffffffd @4fff=f807", "d2=5 ccr=Z"},
    });
}

TEST(Instructions, CompareAndSwap)
{
    // The flags are those of memory minus the compare register, with X kept: 80 - 78 as bytes sets
    // V. A mismatch loads just the operand's size into that register, and the address register
    // still steps. A byte through sp steps by 2. CAS2 writes only if both operands match, and the
    // second write lands last, so 33 remains when both addresses are 5000. Otherwise both compare
    // registers are loaded, and the flags come from the first pair that differs: 1 - 0 sets none
    // in the last case, though 5 - 6 would set N and C.
    check_steps(MC68030, {
        {"cas.l d1,d2,(a0)",  "0ed0 0081", "d1=7 d2=12345678 @5000=00000007 ccr=XNVC",
                              "@5000=12345678 ccr=XZ"},
        {"cas.b d1,d2,(a0)",  "0ad0 0081", "d1=12345678 @5000=80", "d1=12345680 ccr=V"},
        {"cas.w d1,d2,(a0)+", "0cd8 0081", "d1=10002 @5000=0001", "d1=10001 a0=5002 ccr=NC"},
        {"cas.b d1,d2,-(sp)", "0ae7 0081", "d1=100 d2=1234", "isp=7ffe @7ffe=34 ccr=Z"},

        {"cas2.l d0:d1,d2:d3,(a0):(a1)", "0efc 8080 90c1", "d1=5 d2=22 d3=33 @6000=00000005",
                                         "@5000=00000022 @6000=00000033 ccr=Z"},
        {"cas2.l d0:d1,d2:d3,(a0):(d4)", "0efc 8080 40c1", "d2=22 d3=33 d4=5000",
                                         "@5000=00000033 ccr=Z"},
        {"cas2.w d0:d1,d2:d3,(a0):(a1)", "0cfc 8080 90c1", "d1=10006 d2=22 @6000=0005",
                                         "d1=10005 ccr=NC"},
        {"cas2.w d0:d1,d2:d3,(a0):(a1)", "0cfc 8080 90c1", "d1=6 @5000=0001 @6000=0005",
                                         "d0=1 d1=5"},
    });
}

TEST(Instructions, BoundsChecks)
{
    // Z means equal to a bound, C means outside, and N and V stay as they were. A data register is
    // compared in the operand's size, but an address register in full against sign-extended
    // bounds, so a2=10000 is outside although its low word is 0. One unsigned test covers signed,
    // unsigned and wrapped ranges: value - lower must not exceed upper - lower. For 20 to 10 the
    // limit is f0; 30 gives 10 and passes, while 18 gives f8 and fails. CHK.W looks only at low
    // words, and a value equal to its bound passes.
    check_steps(MC68030, {
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=000a d1=ffffff05 ccr=XNZVC", "ccr=XNV"},
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=000a d1=0a", "ccr=Z"},
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=000a d1=0b", "ccr=C"},
        {"cmp2.w (a0),d1", "02d0 1000", "@5000=fff0'0010 d1=ffff", ""},
        {"cmp2.w (a0),d1", "02d0 1000", "@5000=fff0'0010 d1=ffef", "ccr=C"},
        {"cmp2.w (a0),a2", "02d0 a000", "@5000=fff0'0010 a2=10000", "ccr=C"},
        {"cmp2.w (a0),a2", "02d0 a000", "@5000=fff0'0010 a2=fffffff0", "ccr=Z"},
        {"cmp2.l 16(pc),d1", "04fa 1000 0010", "@4014=00000001'00000003 d1=3", "ccr=Z"},

        // Bounds that are in order only as unsigned numbers.
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=10f0 d1=7f", ""},
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=10f0 d1=80", ""},
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=10f0 d1=0f", "ccr=C"},
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=10f0 d1=f1", "ccr=C"},
        {"chk2.l (a0),d1", "04d0 1800", "@5000=00000010'f0000000 d1=80000000", ""},

        // The range runs upwards from the lower bound, even if that takes it all the way round.
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=2010 d1=30", ""},
        {"cmp2.b (a0),d1", "00d0 1000", "@5000=2010 d1=18", "ccr=C"},

        {"chk.w d1,d0", "4181", "d0=10005 d1=5 ccr=XNZVC", ""},
        {"chk.l d1,d0", "4101", "d0=8000 d1=10000", ""},
    });
}

TEST(Instructions, LongMultiply)
{
    // With a 32-bit result, V tells that the product did not fit, and N and Z describe the low
    // half that was kept: 10000 squared leaves 0 with Z and V. 40000000 * 2 overflows only as a
    // signed product. With a 64-bit result the flags judge the whole pair, so ffffffff:00000000 is
    // negative and not zero. When both halves name the same register, the low half must be what
    // remains: 80000001 * 4 is 2:00000004, and d0 ends as 4.
    check_steps(MC68030, {
        {"mulu.l d1,d0",    "4c01 0000", "d0=40000000 d1=2 ccr=XZVC", "d0=80000000 ccr=XN"},
        {"mulu.l d1,d0",    "4c01 0000", "d0=ffffffff d1=ffffffff", "d0=1 ccr=V"},
        {"muls.l d1,d0",    "4c01 0800", "d0=40000000 d1=2", "d0=80000000 ccr=NV"},
        {"muls.l d1,d0",    "4c01 0800", "d0=fffffffd d1=2", "d0=fffffffa ccr=N"},
        {"muls.l d0,d0",    "4c00 0800", "d0=10000", "d0=0 ccr=ZV"},
        {"mulu.l d1,d2:d0", "4c01 0402", "d0=ffffffff d1=ffffffff", "d2=fffffffe d0=1 ccr=N"},
        {"muls.l d1,d2:d0", "4c01 0c02", "d0=10000 d1=ffff0000", "d2=ffffffff d0=0 ccr=N"},
        {"mulu.l d1,d0:d0", "4c01 0400", "d0=80000001 d1=4", "d0=4"},
        {"mulu.l 16(pc),d0", "4c3a 0000 0010", "d0=3 @4014=00000005", "d0=f"},
    });
}

TEST(Instructions, LongDivide)
{
    // The remainder has the dividend's sign: -7 / 2 gives -3 and -1. The long forms divide a
    // 32-bit dividend, so the old d2 does not count, whereas the 64-bit forms take d2 as the upper
    // half: 1:00000001 / 2 is 80000000, remainder 1. A quotient of -80000000 still fits but
    // +80000000 does not. The last case divides the lowest 64-bit number by -1, a quotient that
    // overflows a signed 64-bit integer in C++ as well, so it has to be caught before any such
    // division is made.
    check_steps(MC68030, {
        {"divu.l #2,d0",     "4c7c 0000 0000 0002", "d0=fffffff9 ccr=XNZVC", "d0=7ffffffc ccr=X"},
        {"divsl.l d1,d2:d0", "4c41 0802", "d0=fffffff9 d1=2 d2=5", "d0=fffffffd d2=ffffffff ccr=N"},
        {"divul.l d1,d2:d0", "4c41 0002", "d0=3 d1=4", "d0=0 d2=3 ccr=Z"},
        {"divu.l d1,d2:d0",  "4c41 0402", "d2=1 d0=1 d1=2", "d0=80000000 d2=1 ccr=N"},
        {"divs.l d1,d2:d0",  "4c41 0c02", "d2=ffffffff d0=0 d1=2", "d0=80000000 d2=0 ccr=N"},

        // An overflow keeps the registers and Z.
        {"divu.l d1,d2:d0",  "4c41 0402", "d2=1 d1=1 ccr=ZC", "ccr=NZV"},
        {"divs.l d1,d2:d0",  "4c41 0c02", "d2=1 d1=2", "ccr=NV"},
        {"divs.l d1,d0",     "4c41 0800", "d0=80000000 d1=ffffffff", "ccr=NV"},
        {"divs.l d1,d2:d0",  "4c41 0c02", "d2=80000000 d1=ffffffff", "ccr=NV"},
    });
}

TEST(Instructions, WordDivideOverflows)
{
    // An overflow sets N and V, clears C, and leaves Z, X and the register alone. The signed
    // limits are not symmetrical: 8000 / 1 is one too many for a word, while ffff8000 / 1 just
    // fits and gives quotient 8000 with remainder 0 in the upper word. The divisor ffff is -1,
    // which turns 80000000 into a quotient far beyond a word.
    check_steps(MC68000, {
        {"divu.w d1,d0", "80c1", "d0=10000 d1=1 ccr=XZC", "ccr=XNZV"},
        {"divs.w d1,d0", "81c1", "d0=8000 d1=1", "ccr=NV"},
        {"divs.w d1,d0", "81c1", "d0=80000000 d1=ffff", "ccr=NV"},
        {"divs.w d1,d0", "81c1", "d0=ffff8000 d1=1", "d0=8000 ccr=N"},
    });
}

TEST(Instructions, DecimalOverflowAndBadDigits)
{
    // Each digit that passes 9 carries into the next: 5 + 8 leaves 3, and 4 + 3 + 1 makes 8. The
    // carry out of the byte goes to both X and C, as in 99 + 01 and 00 - 01. A zero result leaves
    // Z as it was and any other clears it, so that a chain of bytes ends with Z set only if all of
    // them were zero; this is why some cases start with Z set.
    check_steps(MC68000, {
        {"abcd d1,d0", "c101", "d0=45 d1=38", "d0=83 ccr=N"},
        {"abcd d1,d0", "c101", "d0=99 d1=01 ccr=Z", "d0=00 ccr=XZVC"},
        {"abcd d1,d0", "c101", "d0=0f d1=01", "d0=16"},
        {"abcd d1,d0", "c101", "d0=ff d1=ff ccr=XZ", "d0=05 ccr=-"},
        {"sbcd d1,d0", "8101", "d0=80 d1=01", "d0=79 ccr=V"},
        {"sbcd d1,d0", "8101", "d0=00 d1=01", "d0=99 ccr=XNC"},
        {"sbcd d1,d0", "8101", "d0=1f", "d0=09"},
        {"nbcd d0",    "4800", "d0=0a ccr=ZV", "d0=90 ccr=XNVC"},
        {"nbcd d0",    "4800", "d0=0c", "d0=9e ccr=XNC"},
        {"nbcd d0",    "4800", "d0=a0 ccr=Z", "d0=00 ccr=XZC"},
        {"nbcd d0",    "4800", "d0=ff", "d0=ab ccr=XNC"},
    });
}

TEST(Instructions, PackAndUnpack)
{
    // The adjustment is added before PACK drops the upper halves of the bytes, and after UNPK has
    // spread the digits: 3334 + cfd0 is 0304 in 16 bits, which packs to 34. Only the result's own
    // byte or word of the register changes. In memory the two unpacked bytes are moved one at a
    // time, so through sp each takes a step of 2: they lie at 7ffc and 7ffe, and the byte at 7ffd
    // is neither read nor written.
    check_steps(MC68030, {
        {"pack d0,d1,#$cfd0",       "8340 cfd0", "d0=3334 d1=ffffffff", "d1=ffffff34"},
        {"unpk d0,d1,#$3030",       "8380 3030", "d0=ff34 d1=ffffffff", "d1=ffff3334"},
        {"pack -(a0),-(a1),#0",     "8348 0000", "@4ffe=0304", "a0=4ffe a1=5fff @5fff=34"},
        {"unpk -(a0),-(a1),#$3030", "8388 3030", "@4fff=34", "a0=4fff a1=5ffe @5ffe=3334"},
        {"pack -(sp),-(a1),#0",     "834f 0000", "@7ffc=03ff04ff", "isp=7ffc a1=5fff @5fff=34"},
        {"unpk -(a0),-(sp),#0",     "8f88 0000", "@4fff=34", "a0=4fff isp=7ffc @7ffc=030004"},
    });
}

TEST(Instructions, LaterMoves)
{
    // Where one register is both operand and address, the order shows: MOVES stores a0 as it was
    // before the increment, and a loaded word, sign-extended, replaces the incremented address.
    // Reading CCR works in user mode, hence sr=0, and fills only the low word. Long moves accept
    // odd addresses. TST of an address register looks at its low word alone, and a byte immediate
    // is the low half of its extension word, so 0100 tests as zero.
    check_steps(MC68030, {
        {"moves.l a0,(a0)+",  "0e98 8800", "", "a0=5004 @5000=00005000"},
        {"moves.w (a0)+,a0",  "0e58 8000", "@5000=8001", "a0=ffff8001"},
        {"moves.b (a1),d2",   "0e11 2000", "d2=12345678 @6000=80", "d2=12345680"},
        {"moves.w d3,16(a0)", "0e68 3800 0010", "d3=1234", "@5010=1234"},
        {"move ccr,d0",       "42c0", "sr=0 ccr=XZ d0=ffffffff", "d0=ffff0014"},
        {"move.l (a0),(a1)",  "2290", "a0=5001 a1=6001 @5001=01020304", "@6001=01020304"},
        {"extb.l d0",         "49c0", "d0=123456ff ccr=XVC", "d0=ffffffff ccr=XN"},
        {"tst.w a2",          "4a4a", "a2=10000", "ccr=Z"},
        {"tst.b #0",          "4a3c 0100", "", "ccr=Z"},
        {"cmpi.b #1,16(pc)",  "0c3a 0001 0010", "@4014=01", "ccr=Z"},
    });
    // MOVE16 copies the aligned 16-byte line that holds the address, yet the registers keep their
    // low bits when they advance: 5007 reads 5000 to 500f and becomes 5017. The 03 at 5010 lies
    // past the line and must not be copied. The cache instructions must run without changing any
    // state that the case compares.
    check_steps(MC68040, {
        {"move16 (a0)+,(a1)+", "f620 9000", "a0=5007 a1=6009 @5000=01 @500f=0203",
                               "a0=5017 a1=6019 @6000=01 @600f=02"},
        {"move16 (a0)+,(a0)+", "f620 8000", "sr=0", "a0=5020"},
        {"cinvl dc,(a0)",      "f448", "", ""},
        {"cpusha bc",          "f4f8", "", ""},
    });
}

TEST(Instructions, MoveMultipleToAFallingAddressStoresItsBase)
{
    // Less one size from the 68020 on.
    for (const List list : {MC68040, MC68030}) {
        // The registers go out from a1 down to d0, so the base is stored first, at the top. Less
        // one size it is 20040c for longs and 20040e for words, of which the low half is stored.
        // An empty list must leave a1 alone.
        check_steps(list, {
            {"movem.l d0/a1,-(a1)", "48e1 8040", "d0=12345678 a1=200410",
                                    "a1=200408 @200408=12345678'0020040c"},
            {"movem.w d0/a1,-(a1)", "48a1 8040", "d0=1234 a1=200410", "a1=20040c @20040c=1234'040e"},
            {"movem.l none,-(a1)",  "48e1 0000", "", ""},
        });
    }
    for (const List list : {MC68010, MC68000, MC68000_WITH_PREFETCH}) {
        // Here the base is stored as it was before the instruction: 200410, or its low word 0410.
        check_steps(list, {
            {"movem.l d0/a1,-(a1)", "48e1 8040", "d0=12345678 a1=200410",
                                    "a1=200408 @200408=12345678'00200410"},
            {"movem.w d0/a1,-(a1)", "48a1 8040", "d0=1234 a1=200410", "a1=20040c @20040c=1234'0410"},
        });
    }
}

TEST(Instructions, LaterFlowOfControl)
{
    // Branch displacements count from the word after the opcode: 4002 - 1002 is 3000. An untaken
    // branch or trap must still step over its operand words. RTD pops the return address before it
    // adds its displacement, so #8 takes 8000 to 800c and #-4 brings it back to 8000. LINK on sp
    // itself stores the value after the push's decrement, 7ffc, and not 8000.
    check_steps(MC68030, {
        {"bra.l *+$20002",  "60ff 0002 0000", "", "pc=24002"},
        {"beq.l *-$1000",   "67ff ffff effe", "ccr=Z", "pc=3000"},
        {"beq.l *-$1000",   "67ff ffff effe", "", ""},
        {"bsr.l *+$100",    "61ff 0000 00fe", "", "pc=4100 isp=7ffc @7ffc=00004006"},
        {"bra.s *+3",       "6001", "", "pc=4003"},
        {"rtd #8",          "4e74 0008", "@8000=00001234", "pc=1234 isp=800c"},
        {"rtd #-4",         "4e74 fffc", "@8000=00001234", "pc=1234"},
        {"link.l a0,#$10000", "4808 0001 0000", "", "@7ffc=00005000 a0=7ffc isp=17ffc"},
        {"link.w sp,#-8",   "4e57 fff8", "", "@7ffc=00007ffc isp=7ff4"},
        {"trapf",           "51fc", "", ""},
        {"trapeq.w #1",     "57fa 0001", "", ""},
        {"trapne.l #1",     "56fb 0000 0001", "ccr=Z", ""},
    });
}

TEST(Instructions, ScaledAndFullFormatIndexing)
{
    // A word index is sign-extended before it is scaled: ffff * 4 - 2 is -6. With the PC as base,
    // counting starts at the extension word, at 4002 for LEA. The index is added either before the
    // pointer is fetched, as in 5000 + 4 + 8 = 500c, or to the fetched pointer, as in 1234 + 8 - 2
    // = 123a. A suppressed index counts for nothing, whatever d0 holds.
    check_steps(MC68030, {
        {"lea (-2,a0,d1.w*4),a2",   "45f0 14fe", "d1=1ffff", "a2=4ffa"},
        {"lea (2,a0,a1.l*8),a2",    "45f0 9e02", "", "a2=35002"},
        {"lea (-256,a0,d1.l*2),a2", "45f0 1b20 ff00", "d1=10000", "a2=24f00"},
        {"lea ($10000,d1.w),a2",    "45f0 11b0 0001 0000", "d1=4", "a2=10004"},
        {"lea ($100,pc,d1.w),a2",   "45fb 1120 0100", "d1=4", "a2=4106"},
        {"lea ([a0]),a2",           "45f0 0151", "d0=4 @5000=00001234", "a2=1234"},
        {"lea ([4,a0,d1.w],-2),a2", "45f0 1122 0004 fffe", "d1=8 @500c=00001234", "a2=1232"},
        {"lea ([4,a0],d1.w,-2),a2", "45f0 1126 0004 fffe", "d1=8 @5004=00001234", "a2=123a"},
        {"lea ([$6000],$10000),a2", "45f0 01f3 0000 6000 0001 0000", "@6000=00001234", "a2=11234"},

        // Whatever follows an extension of variable length must still be found.
        {"move.w (16,a0),2(a1)",    "3370 0160 0010 0002", "@5010=1234", "@6002=1234"},
        {"move.w (16,a0),(32,a1)",  "33b0 0170 0000 0010 0160 0020", "@5010=1234", "@6020=1234"},
        {"addi.w #1,(16,a0)",       "0670 0001 0160 0010", "", "@5010=0001"},
        {"movem.w (16,pc),d0",      "4cbb 0001 0160 0010", "@4014=1234", "d0=1234"},
        {"jsr (16,a0)",             "4eb0 0160 0010", "", "pc=5010 isp=7ffc @7ffc=00004006"},
    });
    // These models ignore the scale bits: the index adds 4, not 4 * 8, so the result is 5000 + 20
    // + 4.
    for (const List list : {MC68010, MC68000, MC68000_WITH_PREFETCH})
        check_steps(list, {{"lea (32,a0,d1.w*8),a2", "45f0 1720", "d1=4", "a2=5024"}});
}

TEST(Instructions, ControlRegistersKeepTheirOwnBits)
{
    // Each case is a write and a read back, hence the 2 at the end. The value read shows which
    // bits the register keeps. With sr=3700 the master stack pointer is the active one, otherwise
    // the interrupt stack pointer is; the pairs of stack cases check that MOVEC reaches both,
    // whichever is in use as sp, and that writing one leaves the other alone.
    check_steps(MC68030, {
        {"movec d0,sfc; movec sfc,d1",   "4e7b 0000 4e7a 1000", "d0=fffffffd", "d1=5"},
        {"movec d0,dfc; movec dfc,d1",   "4e7b 0001 4e7a 1001", "d0=fffffffe", "d1=6"},
        {"movec d0,cacr; movec cacr,d1", "4e7b 0002 4e7a 1002", "d0=ffffffff", "d1=3313"},
        {"movec d0,caar; movec caar,d1", "4e7b 0802 4e7a 1802", "d0=ffffffff", "d1=fc"},
        {"movec a0,usp; movec usp,a2",   "4e7b 8800 4e7a a800", "", "usp=5000 a2=5000"},
        {"movec a0,vbr; movec vbr,d1",   "4e7b 8801 4e7a 1801", "", "vbr=5000 d1=5000"},
        {"movec a0,msp; movec isp,d1",   "4e7b 8803 4e7a 1804", "", "msp=5000 d1=8000"},
        {"movec a0,msp; movec isp,d1",   "4e7b 8803 4e7a 1804", "sr=3700", "msp=5000 d1=8000"},
        {"movec a0,isp; movec msp,d1",   "4e7b 8804 4e7a 1803", "", "isp=5000 d1=9000"},
        {"movec a0,isp; movec msp,d1",   "4e7b 8804 4e7a 1803", "sr=3700", "isp=5000 d1=9000"},
    }, 2);
    // Bits that do not exist read back as 0: a root pointer loses its low nine, so 3ff comes back
    // as 200. Writing 0fffffff to dtt1 shows that the kept upper bits are those written, not
    // constant ones.
    check_steps(MC68040, {
        {"movec d0,tc; movec tc,d1",       "4e7b 0003 4e7a 1003", "d0=ffffffff", "d1=c000"},
        {"movec d0,itt0; movec itt0,d1",   "4e7b 0004 4e7a 1004", "d0=ffffffff", "d1=ffffe364"},
        {"movec d0,dtt1; movec dtt1,d1",   "4e7b 0007 4e7a 1007", "d0=0fffffff", "d1=0fffe364"},
        {"movec d0,mmusr; movec mmusr,d1", "4e7b 0805 4e7a 1805", "d0=ffffffff", "d1=fffffff7"},
        {"movec d0,urp; movec urp,d1",     "4e7b 0806 4e7a 1806", "d0=ffffffff", "d1=fffffe00"},
        {"movec d0,srp; movec srp,d1",     "4e7b 0807 4e7a 1807", "d0=000003ff", "d1=200"},
    }, 2);
}

// clang-format on

// Which control registers each model has, found as a program that tells the processors apart finds
// them: it tries MOVEC from and back to each code, and counts on the illegal-instruction exception
// where there is no such register.
TEST(Instructions, EachModelHasItsOwnControlRegisters)
{
    // SFC, DFC, CACR, USP, VBR, CAAR, MSP and ISP.
    const std::vector<uint16> mc68020 = {0x000, 0x001, 0x002, 0x800, 0x801, 0x802, 0x803, 0x804};
    // The codes must be in ascending order, since they are compared as a vector with those found
    // in the order of the sorted attempts.
    const struct {
        int cpu;
        std::vector<uint16> registers;
    } models[] = {
        {CPU_68010, {0x000, 0x001, 0x800, 0x801}},  // SFC, DFC, USP and VBR.
        {CPU_68020, mc68020},
        {CPU_68030, mc68020},

        // SFC, DFC, CACR, TC, ITT0, ITT1, DTT0, DTT1, USP, VBR, MSP, ISP, MMUSR, URP and SRP.
        {CPU_68040,
         {0x000, 0x001, 0x002, 0x003, 0x004, 0x005, 0x006, 0x007, 0x800, 0x801, 0x803, 0x804, 0x805,
          0x806, 0x807}},
    };
    std::vector<uint16> tried = {0x0FF, 0x100, 0x400, 0xFFF};
    // The loop reaches one code past the highest in each group of the tables, 008 and 808, so that
    // a range check that is one too wide shows up.
    for (uint16 code = 0; code <= 8; code++)
        tried.insert(tried.end(), {code, uint16(0x800 + code)});
    std::ranges::sort(tried);

    // The handler notes where each refused instruction was, and goes on after it.
    constexpr uint32 HANDLER = 0x3000;
    constexpr uint32 REFUSED = 0x6000;
    // In the exception frame the status register is at sp and the saved PC at 2(sp). The handler
    // logs that PC and moves it past the four bytes of MOVEC; without this, RTE would return to
    // the refused instruction for ever.
    const TestMachine::Words handler = {
        0x2CEF, 0x0002,  // move.l 2(sp),(a6)+
        0x58AF, 0x0002,  // addq.l #4,2(sp)
        0x4E73,          // rte
    };

    testing::internal::CaptureStderr();  // Each refusal prints a line.
    for (const auto &model : models) {
        SCOPED_TRACE(testing::Message() << "680" << model.cpu << "0");
        const TestMachine machine({model.cpu});
        TestMachine::write_words(HANDLER, handler);
        mac_write32(4 * VECTOR_ILLEGAL, HANDLER);
        // Named so, as this function sets up the CPU thread: on MIPS, address_register could be
        // worked out before that.
        uint32 &a6 = cpu_state.registers.gpr[14];
        std::vector<uint16> found;
        for (const uint16 code : tried) {
            // The log restarts for every code, so its length tells how many of the two
            // instructions were refused.
            a6 = REFUSED;
            // The register gets back the value just read from it. VBR and the stack pointers
            // therefore stay put, and the handler can still be reached for the next code.
            TestMachine::run({0x4E7A, code, 0x4E7B, code});  // movec rc,d0; movec d0,rc
            if (a6 == REFUSED) {
                found.push_back(code);
            } else {
                // Two logged longs mean that both directions were refused. A code that could be
                // read but not written, or the reverse, would leave one long and fail here.
                EXPECT_EQ(a6, REFUSED + 8) << std::hex << code;
                EXPECT_EQ(mac_read32(REFUSED), TestMachine::CODE) << std::hex << code;
                EXPECT_EQ(mac_read32(REFUSED + 4), TestMachine::CODE + 4) << std::hex << code;
            }
        }
        EXPECT_EQ(found, model.registers);
    }
    // Ends the capture begun before the loop and drops the text.
    testing::internal::GetCapturedStderr();
}

// One model's cache control register has bits that another's lacks.
TEST(Instructions, CacheControlKeepsTheModelsOwnBits)
{
    // Unlike a plain read back of all ones, 0101 tells two models apart: the 68020 keeps only the
    // low bit, the 68030 both.
    constexpr struct {
        int cpu;
        uint32 written;
        uint32 kept;
    } cases[] = {
        {CPU_68020, 0xFFFFFFFF, 0x0003},
        {CPU_68020, 0x0101, 0x0001},
        {CPU_68030, 0x0101, 0x0101},
        {CPU_68030, 0x0C0C, 0},  // The bits that clear a cache, or an entry in one.
        {CPU_68040, 0xFFFFFFFF, 0x80008000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "680" << c.cpu << "0 with " << std::hex << c.written);
        const TestMachine mac({c.cpu});
        // The register is set after the machine has been made, so that making it cannot disturb
        // the value.
        data_register(0) = c.written;
        TestMachine::run({0x4E7B, 0x0002, 0x4E7A, 0x1002});  // movec d0,cacr; movec cacr,d1
        EXPECT_EQ(data_register(1), c.kept);
    }
}

}  // namespace
