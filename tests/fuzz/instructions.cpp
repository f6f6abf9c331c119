// Fuzzes the CPU core: any code, anywhere in memory, with any registers, on each list of handlers.
//
// An input is a model, and then bursts. A burst is changes to the machine, an address, the code to
// put there, how many instructions to run, and how often to interrupt them.
#include "cpu/dispatch.h"
#include "fuzz/fuzzer.h"
#include "fuzz/mac.h"
#include "host/interrupts.h"
#include "rom/emul_op.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

constexpr uint32 INSTRUCTIONS_PER_UNIT = 2;  // So that nested runs can reach their limit.

template <ops::List list>
void use_list()
{
    install_handlers(list);
}

template <std::size_t... lists>
constexpr auto list_users(std::index_sequence<lists...>)
{
    return std::array{use_list<ops::List(lists)>...};
}

// By list: what installs it in place of the one that start-up chose.
constexpr auto USE_LIST = list_users(std::make_index_sequence<std::size(ops::HANDLER_LISTS)>());

// Each list comes with both memory maps, and every size of ROM and layout of the frame buffer
// occurs.
constexpr FuzzedModel CHOSEN_MODELS[] = {
    {{CPU_68040}},
    {{CPU_68030, true}},
    {{CPU_68030}},
    {{CPU_68010, false, ROM_VERSION_CLASSIC}},
    {CLASSIC_MAC},
    {CLASSIC_MAC, FRAME_HOST_565, USE_LIST[ops::MC68000_WITH_PREFETCH]},
    {{CPU_68040, true, ROM_VERSION_CLASSIC, 0x10000}, FRAME_HOST_888},
    {{CPU_68020, true, ROM_VERSION_CLASSIC, 0x20000}, FRAME_HOST_555},
    {{CPU_68020, false, ROM_VERSION_CLASSIC, 0x40000}, FRAME_DIRECT},
    {{CPU_68010, false, ROM_VERSION_32, 0x80000}, FRAME_HOST_888},
    {{CPU_68000, false, ROM_VERSION_32, 0x10000}, FRAME_HOST_555},
    {{CPU_68000}, FRAME_DIRECT, USE_LIST[ops::MC68000_WITH_PREFETCH]},
};

constexpr ops::List list_of(const FuzzedModel &model)
{
    const auto installed = std::ranges::find(USE_LIST, model.adapt_handlers);
    if (installed != USE_LIST.end())
        return ops::List(installed - USE_LIST.begin());
    return *ops::list_for(ops::PROCESSORS[model.machine.cpu], model.machine.fpu);
}

constexpr bool is_chosen(ops::List list)
{
    return std::ranges::find(CHOSEN_MODELS, list, list_of) != std::end(CHOSEN_MODELS);
}

// Those, and each list that none of them runs, on the processor of its model.
constexpr auto MODELS = [] {
    constexpr auto others =
        std::ranges::count_if(ops::HANDLER_LISTS, std::not_fn(is_chosen), &ops::HandlerList::name);
    std::array<FuzzedModel, std::size(CHOSEN_MODELS) + others> models{};
    auto next = std::ranges::copy(CHOSEN_MODELS, models.begin()).out;
    for (const ops::HandlerList &list : ops::HANDLER_LISTS) {
        if (!is_chosen(list.name)) {
            const MachineModel machine = {ops::processor_like(list.name).cpu,
                                          list.level >= LEVEL_FPU};
            *next++ = {machine, FRAME_HOST_565, USE_LIST[list.name]};
        }
    }
    return models;
}();

// The first of MODELS that runs the list.
uint8 model_running(ops::List list)
{
    return uint8(std::ranges::find(MODELS, list, list_of) - MODELS.begin());
}

void add_burst(Seed &seed, Number address, const Bytes &code, uint8 units, uint8 tick_period = 0)
{
    seed.end_changes().number(address).counted_bytes(code).byte(units).byte(tick_period);
}

// Every handler once, a few to a seed.
void add_handler_seeds(std::vector<Seed> &seeds, ops::List list)
{
    constexpr int PER_SEED = 8;
    const uint8 model = model_running(list);
    int count = 0;
    for (const HandlerListEntry *entry = handler_lists[list]; entry->handler_fn; entry++) {
        if (count++ % PER_SEED == 0)
            seeds.emplace_back().byte(model).set(Change::A0, Near::Record).set(Change::D0, 3);
        Bytes code = Seed().word(entry->opcode_word).word(0x0010).long_word(0).bytes();
        add_burst(seeds.back().set(Change::StatusRegister, 0x2700), Near::Code, code, 1);
    }
}

// Extended numbers at the edges: zeros, infinities, a NaN, the smallest, the largest, and 2^31.
constexpr const char *FPU_VALUES[] = {
    "0000 0000 00000000 00000000", "8000 0000 00000000 00000000", "7FFF 0000 00000000 00000000",
    "FFFF 0000 00000000 00000000", "7FFF 0000 C0000000 00000001", "3BCD 0000 80000000 00000001",
    "43FE 0000 FFFFFFFF FFFFF800", "401E 0000 80000000 00000000", "C001 0001 92345678 90123456",
};

