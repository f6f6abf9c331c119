/*
 * Runs short pieces of machine code described as text, and compares the whole state that results.
 * For each case, check adds the code and the "before" settings to a common start state, has enter
 * load it into the CPU and memory, and calls execute. The same state with the "after" settings on
 * top is then what expect_state demands. A case therefore names only what changes, and a change
 * that it does not name makes it fail.
 */
#include "cases.h"

#include "cpu/dispatch.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "cpu/run.h"
#include "host/interrupts.h"
#include "rom/emul_op.h"
#include "support/bytes.h"
#include "support/flat_memory.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <sstream>

namespace {

constexpr uint32 VECTOR_COUNT = 48;
// The stack pointers all differ, so a result shows which of them was used.
constexpr const char *START = "pc=4000 sr=2700 a0=5000 a1=6000 usp=7000 isp=8000 msp=9000 ";

uint32 handler_of(uint32 vector)
{
    // Each vector has an address of its own, which tells the exceptions apart: vector 4 leads to
    // 0x1040.
    return 0x1000 + 0x10 * vector;
}

uint32 number(const std::string &digits)
{
    return uint32(std::stoul(digits, nullptr, 16));
}

uint32 flags(const std::string &letters)
{
    uint32 ccr = 0;
    // The letters are shifted in from X down to C, the order of their bits, so "XZ" gives 10100 in
    // binary, 0x14.
    for (const char flag : std::string("XNZVC"))
        ccr = ccr << 1 | (letters.find(flag) != std::string::npos);
    return ccr;
}

// What is not named is zero.
struct State {
    std::map<std::string, uint32> registers;
    std::map<uint32, uint8> memory;

    void store(uint32 address, const Bytes &bytes)
    {
        for (const uint8 byte : bytes)
            memory[address++] = byte;
    }

