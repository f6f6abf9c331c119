// Every opcode on every pair of handler lists, from the same random states: where two lists have
// handlers of their own for an instruction, those may differ only as the traits that it shows say.
// Each list runs on a processor whose traits around the instructions are its model's, and where
// those of the two processors differ, only what they explain is set aside before the outcomes are
// compared.
#include "cases.h"

#include "cpu/control_registers.h"
#include "cpu/dispatch.h"
#include "cpu/exceptions.h"
#include "cpu/memory.h"
#include "cpu/ops/models.h"
#include "cpu/registers.h"
#include "cpu/run.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <tuple>
#include <utility>

namespace {

constexpr int STATES_PER_OPCODE = 8;
constexpr uint32 LONGEST_INSTRUCTION = 10;
constexpr std::size_t LIST_COUNT = std::size(ops::HANDLER_LISTS);
constexpr uint32 VECTOR_COUNT = 64;

using enum ControlRegister;

// The control registers of every model. MOVEC reaches each as it lives: the active stack pointer
// in A7.
constexpr ControlRegisters EVERY_CONTROL_REGISTER = {SFC, DFC, CACR, TC,  ITT0, ITT1,  DTT0, DTT1,
                                                     USP, VBR, CAAR, MSP, ISP,  MMUSR, URP,  SRP};
constexpr std::size_t CONTROL_REGISTER_COUNT = 16;

// MOVEC has as many states for each control register as another instruction has in all.
constexpr int MOVEC_STATES = STATES_PER_OPCODE * int(CONTROL_REGISTER_COUNT);

// A control register's place in a state: the low codes first, then the high ones.
constexpr std::size_t place_of(ControlRegister code)
{
    return uint32(code) >> 8 | (uint32(code) & 7);
}

constexpr uint32 code_at(std::size_t place)
{
    return uint32(place & 8) << 8 | uint32(place & 7);
}

using ControlRecord = std::array<uint32, CONTROL_REGISTER_COUNT>;

using FpuRecord = std::array<uint64, 8>;  // FP0-FP7 as bits, so that NaNs compare.
static_assert(sizeof(FpuRecord) == sizeof RegisterFile::fp_regs);
using FpuControlRecord = std::tuple<uint32, uint32, uint32>;

// FPCR, FPSR and FPIAR.
auto fpu_control_registers()
{
    return std::tie(regs.fp_control, regs.fp_status, regs.fp_iaddr);
}

// All that an instruction did.
struct Outcome {
    std::array<uint32, 16> registers;
    ControlRecord control;  // By place, as MOVEC reads them.
    FpuRecord fp_registers;
    FpuControlRecord fp_control;
    bool fp_null;
    uint32 sr;
    uint32 pc;
    uint32 pending;
    uint8 halted;
    std::vector<std::array<uint32, 3>> accesses;  // Size, negative for a read; address; value.

    auto fields() const
    {
        return std::tie(registers, control, fp_registers, fp_control, fp_null, sr, pc, pending,
                        halted, accesses);
    }

    uint32 &control_register(ControlRegister code) { return control[place_of(code)]; }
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
    Twins()
    {
        for (const ops::HandlerList &list : ops::HANDLER_LISTS) {
            lists_[list.name] = handlers(list.name);
            machines_[list.name] = machine_for(list);
        }
        std::ranges::generate(noise, std::ref(random_));
        std::ranges::fill(mem_banks, &noise_bank);
    }

    // Compares each pair of lists on the opcodes of the lines, and gives the number of opcodes
    // compared on the 68000's two.
    int compare_lines(std::initializer_list<uint32> lines)
    {
        int the_68000s = 0;
        for (const ops::HandlerList &first : ops::HANDLER_LISTS) {
            for (const ops::HandlerList &second : ops::HANDLER_LISTS) {
                if (&second <= &first)
                    continue;
                SCOPED_TRACE(testing::Message()
                             << "lists of " << first.runs << " and of " << second.runs);
                const int compared = compare_pair(first.name, second.name, lines);
                if (first.name == MC68000 && second.name == MC68000_WITH_PREFETCH)
                    the_68000s = compared;
            }
        }
        return the_68000s;
    }

private:
    struct State {
        std::array<uint32, 15> registers;  // A7 is whichever stack pointer the status picks.
        ControlRecord control;             // As MOVEC writes them: each keeps its own bits.
        FpuRecord fp_registers;
        FpuControlRecord fp_control;
        bool fp_null;
        uint32 sr;
        uint32 pc;
        bool plain_extensions;  // No index scale, and no full format.
    };

    static std::vector<OpHandler> handlers(List list)
    {
        install_handlers(list);
        return {std::begin(cpufunctbl), std::end(cpufunctbl)};
    }

    // The first processor whose traits around the instructions are those of the list's model, on
    // the Mac of the fixture. The prefetching 68000 is no processor's, and takes the 68000's.
    static Machine machine_for(const ops::HandlerList &list)
    {
        return with_processor(machine(), ops::processor_like(list.name).cpu,
                              list.level >= LEVEL_FPU);
    }