void add_fpu_seeds(std::vector<Seed> &seeds, uint8 model)
{
    constexpr uint16 GENERAL = 0xF200, AT_A0 = 0x10, FROM_A0_ON = 0x18;
    constexpr uint16 LOAD_EXTENDED = 0x4800, STORE = 0x6000, CONSTANT = 0x5C00;

    // Every operation and constant, and then a store, on pairs of those values.
    for (uint16 operation = 0; operation < 0x80; operation++) {
        for (int n = 0; n < std::ssize(FPU_VALUES); n++) {
            Seed &seed = seeds.emplace_back().byte(model).set(Change::A0, Near::Record);
            seed.store_bytes(Near::Record, hex(FPU_VALUES[n]));
            seed.store_bytes({Near::Record, 12},
                             hex(FPU_VALUES[(n + operation) % std::size(FPU_VALUES)]));
            seed.set(Change::FpuControl, n << 4);
            Seed code;
            code.word(GENERAL | FROM_A0_ON).word(LOAD_EXTENDED);
            code.word(GENERAL | AT_A0).word(LOAD_EXTENDED | operation);
            code.word(GENERAL | AT_A0).word(STORE | (n + operation) % 8 << 10 | operation);
            code.word(GENERAL).word(CONSTANT | operation);
            add_burst(seed, Near::Code, code.bytes(), 2);
        }
    }

    // Every class of command with every format, in every addressing mode.
    for (const uint16 mode : {0, 8, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x39, 0x3A, 0x3B, 0x3C}) {
        for (uint16 command = 0; command < 0x40; command++) {
            const Bytes code = Seed().word(GENERAL | mode).word(command << 10 | 0x22).bytes();
            Seed &seed = seeds.emplace_back().byte(model).set(Change::A0, {Near::RamEnd, -2});
            add_burst(seed, command % 2 ? Number(Near::Code) : Number(Near::RamEnd, -4), code, 1);
        }
    }
}

void add_frame_and_division_seeds(std::vector<Seed> &seeds, uint8 model)
{
    for (uint16 format = 0; format < 16; format++) {
        Seed &seed = seeds.emplace_back().byte(model).store_word({Near::Stack, 6}, format << 12);
        add_burst(seed, Near::Code, hex("4E73"), 1);  // RTE
    }

    // DIVS.L D3,D1:D0 and DIVS.W D3,D1, of the most negative numbers by -1.
    for (const char *division : {"4C43 0C01", "83C3"}) {
        Seed &seed = seeds.emplace_back().byte(model);
        seed.set(Change::D1, Near::SignBit).set(Change::D3, {Near::Zero, -1});
        add_burst(seed, Near::Code, hex(division), 1);
    }
}

void add_run_loop_seeds(std::vector<Seed> &seeds, uint8 model)
{
    const char *const programs[] = {
        "4E72 2000 60FA",            // STOP #$2000, in a loop
        "46FC A000 4E71 60FC",       // MOVE #$A000,SR: every instruction is traced
        "46FC 7000 51C8 FFFE 4E75",  // MOVE #$7000,SR: jumps are traced, on the master stack
        "41FA FFFE 7103",            // LEA *,A0, and a nested run from there
        "303C A000 7104",            // A trap in a nested run
        "23B0 0170 0000 0000 0170",  // A MOVE with two full extensions
    };
    for (const char *program : programs) {
        for (const Number address :
             {Number(Near::Code), Number(Near::BankEnd, -2), Number(Near::RamEnd, -4),
              Number(Near::RomEnd, -4), Number(Near::FrameEnd, -4)})
            add_burst(seeds.emplace_back().byte(model), address, hex(program), 200, 7);
    }
}

}  // namespace

// The real operations have a target of their own. These are all that the core can tell apart.
void EmulOp(uint16 opcode, M68kRegisters *r)
{
    switch (opcode) {
    case EOP_POWER_OFF: stop_emulation(EXIT_SUCCESS); break;
    case EOP_MACHINE_RESET: Execute68k(r->addr_regs[0], r); break;
    case EOP_CLOCK_PRAM: Execute68kTrap(r->data_regs[0], r); break;
    case EOP_INTERRUPT: ClearInterruptFlag(IRQ_60HZ); break;
    default: std::ranges::swap_ranges(r->data_regs, r->addr_regs);
    }
}

std::vector<Seed> make_seeds()
{
    std::vector<Seed> seeds;
    for (const ops::HandlerList &list : ops::HANDLER_LISTS) {
        add_handler_seeds(seeds, list.name);
        add_frame_and_division_seeds(seeds, model_running(list.name));
    }
    add_fpu_seeds(seeds, model_running(ops::MC68030_WITH_FPU));
    for (int model = 0; model < std::ssize(MODELS); model++)
        add_run_loop_seeds(seeds, model);
    return seeds;
}

void try_input(Input &input)
{
    FuzzedMac::start(input.one_of(MODELS));
    for (bool going = true; going && !input.empty();) {
        input.change_machine();
        const uint32 address = input.number();
        FuzzedMac::place(address, input.counted_bytes());
        const uint32 instructions = INSTRUCTIONS_PER_UNIT * input.byte();
        going = FuzzedMac::run(address, instructions, input.byte());
    }
    FuzzedMac::check_guards();
}
