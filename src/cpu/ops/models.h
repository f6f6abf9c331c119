// The ways in which the CPU models differ: within one instruction, with the instructions in which
// each difference shows, and in what the core does around the instructions. Which instructions a
// model has at all is the pattern table's business.
#pragma once

#include "cpu/control_registers.h"
#include "cpu/decoder.h"
#include "cpu/exceptions.h"
#include "cpu/registers.h"
#include "machine.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace ops {

// Whose state frames FSAVE writes and FRESTORE steps over.
enum class FpuFrames { MC68881, MC68040 };  // A 68881's or a 68882's, or the 68040's own FPU's.

// The 68020, whose handlers the 68030 runs too.
struct Mc68020 {
    using enum ControlRegister;

    static constexpr CpuLevel LEVEL = LEVEL_68020;  // Without an FPU beside it.

    static constexpr bool FULL_INDEXING = true;      // Index scales, and the full extension format.
    static constexpr bool LONG_BRANCHES = true;      // A Bcc displacement of 0xFF means a long one.
    static constexpr bool FRAME_FORMATS = true;      // Exception frames carry a format word.
    static constexpr bool HIDES_STATUS = true;       // MOVE from SR is privileged.
    static constexpr bool LOWERS_MOVEM_BASE = true;  // MOVEM to -(An) stores An less one size.
    static constexpr bool PREFETCHES = false;        // The first extension word is read ahead.
    static constexpr bool ADDRESS_ERRORS = false;    // Words and longs must lie at even addresses.

    // Those that MOVEC reaches.
    static constexpr ControlRegisters CONTROL_REGISTERS = {SFC, DFC,  CACR, USP,
                                                           VBR, CAAR, MSP,  ISP};

    // The exceptions whose frame also holds the address of the instruction that raised them.
    static constexpr Vectors SIX_WORD_FRAMES = {VECTOR_ZERO_DIVIDE, VECTOR_CHK, VECTOR_TRAPV,
                                                VECTOR_TRACE};

    // Those of the status register's bits that it keeps.
    static constexpr uint16 STATUS_BITS =
        SR_T1 | SR_T0 | SR_S | SR_M | SR_IPL | SR_X | SR_N | SR_Z | SR_V | SR_C;

    // Those of the CACR's bits that a write keeps. Those that clear a cache, or an entry in one,
    // read 0.
    static constexpr uint32 CACR_BITS = 0x0003;  // Enable and freeze.

    static constexpr FpuFrames FPU_FRAMES = FpuFrames::MC68881;
};

struct Mc68030 : Mc68020 {
    // Enable and freeze for each cache, burst fill, and write allocation.
    static constexpr uint32 CACR_BITS = 0x3313;
};

// The 68040, whose MMU registers are control registers: the 68030 reaches its own with PMOVE.
struct Mc68040 : Mc68020 {
    static constexpr CpuLevel LEVEL = LEVEL_68040;  // Its FPU included.
    static constexpr ControlRegisters CONTROL_REGISTERS = {
        SFC, DFC, CACR, TC, ITT0, ITT1, DTT0, DTT1, USP, VBR, MSP, ISP, MMUSR, URP, SRP};
    static constexpr uint32 CACR_BITS = 0x80008000;  // Enable each cache.
    static constexpr FpuFrames FPU_FRAMES = FpuFrames::MC68040;
};

struct Mc68010 : Mc68020 {
    static constexpr CpuLevel LEVEL = LEVEL_68010;
    static constexpr bool FULL_INDEXING = false;
    static constexpr bool LONG_BRANCHES = false;
    static constexpr bool LOWERS_MOVEM_BASE = false;
    static constexpr ControlRegisters CONTROL_REGISTERS = {SFC, DFC, USP, VBR};
    static constexpr Vectors SIX_WORD_FRAMES = {};  // It stacks these in the four-word frame.
    static constexpr uint16 STATUS_BITS = Mc68020::STATUS_BITS & ~(SR_T0 | SR_M);
    static constexpr uint32 CACR_BITS = 0;  // It has no CACR.
};

