// Runs recorded 68000 cases, each one instruction, on the core and compares the outcome.

#include "recorded_case.h"
#include "rules.h"

#include "cpu/dispatch.h"
#include "cpu/exceptions.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "rom/emul_op.h"
#include "support/flat_memory.h"
#include "support/test_machine.h"

#include <pspdebug.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

constexpr const char *USAGE =
    "Usage: check_vectors [--prefetch] DIR\n"
    "Runs every case of every file in DIR on the 68000's handlers, or with --prefetch on\n"
    "those of the 68000 with prefetch and address errors.\n";
constexpr int EXIT_USAGE = 2;

// A recorded PC is two words ahead of the instruction to run next: one at 1000 is recorded as
// 1004. The 4 is taken off on entry and added back for the comparison.
constexpr uint32 PREFETCHED_BYTES = 4;

// The differences that one case shows, as text.
class Differences {
public:
    // Bits set in masked do not count: 2704 against 2700 is no difference if 0004 is masked.
    void compare(const std::string &what, uint32 ours, uint32 recorded, uint32 masked = 0)
    {
        if ((ours ^ recorded) & ~masked)
            text_ += "    " + what + " is " + hex(ours) + ", recorded " + hex(recorded) + "\n";
    }

    static std::string hex(uint32 number)
    {
        // The format pads to four digits but prints up to eight, and the terminator needs the
        // ninth place.
        char text[9];
        std::snprintf(text, sizeof text, "%04X", unsigned(number));
        return text;
    }

    const std::string &text() const { return text_; }

private:
    std::string text_;
};

// The order matters. Memory is wiped first, so that words the case does not list are 0. SR goes in
// before A7 is loaded, because its mode decides whether USP or SSP is the active stack.
void enter(const RecordedState &state)
{
    FlatMemory::wipe();
    for (const auto &[address, word] : state.memory)
        mac_write16(address, word);

    regs.sr_word = uint16(state.sr);
    MakeFromSR();
    regs.special_flags = 0;
    regs.halted = 0;
    std::ranges::copy(state.gpr, regs.gpr);
    regs.user_sp = state.usp;
    regs.interrupt_sp = state.ssp;
    stack_pointer() = selected_stack();
    set_pc(state.pc - PREFETCHED_BYTES);
}

void compare_registers(const RecordedState &recorded, uint16 masked_sr, Differences &differences)
{
    for (uint32 i = 0; i < recorded.gpr.size(); i++)
        differences.compare({i < 8 ? 'D' : 'A', char('0' + i % 8)}, regs.gpr[i], recorded.gpr[i]);
    // The instruction moved only the live A7, so it goes back to the stack pointer that it stands
    // for before USP and SSP are compared.
    selected_stack() = stack_pointer();
    differences.compare("USP", regs.user_sp, recorded.usp);
    differences.compare("SSP", regs.interrupt_sp, recorded.ssp);
    MakeSR();
    differences.compare("SR", regs.sr_word, recorded.sr, masked_sr);

    // A stopped 68000 has prefetched nothing.
    differences.compare("PC", current_pc() + (regs.halted ? 0 : PREFETCHED_BYTES), recorded.pc);
}

void compare_memory(const RecordedCase &recorded, uint16 masked_sr, Differences &differences)
{
    // A word that the recording does not list must be as it was, which is 0.
    std::map<uint32, uint16> expected = recorded.after.memory;
    // Inserting leaves a key that is already there alone, so the recorded outcome wins over the
    // word from before, and that over the 0 below.
    expected.insert(recorded.before.memory.begin(), recorded.before.memory.end());
    // The core's own stores are added to catch a write that the recording lacks. A byte stored at
    // 1235 has the word at 1234 checked.
    for (const uint32 address : FlatMemory::stores())
        expected.insert({address & ~1U, 0});

    // If SSP moved, the word at its new place may be a stacked SR, so the bits masked in SR are
    // masked there too. Any move counts, not just an exception's.
    const bool stacked_sr = recorded.after.ssp != recorded.before.ssp;
    for (const auto &[address, word] : expected) {
        const bool is_sr = stacked_sr && address == recorded.after.ssp % FlatMemory::SIZE;
        differences.compare("the word at " + Differences::hex(address), mac_read16(address), word,
                            is_sr ? masked_sr : 0);
    }
}

