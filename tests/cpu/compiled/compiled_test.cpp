// Compiled programs must give the same answers on the core as on the host.
#include "programs.h"

#include "cpu/registers.h"
#include "support/m68k_program.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

namespace {

// The parameter is the optimisation level in the program's file name: integer_68000 at O2 is
// loaded from integer_68000_O2.bin.
class Compiled : public testing::TestWithParam<std::string> {
protected:
    static void compare(const std::string &program, MachineModel model,
                        uint32_t (*on_host)(uint32_t, uint32_t), uint32 parts)
    {
        const TestMachine mac(model);
        const std::string path = PROGRAM_FOLDER "/" + program + "_" + GetParam() + ".bin";
        // A failed assertion returns from compare() alone, so the calling test still goes on to
        // its next model.
        ASSERT_TRUE(load_m68k_program(path, PROGRAM_ADDRESS)) << path;
        for (uint32 part = 0; part < parts; part++) {
            // A seed must not be zero: random32() shifts and exclusive-ors its state, so zero
            // would give nothing but zeros.
            for (const uint32 seed : {0x2545F491U, 0x9E3779B9U, 0xC0FFEE11U}) {
                EXPECT_EQ(call_m68k_function(PROGRAM_ADDRESS, {part, seed}), on_host(part, seed))
                    << "CPU " << model.cpu << ", part " << part << ", seed " << std::hex << seed;
                // The caller has to find the stack where it was. A call that left it elsewhere
                // would spoil those after it, so this ends the comparison, while a wrong digest
                // lets the other parts and seeds run.
                ASSERT_EQ(stack_pointer(), TestMachine::STACK);
            }
        }
    }
};

TEST_P(Compiled, IntegerProgramFor68000)
{
    for (const MachineModel model : {CLASSIC_MAC, {CPU_68010}, {CPU_68030}})
        compare("integer_68000", model, run_integer_part, INTEGER_PARTS);
}

TEST_P(Compiled, IntegerProgramFor68030)
{
    for (const MachineModel model : {MachineModel{CPU_68030}, {CPU_68040, true}})
        compare("integer_68030", model, run_integer_part, INTEGER_PARTS);
}

TEST_P(Compiled, FloatingProgramFor68881)
{
    for (const MachineModel model : {MachineModel{CPU_68030, true}, {CPU_68040, true}})
        compare("floating_68881", model, run_floating_part, FLOATING_PARTS);
}

INSTANTIATE_TEST_SUITE_P(Optimisation, Compiled, testing::Values("O0", "O2", "Os"),
                         [](const auto &level) { return level.param; });

}  // namespace
