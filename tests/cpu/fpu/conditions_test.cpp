/*
 * Checks the instructions that act on an FPU condition: set, branch, decrement and branch, and
 * trap. The first test tries each predicate against chosen condition codes through fscc alone. The
 * others use NEVER and ALWAYS, whose outcome does not depend on the codes, and look at addresses,
 * counters and frames.
 */
#include "fpu_fixture.h"

namespace {

constexpr uint16 NEVER = 0x00;
constexpr uint16 ALWAYS = 0x0F;
// ALWAYS with bit 5 set, so a decoder that kept just the low bits would accept it.
constexpr uint16 NO_PREDICATE = 0x2F;

using FpuConditions = Fpu;

TEST_F(FpuConditions, EveryPredicate)
{
    // Bit p of the mask says whether predicate p holds. The four bits of p accept equal, greater,
    // less and unordered. The last case is a state that only a move to FPSR can make.
    const std::pair<uint32, uint16> cases[] = {
        {0, 0xCCCC},    {CC_I, 0xCCCC},   {CC_Z, 0xAAAA},          {CC_N | CC_Z, 0xAAAA},
        {CC_N, 0xF0F0}, {CC_NAN, 0xFF00}, {CC_NAN | CC_N, 0xFF00}, {CC_NAN | CC_Z, 0xBF2A},
    };
    for (const auto &[codes, mask] : cases) {
        regs.fp_status = codes << 24;
        for (uint16 predicate = 0; predicate < 32; predicate++) {
            data_register(3) = 0x12345678;
            execute({0xF243, predicate});  // fscc d3
            // Predicates 16 to 31 answer as 0 to 15 do. For CC_Z the mask 0xAAAA has bit 1 set, so
            // predicates 1 and 17 write FF, and the upper three bytes of d3 stay.
            EXPECT_EQ(data_register(3), mask >> predicate % 16 & 1 ? 0x123456FFU : 0x12345600U)
                << "codes " << codes << ", predicate " << predicate;
        }
    }
}

TEST_F(FpuConditions, SetInMemory)
{
    // The stack pointer moves by 2 even for a byte, to stay even; a0 below moves by 1.
    execute({0xF267, ALWAYS});  // fst -(sp)
    EXPECT_EQ(stack_pointer(), STACK - 2);
    EXPECT_EQ(mac_read16(STACK - 2), 0xFF00U);

    execute({0xF258, ALWAYS});     // fst (a0)+
    execute({0xF268, ALWAYS, 2});  // fst 2(a0)
    EXPECT_EQ(address_register(0), DATA + 1);
    EXPECT_EQ(mac_read32(DATA), 0xFF0000FFU);
}

TEST_F(FpuConditions, Branches)
{
    // Displacements count from CODE + 2, so -2 leads back to CODE.
    EXPECT_EQ(step({0xF280 + ALWAYS, 0xFFFE}), CODE);
    EXPECT_EQ(step({0xF2C0 + ALWAYS, 0x0002, 0x8000}), CODE + 2 + 0x28000);
    execute({0xF280 + NEVER, 0x0100});
    execute({0xF2C0 + NEVER, 0x0002, 0x8000});
}

TEST_F(FpuConditions, DecrementAndBranch)
{
    // A true condition ends the loop without counting. The count is the low word: 1 to 0 branches,
    // 0 to FFFF falls through, and the upper word stays.
    data_register(5) = 0x00010001;
    execute({0xF24D, ALWAYS, 0xFFF0});
    EXPECT_EQ(data_register(5), 0x00010001U);
    EXPECT_EQ(step({0xF24D, NEVER, 0xFFF0}), CODE + 4 - 16);
    EXPECT_EQ(data_register(5), 0x00010000U);
    execute({0xF24D, NEVER, 0xFFF0});
    EXPECT_EQ(data_register(5), 0x0001FFFFU);
}

TEST_F(FpuConditions, Traps)
{
    // The saved PC must lie past the zero, one or two operand words.
    for (Words instruction : {Words{0xF27C, NEVER}, {0xF27A, NEVER, 1}, {0xF27B, NEVER, 1, 2}}) {
        execute(instruction);
        instruction[1] = ALWAYS;
        expect_exception(instruction, VECTOR_TRAPV, CODE + 2 * instruction.size());
        EXPECT_EQ(mac_read32(stack_pointer() + 8), CODE);
    }
}

TEST_F(FpuConditions, PredicatesAbove31AreRefused)
{
    expect_exception({0xF240, NO_PREDICATE}, VECTOR_LINE_F);
    expect_exception({0xF268, NO_PREDICATE, 0x0002}, VECTOR_LINE_F);
    expect_exception({0xF248, NO_PREDICATE, 0x0010}, VECTOR_LINE_F);
    expect_exception({0xF27A, NO_PREDICATE, 0}, VECTOR_LINE_F);
    expect_exception({0xF27B, NO_PREDICATE, 0, 0}, VECTOR_LINE_F);
    expect_exception({0xF280 + NO_PREDICATE, 0x0010}, VECTOR_LINE_F);
    expect_exception({0xF2C0 + NO_PREDICATE, 0, 0x0010}, VECTOR_LINE_F);
}

}  // namespace