Differences run(const RecordedCase &recorded, const Expectation &expectation)
{
    enter(recorded.before);
    // Read after the case's memory is in place but before the step, which might store over the
    // vector.
    const uint32 address_error_handler = mac_read32(4 * VECTOR_ADDRESS_ERROR);
    // The complement can never equal the opcode, so the check below passes only if this step
    // recorded it, not on a value left by an earlier case.
    last_op_for_exception_3 = ~recorded.opcode();
    TestMachine::step();

    Differences differences;
    if (expectation.address_error) {
        differences.compare("the PC after an address error", current_pc(), address_error_handler);
        differences.compare("its opcode", last_op_for_exception_3, recorded.opcode());
    } else {
        compare_registers(recorded.after, expectation.masked_sr, differences);
        compare_memory(recorded, expectation.masked_sr, differences);
    }
    return differences;
}

class Tally {
public:
    explicit Tally(bool prefetch) : prefetch_(prefetch) {}

    void check(const std::string &file, const RecordedCase &recorded)
    {
        const Expectation expectation = expectation_for(recorded, prefetch_);
        if (!expectation.set_aside.empty()) {
            set_aside_++;
            set_aside_for_[expectation.set_aside]++;
            return;
        }
        // These cases still run. One with two reasons counts under both, so the counts need not
        // add up to the number of cases.
        for (const std::string_view reason : expectation.masked_for)
            partly_compared_[reason]++;
        if (expectation.address_error)
            partly_compared_["address error: only the taking of the exception is checked"]++;

        const Differences differences = run(recorded, expectation);
        if (differences.text().empty()) {
            agree_++;
        } else {
            differ_++;
            std::printf("%s: %s\n%s", file.c_str(), recorded.name.c_str(),
                        differences.text().c_str());
        }
    }

    // True if cases ran and none differs.
    bool report() const
    {
        print("Compared in part", partly_compared_);
        print("Set aside", set_aside_for_);
        std::printf("%d agree, %d differ, %d set aside\n", agree_, differ_, set_aside_);
        // If every case was set aside, nothing was tested, and that is a failure too.
        return agree_ > 0 && differ_ == 0;
    }

private:
    using Reasons = std::map<std::string_view, int>;

    static void print(const char *heading, const Reasons &reasons)
    {
        if (!reasons.empty())
            std::printf("%s:\n", heading);
        for (const auto &[reason, count] : reasons)
            std::printf("%8d  %s\n", count, std::string(reason).c_str());
    }

    bool prefetch_;
    int agree_ = 0;
    int differ_ = 0;
    int set_aside_ = 0;
    // The keys are views that own no text, so each reason must outlive the tally, as a string
    // literal does.
    Reasons set_aside_for_;
    Reasons partly_compared_;
};

}  // namespace

// The core announces every address error on the debug screen, which would bury the report.
void pspDebugScreenPrintf(const char *, ...) {}

// There is no Mac here. A case that held one of these opcodes would simply differ.
void EmulOp(uint16, M68kRegisters *) {}

int main(int argc, char **argv)
{
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // The count of erased arguments serves as the flag, so the option may stand before or after
    // DIR.
    const bool prefetch = std::erase(arguments, "--prefetch");
    if (arguments.size() != 1 || arguments[0].starts_with('-')) {
        const bool asked = arguments.size() == 1 && arguments[0] == "--help";
        std::fputs(USAGE, asked ? stdout : stderr);
        return asked ? EXIT_SUCCESS : EXIT_USAGE;
    }

    std::error_code error;
    // A set sorts the paths, so the report keeps its order however the folder is listed.
    std::set<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(arguments[0], error)) {
        if (entry.is_regular_file())
            files.insert(entry.path());
    }
    if (error) {
        std::fprintf(stderr, "check_vectors: %s: %s\n", std::string(arguments[0]).c_str(),
                     error.message().c_str());
        return EXIT_USAGE;
    }

    const TestMachine mac(CLASSIC_MAC);
    const FlatMemory memory;
    install_handlers(prefetch ? ops::MC68000_WITH_PREFETCH : ops::MC68000);

    Tally tally(prefetch);
    bool all_read = true;
    for (const auto &file : files) {
        if (const auto cases = read_cases(file)) {
            for (const RecordedCase &recorded : *cases)
                tally.check(file.filename(), recorded);
        } else if (file.extension() == ".bin") {  // The folder also holds a licence and notes.
            std::fprintf(stderr, "check_vectors: %s is not a file of cases\n", file.c_str());
            all_read = false;
        }
    }
    // The report comes first in the condition so that it is printed even when a file could not be
    // read.
    return tally.report() && all_read ? EXIT_SUCCESS : EXIT_FAILURE;
}