    static const ops::CoreTraits &core_of(List list)
    {
        return ops::MODELS[ops::HANDLER_LISTS[list].model].core;
    }

    // The exception that the instruction ended in, if it did: the vector was the last thing read,
    // and the PC is at the address there.
    static std::optional<int> exception_taken(const Outcome &ended)
    {
        if (ended.accesses.empty() || !(ended.sr & SR_S))
            return std::nullopt;
        const auto [size, address, value] = ended.accesses.back();
        const bool vector = size == uint32(-4) && address < 4 * VECTOR_COUNT && address % 4 == 0;
        if (!vector || ended.pc != load_be32(xlate(address)))
            return std::nullopt;
        return address / 4;
    }

    // Sets aside in both outcomes what the two processors' traits around the instructions explain,
    // where those differ: the frame of the exception that both took, written after the
    // instruction's own accesses and before the vector is read, and the stack pointer below it; the
    // status register's bits that only one keeps, with the stack that M makes the active one, in
    // A7, and the tracing that T0 asks for; and the CACR. The FPU's registers are compared even
    // where one list has no FPU: only the FPU's instructions change them, and that list has none.
    static void set_aside_what_processors_explain(Outcome &one, Outcome &other,
                                                  const ops::CoreTraits &a,
                                                  const ops::CoreTraits &b)
    {
        const auto nr = exception_taken(one);
        if (nr && nr == exception_taken(other) &&
            (a.frame_formats != b.frame_formats ||
             a.six_word_frames.contains(*nr) != b.six_word_frames.contains(*nr))) {
            for (Outcome *ended : {&one, &other}) {
                auto &accesses = ended->accesses;
                const auto frame = std::ranges::find_if(
                    std::next(accesses.rbegin()), accesses.rend(),
                    [](const std::array<uint32, 3> &access) { return int32(access[0]) < 0; });
                accesses.erase(frame.base(), std::prev(accesses.end()));
                ended->registers[15] = ended->control_register(ended->sr & SR_M ? MSP : ISP) = 0;
            }
        }

        const uint32 kept = a.status_bits & b.status_bits;
        if (const uint32 differ = (one.sr ^ other.sr) & ~kept) {
            for (Outcome *ended : {&one, &other}) {
                ended->sr &= kept;
                if (differ & SR_M)
                    ended->registers[15] = 0;
                if (differ & SR_T0)
                    ended->pending &= ~SF_TRACE;
            }
        }

        if (a.cacr_bits != b.cacr_bits)
            one.control_register(CACR) = other.control_register(CACR) = 0;
    }

    // MOVEC's extension word names a control register, of one model or another.
    static bool names_control_register(uint32 opcode)
    {
        const Mnemonic mnemonic = table68k[opcode].mnemonic;
        return mnemonic == Mnemonic::MOVEC2 || mnemonic == Mnemonic::MOVE2C;
    }

    // Gives the number of opcodes for which the lists have handlers of their own, and which were
    // compared from at least one state.
    int compare_pair(List first, List second, std::initializer_list<uint32> lines)
    {
        int count = 0;
        for (const uint32 line : lines) {
            for (uint32 opcode = line << 12; opcode >> 12 == line && !HasFailure(); opcode++) {
                const OpHandler one = lists_[first][opcode];
                const OpHandler other = lists_[second][opcode];
                if (one == op_illg_1 || other == op_illg_1 || one == other)
                    continue;
                bool compared = false;
                const int states =
                    names_control_register(opcode) ? MOVEC_STATES : STATES_PER_OPCODE;
                for (int i = 0; i < states; i++)
                    compared |= compare(opcode, first, second);
                count += compared;
            }
        }
        return count;
    }

    // Every address comes out even: only D0-D3 may be odd, and no extension word names one of those
    // as its index. The vectors lie at 0, so that an exception is known by its address.
    void choose_state(uint32 opcode)
    {
        for (std::size_t i = 0; i < start_.registers.size(); i++)
            start_.registers[i] = register_value(i < 4 ? ~0U : ~1U);
        std::ranges::generate(start_.control, std::ref(random_));
        for (const ControlRegister stack : {USP, ISP, MSP})
            start_.control[place_of(stack)] = register_value(~1U);
        start_.control[place_of(VBR)] = 0;
        std::ranges::generate(start_.fp_registers,
                              [&] { return uint64(random_()) << 32 | random_(); });
        start_.fp_control = {uint16(random_()), random_(), random_()};  // FPCR has 16 bits.
        start_.fp_null = random_() % 2;
        start_.sr = uint16(random_());
        start_.pc = random_() & ~1U;
        start_.plain_extensions = random_() % 2;

        store_be16(xlate(start_.pc), opcode);
        for (uint32 offset = 2; offset < LONGEST_INSTRUCTION; offset += 2) {
            const uint32 word = (random_() | 0x4000) & ~1U;
            store_be16(xlate(start_.pc) + offset, start_.plain_extensions ? word & ~0x0700 : word);
        }

        if (names_control_register(opcode)) {
            const uint32 extension = load_be16(xlate(start_.pc) + 2);
            const uint32 code = code_at(random_() % CONTROL_REGISTER_COUNT);
            store_be16(xlate(start_.pc) + 2, (extension & ~0xFFF) | code);
        }
    }

