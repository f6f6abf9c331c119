// Every opcode of the 68000 on both of its handler lists, from the same random states.
#include "cases.h"

#include "cpu/dispatch.h"
#include "cpu/exceptions.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "cpu/run.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

constexpr int STATES_PER_OPCODE = 8;
constexpr uint32 LONGEST_INSTRUCTION = 10;

// All that an instruction did.
struct Outcome {
    std::array<uint32, 16> registers;
    uint32 other_stack;
    uint32 sr;
    uint32 pc;
    uint32 pending;
    std::vector<std::array<uint32, 3>> accesses;  // Size, negative for a read; address; value.

    auto fields() const { return std::tie(registers, other_stack, sr, pc, pending, accesses); }
};

// One bank of noise fills the address space. Writes are noted but not made, so that both runs of an
// instruction see the same memory.
std::array<uint8, BANK_SIZE + GUARD_SIZE> noise;
Outcome outcome;

uint8 *xlate(fast32 address)
{
    return &noise[address % BANK_SIZE];
}

template <int size>
uint32 get(fast32 address)
{
    outcome.accesses.push_back({uint32(-size), uint32(address), 0});
    return load_be32(xlate(address)) >> (32 - 8 * size);
}

template <int size>
void put(fast32 address, uint32 value)
{
    outcome.accesses.push_back({size, uint32(address), value & ~0U >> (32 - 8 * size)});
}

constexpr addrbank noise_bank = {get<4>, get<2>, get<1>, put<4>, put<2>, put<1>, xlate, nullptr};

class Twins : public testing::Test {
protected:
    Twins() : plain_(handlers(MC68000)), prefetching_(handlers(MC68000_WITH_PREFETCH))
    {
        std::ranges::generate(noise, std::ref(random_));
        std::ranges::fill(mem_banks, &noise_bank);
    }

    // Gives the number of opcodes compared.
    int compare_lines(std::initializer_list<uint32> lines)
    {
        int count = 0;
        for (const uint32 line : lines) {
            for (uint32 opcode = line << 12; opcode >> 12 == line && !HasFailure(); opcode++) {
                if (plain_[opcode] == op_illg_1)
                    continue;
                for (int i = 0; i < STATES_PER_OPCODE; i++)
                    compare(opcode);
                count++;
            }
        }
        return count;
    }

private:
    static std::vector<OpHandler> handlers(List list)
    {
        install_handlers(HANDLER_SETS[list]);
        return {std::begin(cpufunctbl), std::end(cpufunctbl)};
    }

    // Every address comes out even: only D0-D3 may be odd, and no extension word names one of those
    // as its index.
    void choose_state(uint32 opcode)
    {
        for (int i = 0; i < 16; i++)
            start_.registers[i] = random_() >> (random_() % 4 ? 0 : 28) & (i < 4 ? ~0U : ~1U);
        start_.other_stack = random_() & ~1U;
        start_.sr = uint16(random_());
        start_.pc = random_() & ~1U;

        store_be16(xlate(start_.pc), opcode);
        for (uint32 offset = 2; offset < LONGEST_INSTRUCTION; offset += 2)
            store_be16(xlate(start_.pc) + offset, (random_() | 0x4000) & ~1U);
    }

    Outcome run(OpHandler handler, uint32 opcode) const
    {
        regs.sr_word = start_.sr;
        MakeFromSR();
        std::ranges::copy(start_.registers, regs.gpr);
        regs.user_sp = regs.interrupt_sp = start_.other_stack;
        regs.special_flags = 0;
        set_pc(start_.pc);
        outcome.accesses.clear();

        run_handler(handler, opcode);

        MakeSR();
        std::ranges::copy(regs.gpr, outcome.registers.begin());
        outcome.other_stack = regs.supervisor ? regs.user_sp : regs.interrupt_sp;
        outcome.sr = regs.sr_word;
        outcome.pc = current_pc();
        outcome.pending = regs.special_flags;
        return outcome;
    }

    void compare(uint32 opcode)
    {
        choose_state(opcode);
        const Outcome plain = run(plain_[opcode], opcode);
        const Outcome prefetching = run(prefetching_[opcode], opcode);

        ASSERT_TRUE(std::equal(fetch_pointer(), fetch_pointer() + 4, regs.prefetch_bytes))
            << "No refill after " << std::hex << opcode;

        // The one odd address that the choice of state cannot avoid lies in the opcode itself.
        const bool short_branch = opcode >> 12 == 6 && uint8(opcode) != 0xFF;
        if (short_branch && plain.pc % 2) {
            ASSERT_EQ(prefetching.pc, mac_read32(4 * VECTOR_ADDRESS_ERROR)) << std::hex << opcode;
            ASSERT_EQ(last_fault_for_exception_3, plain.pc) << std::hex << opcode;
        } else {
            ASSERT_EQ(prefetching.fields(), plain.fields()) << std::hex << opcode;
        }
    }

    TestMachine machine_{{CPU_68000}};
    std::vector<OpHandler> plain_;
    std::vector<OpHandler> prefetching_;
    std::mt19937 random_{68000};  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    Outcome start_ = {};
};

TEST_F(Twins, EndAlikeAtEvenAddresses)
{
    EXPECT_EQ(compare_lines({0, 1, 2, 3, 4, 5, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF}),
              46334 - 4096);
}

TEST_F(Twins, BranchAlikeButToOddAddresses)
{
    testing::internal::CaptureStderr();  // Each address error prints a line.
    EXPECT_EQ(compare_lines({6}), 4096);
    testing::internal::GetCapturedStderr();
}

}  // namespace
