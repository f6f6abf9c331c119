// Addressing modes, and the moves of control registers and of several data registers.
#include "fpu_fixture.h"

namespace {

using FpuMoves = Fpu;

TEST_F(FpuMoves, EveryMemoryModeReachesItsOperand)
{
    constexpr uint16 FROM_PC = DATA - (CODE + 4);
    data_register(1) = 8;
    mac_write32(DATA + 0x100, DATA + 0x200);
    const struct {
        uint16 opcode;
        Words extension;
        uint32 address;
    } cases[] = {
        {0xF228, {0xFFF0}, DATA - 16},                     // -16(a0)
        {0xF230, {0x1404}, DATA + 36},                     // 4(a0,d1.w*4)
        {0xF230, {0x1126, 0x0100, 0x0010}, DATA + 0x218},  // ([0x100,a0],d1.w,16)
        {0xF238, {0x5040}, 0x5040},                        // 0x5040.w
        {0xF239, {0x0001, 0x8000}, 0x18000},               // 0x18000.l
        {0xF23A, {FROM_PC}, DATA},                         // d16(pc)
        {0xF23B, {0x1070}, CODE + 4 + 0x78},               // 0x70(pc,d1.w)
    };
    for (const auto &c : cases) {
        Words instruction = {c.opcode, load_fp1(LONG)};
        instruction.insert(instruction.end(), c.extension.begin(), c.extension.end());
        mac_write32(c.address, c.address);
        execute(instruction);
        EXPECT_EQ(fp(1), c.address);

        instruction[1] = store_fp1(LONG);
        set_fp(1, 77);
        execute(instruction);
        EXPECT_EQ(mac_read32(c.address), 77U);
    }
}

TEST_F(FpuMoves, AddressRegistersStepByTheFormatsSize)
{
    const std::pair<Format, uint32> sizes[] = {{LONG, 4}, {SINGLE, 4}, {EXTENDED, 12}, {PACKED, 12},
                                               {WORD, 2}, {DOUBLE, 8}, {BYTE, 1}};
    for (const auto &[format, size] : sizes) {
        for (const uint16 n : {0, 7}) {
            const uint32 start = address_register(n);
            set_fp(1, -5);
            execute({uint16(0xF220 + n), store_fp1(format)});  // To -(an).
            EXPECT_EQ(start - address_register(n), n == 7 && format == BYTE ? 2 : size);
            set_fp(1, 0);
            execute({uint16(0xF218 + n), load_fp1(format)});  // From (an)+.
            EXPECT_EQ(address_register(n), start);
            EXPECT_EQ(fp(1), -5);
        }
    }
}

TEST_F(FpuMoves, Immediates)
{
    const Words minus_twos[] = {
        {0xF23C, load_fp1(BYTE), 0x55FE},
        {0xF23C, load_fp1(WORD), 0xFFFE},
        {0xF23C, load_fp1(LONG), 0xFFFF, 0xFFFE},
        {0xF23C, load_fp1(SINGLE), 0xC000, 0},
        {0xF23C, load_fp1(DOUBLE), 0xC000, 0, 0, 0},
        {0xF23C, load_fp1(EXTENDED), 0xC000, 0, 0x8000, 0, 0, 0},
        {0xF23C, load_fp1(PACKED), 0x8000, 2, 0, 0, 0, 0},
    };
    for (const Words &instruction : minus_twos) {
        set_fp(1, 0);
        execute(instruction);
        EXPECT_EQ(fp(1), -2);
    }
}

TEST_F(FpuMoves, FormsThatDoNotExistAreRefused)
{
    const Words cases[] = {
        {0xF200, 0x2000},          // No such class of command.
        {0xF208, load_fp1(LONG)},  // An.
        {0xF208, store_fp1(LONG)},
        {0xF200, load_fp1(DOUBLE)},  // Too wide for Dn.
        {0xF200, load_fp1(PACKED)},
        {0xF200, store_fp1(EXTENDED)},
        {0xF200, store_fp1(PACKED_DYNAMIC)},
        {0xF23C, store_fp1(LONG)},  // To an immediate.
        {0xF200, 0xF0FF},           // FMOVEM with Dn, An, an immediate.
        {0xF208, 0xD0FF},
        {0xF23C, 0xD0FF},

        // Refused once the operand is known. A handler of the exception decodes the instruction
        // again, so it finds the words and the registers as they were.
        {0xF239, 0x4005, 0x0001, 0x8000},  // An unassigned opmode, from 0x18000.l.
        {0xF218, 0x4005},                  // From (a0)+.
        {0xF220, 0x5005},                  // From -(a0).
    };
    for (const Words &instruction : cases) {
        expect_exception(instruction, VECTOR_LINE_F);
        EXPECT_EQ(address_register(0), DATA);
    }
}

TEST_F(FpuMoves, ControlRegistersThroughRegistersAndImmediates)
{
    execute({0xF23C, 0x9400, 0x1234, 0x5678, 0x9ABC, 0xDEF0});  // fmovem.l #,#,fpcr/fpiar
    EXPECT_EQ(regs.fp_control, 0x12345678U);
    EXPECT_EQ(regs.fp_status, 0U);
    execute({0xF202, 0xB000});  // fmove.l fpcr,d2
    EXPECT_EQ(data_register(2), 0x5678U);
    execute({0xF20B, 0xA400});  // fmove.l fpiar,a3
    EXPECT_EQ(address_register(3), 0x9ABCDEF0U);
    execute({0xF202, 0x8800});  // fmove.l d2,fpsr
    EXPECT_EQ(regs.fp_status, 0x5678U);
    execute({0xF23C, 0xBC00});  // To an immediate: nothing happens.
}

TEST_F(FpuMoves, ControlRegistersKeepTheirOrderInMemory)
{
    regs.fp_control = 0xFFFF0001;
    regs.fp_status = 2;
    regs.fp_iaddr = 3;
    execute({0xF220, 0xBC00});  // fmovem.l fpcr/fpsr/fpiar,-(a0)
    EXPECT_EQ(address_register(0), DATA - 12);
    EXPECT_EQ(read_longs(DATA - 12, 3), (Longs{1, 2, 3}));

    execute({0xF218, 0x8C00});  // fmovem.l (a0)+,fpsr/fpiar
    EXPECT_EQ(address_register(0), DATA - 4);
    EXPECT_EQ((Longs{regs.fp_control, regs.fp_status, regs.fp_iaddr}), (Longs{0xFFFF0001, 1, 2}));
}

TEST_F(FpuMoves, SeveralDataRegisters)
{
    const Longs one_and_minus_three = {0x3FFF0000, 0x80000000, 0, 0xC0000000, 0xC0000000, 0};
    set_fp(0, 1);
    set_fp(2, -3);
    execute({0xF227, 0xE005});  // fmovem.x fp0/fp2,-(sp)
    EXPECT_EQ(stack_pointer(), STACK - 24);
    EXPECT_EQ(read_longs(STACK - 24, 6), one_and_minus_three);

    data_register(4) = 0xFFFFFF11;  // FP3 and FP7.
    execute({0xF21F, 0xD840});      // fmovem.x (sp)+,d4
    EXPECT_EQ(stack_pointer(), STACK);
    EXPECT_EQ(fp(3), 1);
    EXPECT_EQ(fp(7), -3);

    execute({0xF228, 0xF011, 0x0010});  // fmovem.x fp3/fp7,16(a0)
    EXPECT_EQ(read_longs(DATA + 16, 6), one_and_minus_three);
    EXPECT_EQ(address_register(0), DATA);
    EXPECT_EQ(regs.fp_status, 0U);
}

}  // namespace
