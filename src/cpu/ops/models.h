// The ways in which the CPU models differ within one instruction, and the instructions in which
// each difference shows. Which instructions a model has at all is the pattern table's business.
#pragma once

#include "cpu/control_registers.h"
#include "cpu/decoder.h"

#include <cstddef>

namespace ops {

// The 68020 and the 68030.
struct Mc68020 {
    using enum ControlRegister;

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
};

// The 68040, whose MMU registers are control registers: the 68030 reaches its own with PMOVE.
struct Mc68040 : Mc68020 {
    static constexpr ControlRegisters CONTROL_REGISTERS = {
        SFC, DFC, CACR, TC, ITT0, ITT1, DTT0, DTT1, USP, VBR, MSP, ISP, MMUSR, URP, SRP};
};

struct Mc68010 : Mc68020 {
    static constexpr bool FULL_INDEXING = false;
    static constexpr bool LONG_BRANCHES = false;
    static constexpr bool LOWERS_MOVEM_BASE = false;
    static constexpr ControlRegisters CONTROL_REGISTERS = {SFC, DFC, USP, VBR};
};

struct Mc68000 : Mc68010 {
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

// The models whose handlers the lists hold. Where two models agree on an instruction, the first
// of them serves both.
struct ListedModel {
    const char *name;
    TraitsShown (*traits_shown)(const DecodedOpcode &instruction);
};
inline constexpr ListedModel MODELS[] = {
    {"Mc68020", traits_shown<Mc68020>},
    {"Mc68040", traits_shown<Mc68040>},
    {"Mc68010", traits_shown<Mc68010>},
    {"Mc68000", traits_shown<Mc68000>},
    {"Prefetching68000", traits_shown<Prefetching68000>},
};

// By list number: the level of the instructions that a list has, and the model whose handlers it
// holds, as its place in MODELS.
struct HandlerList {
    CpuLevel level;
    std::size_t model;
};
inline constexpr HandlerList HANDLER_LISTS[] = {{LEVEL_68040, 1}, {LEVEL_FPU, 0},
                                                {LEVEL_68020, 0}, {LEVEL_68010, 2},
                                                {LEVEL_68000, 3}, {LEVEL_68000, 4}};

// The traits that a list's handler for an instruction shows.
inline TraitsShown traits_in_list(const DecodedOpcode &instruction, std::size_t list)
{
    return MODELS[HANDLER_LISTS[list].model].traits_shown(instruction);
}

}  // namespace ops
