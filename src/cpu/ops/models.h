// The ways in which the CPU models differ within one instruction, and the instructions in which
// each difference shows. Which instructions a model has at all is the pattern table's business.
#pragma once

#include "cpu/decoder.h"

#include <array>
#include <string_view>

namespace ops {

// The 68020, 68030 and 68040.
struct Mc68020 {
    static constexpr bool FULL_INDEXING = true;      // Index scales, and the full extension format.
    static constexpr bool LONG_BRANCHES = true;      // A Bcc displacement of 0xFF means a long one.
    static constexpr bool FRAME_FORMATS = true;      // Exception frames carry a format word.
    static constexpr bool HIDES_STATUS = true;       // MOVE from SR is privileged.
    static constexpr bool LOWERS_MOVEM_BASE = true;  // MOVEM to -(An) stores An less one size.
    static constexpr bool PREFETCHES = false;        // The first extension word is read ahead.
    static constexpr bool ADDRESS_ERRORS = false;    // Words and longs must lie at even addresses.
};

struct Mc68010 : Mc68020 {
    static constexpr bool FULL_INDEXING = false;
    static constexpr bool LONG_BRANCHES = false;
    static constexpr bool LOWERS_MOVEM_BASE = false;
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

// The traits on which a model's handler for an instruction depends, each false where the
// instruction does not show it. Wherever two models agree here, the handler generator gives them
// one handler, so a new trait reaches the handler lists through its line here.
template <class Model>
auto traits_shown(const DecodedOpcode &instruction)
{
    const std::string_view name = mnemonic_name(instruction.mnemonic);
    const auto uses = [&](amodes mode) {
        return instruction.src_mode == mode || instruction.dst_mode == mode;
    };
    return std::array{
        Model::PREFETCHES,  // Every instruction shows these two.
        Model::ADDRESS_ERRORS,
        (uses(Ad8r) || uses(PC8r)) && Model::FULL_INDEXING,
        name == "Bcc" && instruction.src_mode == Imm32 && Model::LONG_BRANCHES,
        name == "RTE" && Model::FRAME_FORMATS,
        name == "MVSR2" && instruction.op_size == SizeWord && Model::HIDES_STATUS,
        name == "MVMLE" && instruction.dst_mode == Apdi && Model::LOWERS_MOVEM_BASE,
    };
}

}  // namespace ops
