/*
 * Runs fuzzed code on one emulated Mac, with a limit on its instructions and its time. start()
 * maps memory and fills the dispatch table for a new model, or only clears up for the same one;
 * after it, place() and run() may alternate, and check_guards() looks at what they left. The run
 * loop reaches the real handlers through metered(), which counts down what run() allowed. The
 * state is shared by the whole file, so there can be one machine at a time.
 */
#include "fuzz/mac.h"

#include "code_words.h"
#include "cpu/dispatch.h"
#include "cpu/exceptions.h"
#include "cpu/registers.h"
#include "cpu/run.h"
#include "fuzz/fenced_memory.h"
#include "fuzz/fuzzer.h"
#include "host/interrupts.h"
#include "rom/emul_op.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr uint32 SPILL_SIZE = 3;  // A long stored at an area's last address reaches this far.

constexpr uint32 VECTOR_COUNT = 64;
constexpr uint32 FAULT_HANDLER = 0x3000;
constexpr uint32 INTERRUPT_HANDLER = 0x3010;

// One operation may rightly take a good part of a second here, to search all of RAM for instance.
// An input gets no more of them after this much time, so that a time-out means a true hang.
constexpr std::clock_t TIME_FOR_OPERATIONS = CLOCKS_PER_SEC / 10;

const FencedMemory ram(MAC_RAM_SIZE);
const FencedMemory rom(ROM_AREA_SIZE);
const FencedMemory frame(FuzzedMac::FRAME_SIZE);

const FuzzedModel *present_model;
// True while the ROM is known to hold zeros, which lets start() skip clearing it.
bool rom_is_blank;
OpHandler real_handlers[OPCODE_COUNT];

uint32 instructions_left;
uint32 instructions_per_tick;
std::clock_t start_time;
bool out_of_time;

void tick()
{
    SetInterruptFlag(IRQ_60HZ);
    TriggerInterrupt();
}

// The run loop finds this in every entry of the dispatch table. A stop ends the nested runs too.
void metered(uint32 opcode)
{
    const bool is_operation = (opcode & 0xFF00) == EOP_RETURN_TO_HOST;
    // Tests the count before lowering it, so 2 lets two instructions through and stops at the
    // third.
    if (instructions_left-- == 0)
        return stop_emulation(EXIT_SUCCESS);
    // The clock runs from start(), so all the runs of an input share the limit.
    if (is_operation && std::clock() - start_time > TIME_FOR_OPERATIONS) {
        out_of_time = true;
        return stop_emulation(EXIT_SUCCESS);
    }
    if (opcode == EOP_CHECK_LOAD)  // Resources are patched in the ROM too.
        FuzzedMac::with_writable_rom([=] { real_handlers[opcode](opcode); });
    else
        real_handlers[opcode](opcode);

    const bool stopped = pending_work() & SF_STOPPED;
    if (stopped && regs.ipl_mask > 0)
        return stop_emulation(EXIT_SUCCESS);  // It would wait for ever, as it should.
    // The period is tested first, since 0 cannot divide. With 10 instructions and a period of 4,
    // ticks come when 8, 4 and 0 are left.
    if (stopped || (instructions_per_tick && instructions_left % instructions_per_tick == 0))
        tick();
}

void build(const FuzzedModel &model)
{
    static const TestMachine mac;  // For its screen.
    use_machine(model.machine.described());
    ROMSize = model.machine.rom_size;
    MacFrameLayout = model.frame_layout;
    RAMBaseHost = ram.data();
    ROMBaseHost = rom.data();
    MacFrameBaseHost = frame.data();

    // An earlier model with less RAM may have left the end poisoned.
    ASAN_UNPOISON_MEMORY_REGION(ram.data(), MAC_RAM_SIZE);
    FuzzedMac::with_writable_rom([] {
        std::memset(rom.data(), 0, ROM_AREA_SIZE);
        Init680x0();
    });
    rom_is_blank = true;
    if (const uint32 in_use = machine().ram_size + GUARD_SIZE; in_use < MAC_RAM_SIZE)
        ASAN_POISON_MEMORY_REGION(ram.data() + in_use, MAC_RAM_SIZE - in_use);

    if (model.adapt_handlers)
        model.adapt_handlers();
    // Copied after the model's own changes and before metered fills the table; a later copy would
    // make metered() call itself.
    std::memcpy(real_handlers, cpufunctbl, sizeof real_handlers);
    std::ranges::fill(cpufunctbl, metered);
    present_model = &model;
}

