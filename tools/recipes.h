// Which template of cpu/ops executes each mnemonic of the pattern table.
#pragma once

#include "cpu/decoder.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

// In a recipe, $M is the model, $T the size, $C the condition, and $1 and $2 are the operands.
struct Recipe {
    // The key of the row. It may occur more than once if each of its rows is for a different size,
    // as with EXT, which has three. The check at the end of the file looks at this field alone.
    Mnemonic mnemonic;
    // Text with placeholders, to be filled in for one instruction at a time. To the compiler it is
    // only a string here, so a misspelt template name or a wrong number of arguments does not show
    // in this header. The view does not own its characters; the rows below use string literals,
    // which live as long as the program.
    std::string_view function;
    // Empty means that the row serves every size of its mnemonic, usually by way of $T. When it is
    // set, it is the size that the instruction has in the pattern table, not necessarily the width
    // of the result: the EXT row for SizeByte extends a byte to a Long.
    std::optional<wordsizes> size = std::nullopt;  // If the recipe is for that size alone.
};

// Rows are grouped by the header that defines their template, and a row passes only what that
// template takes. A fixed type stands in place of $T where the operation allows one width: SWAP is
// always Long, and MULU and MULS differ only in uint16 against int16. A row with $2 but no $1,
// such as those for bit fields, leaves the first operand out. Instructions with the same effect
// share a template, as CMP, CMPA and CMPM do. Shifts with a W at the end have one operand and
// shift by one, so ByOne supplies the count that ASL takes from $1.
inline constexpr Recipe RECIPES[] = {
    // arithmetic.h
    {Mnemonic::ADD, "combine<$M, Add, $T, $1, $2>"},
    {Mnemonic::ADDA, "combine<$M, AddAddress, $T, $1, $2>"},
    {Mnemonic::ADDX, "combine<$M, AddExtended, $T, $1, $2>"},
    {Mnemonic::SUB, "combine<$M, Subtract, $T, $1, $2>"},
    {Mnemonic::SUBA, "combine<$M, SubtractAddress, $T, $1, $2>"},
    {Mnemonic::SUBX, "combine<$M, SubtractExtended, $T, $1, $2>"},
    {Mnemonic::CMP, "combine<$M, Compare, $T, $1, $2>"},
    {Mnemonic::CMPA, "combine<$M, Compare, $T, $1, $2>"},
    {Mnemonic::CMPM, "combine<$M, Compare, $T, $1, $2>"},
    {Mnemonic::NEG, "modify<$M, FromZero<Subtract>, $T, $1>"},
    {Mnemonic::NEGX, "modify<$M, FromZero<SubtractExtended>, $T, $1>"},

    // bit_fields.h
    {Mnemonic::BFTST, "bit_field<$M, TestField, $2>"},
    {Mnemonic::BFEXTU, "bit_field<$M, ExtractUnsigned, $2>"},
    {Mnemonic::BFEXTS, "bit_field<$M, ExtractSigned, $2>"},
    {Mnemonic::BFFFO, "bit_field<$M, FindFirstOne, $2>"},
    {Mnemonic::BFCHG, "bit_field<$M, ChangeField, $2>"},
    {Mnemonic::BFCLR, "bit_field<$M, ClearField, $2>"},
    {Mnemonic::BFSET, "bit_field<$M, SetField, $2>"},
    {Mnemonic::BFINS, "bit_field<$M, InsertField, $2>"},

    // bits.h
    {Mnemonic::BTST, "combine<$M, TestBit, $T, $1, $2>"},
    {Mnemonic::BCHG, "combine<$M, ChangeBit, $T, $1, $2>"},
    {Mnemonic::BCLR, "combine<$M, ClearBit, $T, $1, $2>"},
    {Mnemonic::BSET, "combine<$M, SetBit, $T, $1, $2>"},

    // compare_and_swap.h
    {Mnemonic::CAS, "compare_and_swap<$M, $T, $2>"},
    {Mnemonic::CAS2, "compare_and_swap_two<$M, $T>"},

    // coprocessor.h
    {Mnemonic::FPP, "fpu_command<$M, fpp_opp>"},
    {Mnemonic::FScc, "fpu_command<$M, fscc_opp>"},
    {Mnemonic::FDBcc, "fpu_command<$M, fdbcc_opp>"},
    {Mnemonic::FTRAPcc, "fpu_trap<$M, $1>"},
    {Mnemonic::FBcc, "fpu_branch<$M, $2>"},
    {Mnemonic::FSAVE, "fpu_state<$M, fsave_opp>"},
    {Mnemonic::FRESTORE, "fpu_state<$M, frestore_opp>"},

    // decimal.h
    {Mnemonic::ABCD, "combine<$M, AddDecimal, $T, $1, $2>"},
    {Mnemonic::SBCD, "combine<$M, SubtractDecimal, $T, $1, $2>"},
    {Mnemonic::NBCD, "modify<$M, NegateDecimal, $T, $1>"},
    {Mnemonic::PACK, "pack<$M, $1, $2>"},
    {Mnemonic::UNPK, "unpack<$M, $1, $2>"},

    // flow.h
    {Mnemonic::Bcc, "branch<$M, $C, $1>"},
    {Mnemonic::BSR, "branch_to_subroutine<$M, $1>"},
    {Mnemonic::DBcc, "decrement_and_branch<$M, $C>"},
    {Mnemonic::Scc, "set_by_condition<$M, $C, $1>"},
    {Mnemonic::JMP, "jump<$M, $1>"},
    {Mnemonic::JSR, "jump_to_subroutine<$M, $1>"},
    {Mnemonic::RTS, "return_from_subroutine<$M>"},
    {Mnemonic::RTD, "return_and_deallocate<$M>"},
    {Mnemonic::NOP, "no_operation<$M>"},

    // frames.h
    {Mnemonic::PEA, "push_address<$M, $1>"},
    {Mnemonic::LINK, "link<$M, $2>"},
    {Mnemonic::UNLK, "unlink<$M>"},

    // logic.h
    {Mnemonic::AND, "combine<$M, And, $T, $1, $2>"},
    {Mnemonic::OR, "combine<$M, Or, $T, $1, $2>"},
    {Mnemonic::EOR, "combine<$M, ExclusiveOr, $T, $1, $2>"},
    {Mnemonic::NOT, "modify<$M, Not, $T, $1>"},
    {Mnemonic::TST, "modify<$M, Test, $T, $1>"},
    {Mnemonic::TAS, "modify<$M, TestAndSet, $T, $1>"},
    {Mnemonic::SWAP, "modify<$M, Swap, Long, $1>"},
    {Mnemonic::EXT, "modify<$M, Extend<Byte>, Word, $1>", SizeWord},
    {Mnemonic::EXT, "modify<$M, Extend<Word>, Long, $1>", SizeLong},
    {Mnemonic::EXT, "modify<$M, Extend<Byte>, Long, $1>", SizeByte},

    // moves.h
    {Mnemonic::MOVE, "move<$M, $T, $1, $2>"},
    {Mnemonic::MOVEA, "combine<$M, MoveAddress, $T, $1, $2>"},
    {Mnemonic::CLR, "clear<$M, $T, $1>"},
    {Mnemonic::LEA, "load_address<$M, $1, $2>"},
    {Mnemonic::EXG, "exchange<$M, $1, $2>"},
    {Mnemonic::MVPMR, "read_peripheral<$M, $T, $1, $2>"},
    {Mnemonic::MVPRM, "write_peripheral<$M, $T, $1, $2>"},
    {Mnemonic::MVMLE, "store_multiple<$M, $T, $2>"},
    {Mnemonic::MVMEL, "load_multiple<$M, $T, $2>"},
    {Mnemonic::MOVES, "move_address_space<$M, $T, $2>"},
    {Mnemonic::MOVE16, "move_line<$M>"},

    // multiply.h
    {Mnemonic::MULU, "multiply<$M, uint16, $1, $2>"},
    {Mnemonic::MULS, "multiply<$M, int16, $1, $2>"},
    {Mnemonic::DIVU, "divide<$M, uint16, $1, $2>"},
    {Mnemonic::DIVS, "divide<$M, int16, $1, $2>"},
    {Mnemonic::MULL, "multiply_long<$M, $2>"},
    {Mnemonic::DIVL, "divide_long<$M, $2>"},

    // shifts.h
    {Mnemonic::ASL, "combine<$M, Shift<ArithmeticLeft>, $T, $1, $2>"},
    {Mnemonic::ASR, "combine<$M, Shift<ArithmeticRight>, $T, $1, $2>"},
    {Mnemonic::LSL, "combine<$M, Shift<LogicalLeft>, $T, $1, $2>"},
    {Mnemonic::LSR, "combine<$M, Shift<LogicalRight>, $T, $1, $2>"},
    {Mnemonic::ROL, "combine<$M, Shift<RotateLeft>, $T, $1, $2>"},
    {Mnemonic::ROR, "combine<$M, Shift<RotateRight>, $T, $1, $2>"},
    {Mnemonic::ROXL, "combine<$M, RotateThroughExtend<Direction::Left>, $T, $1, $2>"},
    {Mnemonic::ROXR, "combine<$M, RotateThroughExtend<Direction::Right>, $T, $1, $2>"},
    {Mnemonic::ASLW, "modify<$M, ByOne<Shift<ArithmeticLeft>>, $T, $1>"},
    {Mnemonic::ASRW, "modify<$M, ByOne<Shift<ArithmeticRight>>, $T, $1>"},
    {Mnemonic::LSLW, "modify<$M, ByOne<Shift<LogicalLeft>>, $T, $1>"},
    {Mnemonic::LSRW, "modify<$M, ByOne<Shift<LogicalRight>>, $T, $1>"},
    {Mnemonic::ROLW, "modify<$M, ByOne<Shift<RotateLeft>>, $T, $1>"},
    {Mnemonic::RORW, "modify<$M, ByOne<Shift<RotateRight>>, $T, $1>"},
    {Mnemonic::ROXLW, "modify<$M, ByOne<RotateThroughExtend<Direction::Left>>, $T, $1>"},
    {Mnemonic::ROXRW, "modify<$M, ByOne<RotateThroughExtend<Direction::Right>>, $T, $1>"},

    // status.h
    {Mnemonic::ANDSR, "combine_status<$M, std::bit_and<>, $T>"},
    {Mnemonic::ORSR, "combine_status<$M, std::bit_or<>, $T>"},
    {Mnemonic::EORSR, "combine_status<$M, std::bit_xor<>, $T>"},
    {Mnemonic::MV2SR, "move_to_status<$M, $T, $1>"},
    {Mnemonic::MVSR2, "move_from_status<$M, $T, $1>"},
    {Mnemonic::RTR, "return_and_restore<$M, Byte>"},
    {Mnemonic::RTE, "return_from_exception<$M>"},
    {Mnemonic::STOP, "stop<$M>"},
    {Mnemonic::MVR2USP, "move_user_stack<$M, Transfer::ToControl>"},
    {Mnemonic::MVUSP2R, "move_user_stack<$M, Transfer::FromControl>"},
    {Mnemonic::MOVE2C, "move_control<$M, Transfer::ToControl>"},
    {Mnemonic::MOVEC2, "move_control<$M, Transfer::FromControl>"},
    {Mnemonic::RESET, "privileged_no_operation<$M>"},
    {Mnemonic::CINVL, "privileged_no_operation<$M>"},
    {Mnemonic::CINVP, "privileged_no_operation<$M>"},
    {Mnemonic::CINVA, "privileged_no_operation<$M>"},
    {Mnemonic::CPUSHL, "privileged_no_operation<$M>"},
    {Mnemonic::CPUSHP, "privileged_no_operation<$M>"},
    {Mnemonic::CPUSHA, "privileged_no_operation<$M>"},

    // traps.h
    {Mnemonic::TRAP, "trap<$M>"},
    {Mnemonic::TRAPV, "trap_on_overflow<$M>"},
    {Mnemonic::TRAPcc, "trap_on_condition<$M, $C, $1>"},
    {Mnemonic::CHK, "check_bound<$M, $T, $1, $2>"},
    {Mnemonic::CHK2, "check_bounds<$M, $T, $2>"},

    // These need hardware that no Mac has.
    {Mnemonic::BKPT, "op_illg"},
    {Mnemonic::CALLM, "op_illg"},
    {Mnemonic::RTM, "op_illg"},
};

// Every instruction has a recipe, for one size or all.
consteval bool every_instruction_has_a_recipe()
{
    // Starts at 1, so entry 0 of MNEMONIC_NAMES needs no recipe. The index is cast straight to
    // Mnemonic, which relies on the names standing in the order of the enumerators, with one name
    // for each.
    for (std::size_t i = 1; i < std::size(MNEMONIC_NAMES); i++) {
        // The search compares the mnemonic field and stops at the first match. A row for one size
        // therefore counts as much as a row for all: EXT would still pass with only its SizeWord
        // row, so whoever adds or removes rows with a size must see to it that the sizes in use
        // stay covered.
        if (std::ranges::find(RECIPES, Mnemonic(i), &Recipe::mnemonic) == std::end(RECIPES))
            return false;
    }
    return true;
}
// Runs while compiling, in every source file that includes this header. A mnemonic added to
// MNEMONIC_NAMES without a row in RECIPES stops the build here, so the two have to change
// together. Rows beyond the first for a mnemonic are not reported.
static_assert(every_instruction_has_a_recipe());