    // Often a small one.
    uint32 register_value(uint32 bits) { return random_() >> (random_() % 4 ? 0 : 28) & bits; }

    // Whether the state shows a difference in the traits other than the two that every instruction
    // shows, which the choice of state and the comparison allow for.
    bool shows(const ops::TraitsShown &one, const ops::TraitsShown &other) const
    {
        const uint32 extension = load_be16(xlate(start_.pc) + 2);
        const uint32 control_register = extension & 0xFFF;
        return (one.full_indexing != other.full_indexing && !start_.plain_extensions) ||
               one.long_branches != other.long_branches ||
               one.frame_formats != other.frame_formats ||
               (one.hides_status != other.hides_status && !(start_.sr & SR_S)) ||
               (one.lowers_movem_base != other.lowers_movem_base && (extension & 0xFF)) ||
               one.control_registers.contains(control_register) !=
                   other.control_registers.contains(control_register);
    }

    Outcome run(List list, uint32 opcode) const
    {
        use_machine(machines_[list]);
        regs.sr_word = start_.sr;
        MakeFromSR();
        std::ranges::copy(start_.registers, regs.gpr);
        for (std::size_t place = 0; place < CONTROL_REGISTER_COUNT; place++)
            m68k_move2c(EVERY_CONTROL_REGISTER, code_at(place), start_.control[place]);
        std::memcpy(regs.fp_regs, start_.fp_registers.data(), sizeof regs.fp_regs);
        fpu_control_registers() = start_.fp_control;
        regs.fp_null = start_.fp_null;
        regs.special_flags = 0;
        regs.halted = 0;
        set_pc(start_.pc);
        outcome.accesses.clear();

        run_handler(lists_[list][opcode], opcode);

        MakeSR();
        std::ranges::copy(regs.gpr, outcome.registers.begin());
        for (std::size_t place = 0; place < CONTROL_REGISTER_COUNT; place++)
            m68k_movec2(EVERY_CONTROL_REGISTER, code_at(place), outcome.control[place]);
        std::memcpy(outcome.fp_registers.data(), regs.fp_regs, sizeof regs.fp_regs);
        outcome.fp_control = fpu_control_registers();
        outcome.fp_null = regs.fp_null;
        outcome.sr = regs.sr_word;
        outcome.pc = current_pc();
        outcome.pending = regs.special_flags;
        outcome.halted = regs.halted;
        return outcome;
    }

    // Gives false if the state shows a difference in the traits of the handlers.
    bool compare(uint32 opcode, List first, List second)
    {
        const DecodedOpcode &decoded = table68k[opcode];
        if (ops::traits_in_list(decoded, first).prefetches)
            std::swap(first, second);
        const ops::TraitsShown one = ops::traits_in_list(decoded, first);
        const ops::TraitsShown other = ops::traits_in_list(decoded, second);
        choose_state(opcode);
        start_.sr &= core_of(first).status_bits & core_of(second).status_bits;
        start_.control[place_of(CACR)] &= core_of(first).cacr_bits & core_of(second).cacr_bits;
        if (shows(one, other))
            return false;

        Outcome plain = run(first, opcode);
        Outcome checked = run(second, opcode);
        set_aside_what_processors_explain(plain, checked, core_of(first), core_of(second));

        // Where only one list prefetches and raises address errors, it is the second.
        if (other.prefetches) {
            EXPECT_TRUE(std::equal(fetch_pointer(), fetch_pointer() + 4, regs.prefetch_bytes))
                << "No refill after " << std::hex << opcode;
        }

        // The one odd address that the choice of state cannot avoid lies in the opcode itself.
        const bool short_branch = opcode >> 12 == 6 && uint8(opcode) != 0xFF;
        if (other.address_errors && short_branch && plain.pc % 2) {
            EXPECT_EQ(checked.pc, mac_read32(4 * VECTOR_ADDRESS_ERROR)) << std::hex << opcode;
            EXPECT_EQ(last_fault_for_exception_3, plain.pc) << std::hex << opcode;
        } else {
            EXPECT_EQ(checked.fields(), plain.fields()) << std::hex << opcode;
        }
        return true;
    }

    TestMachine machine_{{CPU_68000}};
    std::array<std::vector<OpHandler>, LIST_COUNT> lists_;
    std::array<Machine, LIST_COUNT> machines_;
    std::mt19937 random_{68000};  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    State start_ = {};
};

TEST_F(Twins, EndAlikeAtEvenAddresses)
{
    testing::internal::CaptureStderr();  // Each control register that a model lacks prints a line.
    EXPECT_EQ(compare_lines({0, 1, 2, 3, 4, 5, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF}),
              46334 - 4096);
    testing::internal::GetCapturedStderr();
}

TEST_F(Twins, BranchAlikeButToOddAddresses)
{
    testing::internal::CaptureStderr();  // Each address error prints a line.
    EXPECT_EQ(compare_lines({6}), 4096);
    testing::internal::GetCapturedStderr();
}

}  // namespace