struct Mc68000 : Mc68010 {
    static constexpr CpuLevel LEVEL = LEVEL_68000;
    static constexpr bool FRAME_FORMATS = false;
    static constexpr bool HIDES_STATUS = false;
};

// Closer to the real 68000, and slower.
struct Prefetching68000 : Mc68000 {
    static constexpr bool PREFETCHES = true;
    static constexpr bool ADDRESS_ERRORS = true;
};

// The traits on which a model's handler for an instruction depends, each false or empty where the
// instruction does not show it. Every instruction shows the first two.
struct TraitsShown {
    bool prefetches;
    bool address_errors;
    bool full_indexing;
    bool long_branches;
    bool frame_formats;
    bool hides_status;
    bool lowers_movem_base;
    ControlRegisters control_registers;

    bool operator==(const TraitsShown &) const = default;
};

// Wherever two models agree here, the handler generator gives them one handler, so a new trait
// reaches the handler lists through its line here.
template <class Model>
TraitsShown traits_shown(const DecodedOpcode &instruction)
{
    const auto is = [&](Mnemonic mnemonic) { return instruction.mnemonic == mnemonic; };
    const auto uses = [&](amodes mode) {
        return instruction.src_mode == mode || instruction.dst_mode == mode;
    };
    return {
        .prefetches = Model::PREFETCHES,
        .address_errors = Model::ADDRESS_ERRORS,
        .full_indexing = (uses(Ad8r) || uses(PC8r)) && Model::FULL_INDEXING,
        .long_branches = is(Mnemonic::Bcc) && instruction.src_mode == Imm32 && Model::LONG_BRANCHES,
        .frame_formats = is(Mnemonic::RTE) && Model::FRAME_FORMATS,
        .hides_status =
            is(Mnemonic::MVSR2) && instruction.op_size == SizeWord && Model::HIDES_STATUS,
        .lowers_movem_base =
            is(Mnemonic::MVMLE) && instruction.dst_mode == Apdi && Model::LOWERS_MOVEM_BASE,
        .control_registers = is(Mnemonic::MOVEC2) || is(Mnemonic::MOVE2C) ? Model::CONTROL_REGISTERS
                                                                          : ControlRegisters{},
    };
}

// The traits that the core reads around the instructions: in exception processing, in the status
// register, for the CACR, and in FSAVE and FRESTORE. That code serves every model, and so reads
// them at run time.
struct CoreTraits {
    bool frame_formats;
    Vectors six_word_frames;
    uint16 status_bits;
    uint32 cacr_bits;
    FpuFrames fpu_frames;

    bool operator==(const CoreTraits &) const = default;
};

template <class Model>
constexpr CoreTraits core_traits()
{
    return {Model::FRAME_FORMATS, Model::SIX_WORD_FRAMES, Model::STATUS_BITS, Model::CACR_BITS,
            Model::FPU_FRAMES};
}

// The models whose handlers the lists hold. Where two models agree on an instruction, the first
// of them serves both.
struct ListedModel {
    const char *name;
    TraitsShown (*traits_shown)(const DecodedOpcode &instruction);
    CoreTraits core;
};
inline constexpr ListedModel MODELS[] = {
    {"Mc68020", traits_shown<Mc68020>, core_traits<Mc68020>()},
    {"Mc68040", traits_shown<Mc68040>, core_traits<Mc68040>()},
    {"Mc68010", traits_shown<Mc68010>, core_traits<Mc68010>()},
    {"Mc68000", traits_shown<Mc68000>, core_traits<Mc68000>()},
    {"Prefetching68000", traits_shown<Prefetching68000>, core_traits<Prefetching68000>()},
};

// The handler lists, by what each runs, in the order of their rows below.
enum List { MC68040, MC68030_WITH_FPU, MC68030, MC68010, MC68000, MC68000_WITH_PREFETCH };

// The place in MODELS of the model of that name.
constexpr std::size_t model_named(std::string_view name)
{
    return std::size_t(std::ranges::find(MODELS, name, &ListedModel::name) - std::begin(MODELS));
}