void install_vectors()
{
    for (uint32 vector = 0; vector < VECTOR_COUNT; vector++)
        mac_write32(4 * vector,
                    vector == VECTOR_AUTOVECTOR + 1 ? INTERRUPT_HANDLER : FAULT_HANDLER);

    constexpr uint16 RTE = 0x4E73;
    // The frame holds the status word and then the return address, so this moves the return
    // address on by 2. An instruction that faults would otherwise be met again at once.
    TestMachine::write_words(FAULT_HANDLER, {0x54AF, 2, RTE});  // ADDQ.L #2,2(A7)
    TestMachine::write_words(INTERRUPT_HANDLER, {EOP_INTERRUPT, RTE});
    mac_write16(FuzzedMac::ROUTINE, RTS);
}

bool is_guard_whole(const uint8 *area_end)
{
    return std::all_of(area_end + SPILL_SIZE, area_end + GUARD_SIZE,
                       [](uint8 byte) { return byte == 0xFF; });
}

}  // namespace

void FuzzedMac::start(const FuzzedModel &model)
{
    if (&model != present_model)
        build(model);
    ram.wipe(machine().ram_size);
    if (!rom_is_blank)
        with_writable_rom([] { std::memset(rom.data(), 0, ROMSize); });
    rom_is_blank = true;
    frame.wipe(FRAME_SIZE);
    // Clears the spill, which check_guards() does not look at, so that nothing one input leaves
    // there reaches the next.
    std::memset(ram.data() + machine().ram_size, 0, SPILL_SIZE);
    std::memset(frame.data() + FRAME_SIZE, 0, SPILL_SIZE);
    install_vectors();

    std::ranges::fill(regs.gpr, 0);
    std::ranges::fill(regs.fp_regs, 0);
    m68k_reset();
    stack_pointer() = regs.user_sp = regs.interrupt_sp = regs.master_sp = TestMachine::STACK;
    InterruptFlags = 0;
    start_time = std::clock();
    out_of_time = false;
}

void FuzzedMac::forget_model()
{
    present_model = nullptr;
}

void FuzzedMac::place(uint32 address, const Bytes &bytes)
{
    poke(address, bytes);
    // Unsigned, so an address below the ROM wraps to a huge offset and fails the same test: one
    // byte below gives 0xFFFFFFFF.
    const uint32 offset = address - machine().rom_base;
    if (offset < ROMSize) {
        const auto count = std::min<std::size_t>(bytes.size(), ROMSize - offset);
        with_writable_rom([&] { std::copy_n(bytes.begin(), count, ROMBaseHost + offset); });
    }
}

void FuzzedMac::with_writable_rom(const std::function<void()> &action)
{
    rom_is_blank = false;
    rom.set_writable(true);
    action();
    rom.set_writable(false);
}

bool FuzzedMac::run(uint32 address, uint32 instructions, uint32 tick_period)
{
    instructions_left = instructions;
    instructions_per_tick = tick_period;
    // Flags left by an earlier run would stop or end this one at once.
    regs.special_flags &= ~(SF_STOPPED | SF_LEAVE | SF_END);
    set_pc(address);
    m68k_go(1);
    // Running out of instructions still gives true, so the next burst goes on.
    return !out_of_time;
}

void FuzzedMac::check_guards()
{
    require(is_guard_whole(ram.data() + machine().ram_size),
            "nothing is stored past the end of RAM");
    require(is_guard_whole(frame.data() + FRAME_SIZE), "nothing is stored past the frame buffer");
}