    void apply(std::string settings)
    {
        // Apostrophes serve only to group digits.
        std::erase(settings, '\'');
        std::istringstream stream(settings);
        // Settings are separated by blanks: "@5000=12ab d0=1f" stores two bytes from 0x5000 on and
        // sets D0 to 0x1F. Numbers are hexadecimal, but that of a vector is decimal. A value
        // cannot be empty, as the next setting would be read in its place.
        for (std::string name, value; std::getline(stream >> std::ws, name, '=') >> value;) {
            if (name[0] == '@')
                store(number(name.substr(1)), hex(value));
            else if (name == "vector")
                registers["pc"] = handler_of(std::stoi(value));
            else
                registers[name] = name == "ccr" ? flags(value) : number(value);
        }
    }
};

// Where each register is kept while the status register is as given.
std::map<std::string, uint32 *> register_places(uint32 sr)
{
    std::map<std::string, uint32 *> places = {{"usp", &regs.user_sp},
                                              {"isp", &regs.interrupt_sp},
                                              {"msp", &regs.master_sp},
                                              {"vbr", &regs.vector_base}};
    // The general registers are D0 to D7 and then A0 to A6. A7 is left out because it appears
    // under the name of the stack in use.
    for (int i = 0; i < 15; i++)
        places[{i < 8 ? 'd' : 'a', char('0' + i % 8)}] = &regs.gpr[i];
    // The pointer of the stack in use is kept in stack_pointer() and not in its own field, so its
    // entry is redirected: for 0x2700 that is isp. The master stack counts only from the 68020 on.
    const bool master = sr & SR_M && machine().cpu >= CPU_68020;
    places[!(sr & SR_S) ? "usp" : master ? "msp" : "isp"] = &stack_pointer();
    return places;
}

// The state is taken by value because looking up a register that is not named adds it as zero.
void enter(State state)
{
    FlatMemory::wipe();
    for (const auto &[address, byte] : state.memory)
        mac_write8(address, byte);

    // The status register has to be in place before the others, since it decides which stack
    // pointer is the current one.
    regs.sr_word = state.registers["sr"] | state.registers["ccr"];
    MakeFromSR();
    for (const auto &[name, place] : register_places(regs.sr_word))
        *place = state.registers[name];
    set_pc(state.registers["pc"]);

    // Clears what the last case left behind, before the interrupt is raised so that it cannot undo
    // that.
    regs.special_flags = 0;
    InterruptFlags = state.registers["irq"];
    if (InterruptFlags)
        TriggerInterrupt();
}

void expect_state(State expected)
{
    MakeSR();
    std::map<std::string, uint32> actual = {
        {"pc", current_pc()}, {"sr", regs.sr_word & ~SR_CCR}, {"ccr", regs.sr_word & SR_CCR}};
    for (const auto &[name, place] : register_places(regs.sr_word))
        actual[name] = *place;

    std::ostringstream wrong;
    wrong << std::hex;
    // An interrupt request is only an input and has no counterpart in actual, so it would upset
    // the count below.
    expected.registers.erase("irq");
    for (const auto &[name, value] : actual) {
        if (value != expected.registers[name])
            wrong << name << "=" << value << ", not " << expected.registers[name] << "; ";
    }
    // The loop above has added any actual register that was missing from expected. A difference in
    // size can thus only come from a name that matches no register, such as a misspelt one.
    EXPECT_EQ(expected.registers.size(), actual.size()) << "The case names an unknown register";

    // A store to an address that the case does not name is expected to have left zero there. Named
    // bytes keep their values, as try_emplace does not replace them.
    for (const uint32 address : FlatMemory::stores())
        expected.memory.try_emplace(address, 0);
    for (const auto &[address, byte] : expected.memory) {
        if (mac_read8(address) != byte)
            wrong << "@" << address << "=" << mac_read8(address) << ", not " << +byte << "; ";
    }
    EXPECT_EQ(wrong.str(), "");
}

// Without an FPU if it can.
MachineModel running(List list)
{
    // The processors are tried from the last to the first, and one counts only if it uses exactly
    // this list. If none does, the one that processor_like gives is used, with no FPU asked for.
    for (auto processor = std::rbegin(ops::PROCESSORS); processor != std::rend(ops::PROCESSORS);
         processor++) {
        for (const bool fpu : {false, true}) {
            if (ops::list_for(*processor, fpu) == list)
                return {processor->cpu, fpu};
        }
    }
    return {ops::processor_like(list).cpu};
}

void check(List list, const std::vector<Case> &cases, const std::function<void()> &execute)
{
    const TestMachine mac(running(list));
    const FlatMemory memory;
    install_handlers(list);

    // Placed behind the code and in each handler, this ends a run whether the code falls through
    // or raises an exception.
    const Bytes leave = {EOP_RETURN_TO_HOST >> 8, EOP_RETURN_TO_HOST & 0xFF};
    State start;
    start.apply(START);
    for (uint32 vector = 0; vector < VECTOR_COUNT; vector++) {
        const uint32 handler = handler_of(vector);
        // The vector is a long word, high byte first. The handlers all lie below 0x10000, so its
        // upper half is zero.
        start.store(4 * vector, {0, 0, uint8(handler >> 8), uint8(handler)});
        start.store(handler, leave);
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.assembly << " [" << c.before << "] on " << ops::HANDLER_LISTS[list].runs);
        const Bytes code = hex(c.code);
        const uint32 end = TestMachine::CODE + uint32(code.size());
        State state = start;
        state.store(TestMachine::CODE, code);
        state.store(end, leave);
        state.apply(c.before);
        enter(state);

        execute();

        // Code is expected to run to its end unless the case says otherwise, so this has to
        // precede the "after" settings, whose "pc" or "vector" may replace it.
        state.registers["pc"] = end;
        state.apply(c.after);
        expect_state(state);
    }
}

}  // namespace

void check_steps(List list, const std::vector<Case> &cases, int steps)
{
    check(list, cases, [steps] {
        // The run ends after a fixed number of steps, so the code need not reach a leave
        // instruction.
        for (int i = 0; i < steps; i++)
            TestMachine::step();
    });
}

void check_runs(List list, const std::vector<Case> &cases)
{
    // Goes on until a leave instruction, behind the code or in a handler, ends the run.
    check(list, cases, [] { m68k_go(1); });
}