// Each list with the level of the instructions that it has, what it runs, and the model whose
// handlers it holds. No processor runs the last: the tests do. This table alone describes and
// numbers the lists: the generator writes each as op_smalltbl_ and its place here, and everything
// else finds a list by its name.
struct HandlerList {
    List name;
    CpuLevel level;
    const char *runs;
    std::size_t model;
};
inline constexpr HandlerList HANDLER_LISTS[] = {
    {MC68040, LEVEL_68040, "the 68040, its FPU included", model_named("Mc68040")},
    {MC68030_WITH_FPU, LEVEL_FPU, "the 68030 and the 68020, with a 68881 or a 68882",
     model_named("Mc68020")},
    {MC68030, LEVEL_68020, "the 68030 and the 68020, without an FPU", model_named("Mc68020")},
    {MC68010, LEVEL_68010, "the 68010", model_named("Mc68010")},
    {MC68000, LEVEL_68000, "the 68000", model_named("Mc68000")},
    {MC68000_WITH_PREFETCH, LEVEL_68000, "the 68000 with prefetch and address errors",
     model_named("Prefetching68000")},
};
static_assert(std::ranges::all_of(HANDLER_LISTS, [](const HandlerList &list) {
    return &list == &HANDLER_LISTS[list.name] && list.model < std::size(MODELS);
}));

// The traits that a list's handler for an instruction shows.
inline TraitsShown traits_in_list(const DecodedOpcode &instruction, List list)
{
    return MODELS[HANDLER_LISTS[list].model].traits_shown(instruction);
}

// A processor that a Mac may have: the listed model whose handlers it runs, the level of its
// instructions, which one it is, as machine().cpu gives it, and its traits around them.
struct Processor {
    TraitsShown (*handlers)(const DecodedOpcode &instruction);
    CpuLevel level;
    int cpu;
    CoreTraits core;
};

template <int cpu, class Model, class HandlersOf = Model>
constexpr Processor processor_of()
{
    return {traits_shown<HandlersOf>, Model::LEVEL, cpu, core_traits<Model>()};
}

// By machine().cpu. The 68030 differs from the 68020 only around the instructions, and so runs
// the 68020's handlers.
inline constexpr Processor PROCESSORS[] = {
    processor_of<CPU_68000, Mc68000>(), processor_of<CPU_68010, Mc68010>(),
    processor_of<CPU_68020, Mc68020>(), processor_of<CPU_68030, Mc68030, Mc68020>(),
    processor_of<CPU_68040, Mc68040>(),
};
static_assert(std::size(PROCESSORS) == CPU_68040 + 1 &&
              std::ranges::all_of(PROCESSORS, [](const Processor &processor) {
                  return &processor == &PROCESSORS[processor.cpu];
              }));

// The list that runs a processor, with an FPU beside it or without, if there is one.
constexpr std::optional<List> list_for(const Processor &processor, bool fpu)
{
    const CpuLevel level = fpu && processor.level < LEVEL_FPU ? LEVEL_FPU : processor.level;
    for (const HandlerList &list : HANDLER_LISTS) {
        if (list.level == level && MODELS[list.model].traits_shown == processor.handlers)
            return list.name;
    }
    return std::nullopt;
}

// The first processor whose traits around the instructions are those of the list's model: for a
// list that no processor runs, the one that it stands beside.
constexpr const Processor &processor_like(List list)
{
    const CoreTraits &model = MODELS[HANDLER_LISTS[list].model].core;
    return *std::ranges::find(PROCESSORS, model, &Processor::core);
}

// Every processor has a list, and so has every one from the 68020 on with an FPU.
static_assert(std::ranges::all_of(PROCESSORS, [](const Processor &processor) {
    return list_for(processor, false) &&
           (processor.level < LEVEL_68020 || list_for(processor, true));
}));

// The processor of the Mac being emulated, and its traits around the instructions.
inline const Processor &processor_in_use()
{
    return PROCESSORS[machine().cpu];
}

inline const CoreTraits &traits_in_use()
{
    return processor_in_use().core;
}

}  // namespace ops
