/*
 * Checks which machine is chosen for a ROM version and the requested processor and FPU, and that
 * an unsupported version gives none.
 */
#include "machine.h"

#include <gtest/gtest.h>

namespace {

TEST(Machine, EachRomDecidesItsMac)
{
    // ROM 0x0276 overrides the request: a 68040 with an FPU becomes a 68000 without one. ROM
    // 0x067C keeps a 68030 as asked, but raises processor 1 to a 68020 and lowers 7 to a 68040,
    // which has its FPU even when none was requested.
    const struct {
        uint16 version;
        int32 cpu;
        bool fpu;
        std::optional<Machine> expected;
    } cases[] = {
        {0x0276, CPU_68040, true, Machine{0x0276, CPU_68000, false, true, 0x400000, 0x400000}},
        {0x067C, CPU_68030, false, Machine{0x067C, CPU_68030, false, false, 0xE00000, 0x40800000}},
        {0x067C, 1, true, Machine{0x067C, CPU_68020, true, false, 0xE00000, 0x40800000}},
        {0x067C, 7, false, Machine{0x067C, CPU_68040, true, false, 0xE00000, 0x40800000}},
        {0x0075, CPU_68030, false, std::nullopt},
        {0x0178, CPU_68030, false, std::nullopt},
        {0x7C06, CPU_68030, false, std::nullopt},
    };
    for (const auto &[version, cpu, fpu, expected] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << version << " " << cpu);
        const auto machine = machine_for_rom(version, cpu, fpu);
        // A mismatch ends the test here, so expected is not read below when it is empty.
        ASSERT_EQ(machine.has_value(), expected.has_value());
        if (!machine)
            continue;
        EXPECT_EQ(machine->rom_version, expected->rom_version);
        EXPECT_EQ(machine->cpu, expected->cpu);
        EXPECT_EQ(machine->fpu, expected->fpu);
        EXPECT_EQ(machine->twenty_four_bit, expected->twenty_four_bit);
        EXPECT_EQ(machine->ram_size, expected->ram_size);
        EXPECT_EQ(machine->rom_base, expected->rom_base);
    }
}

}  // namespace
