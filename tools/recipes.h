// Which template of cpu/ops executes each mnemonic of the pattern table.
#pragma once

#include <string_view>

// In a recipe, $M is the model, $T the size, $C the condition, and $1 and $2 are the operands.
struct Recipe {
    std::string_view mnemonic;  // With a size suffix if the recipe is for that size alone.
    std::string_view function;
};

inline constexpr Recipe RECIPES[] = {
    // arithmetic.h
    {"ADD", "combine<$M, Add, $T, $1, $2>"},
    {"ADDA", "combine<$M, AddAddress, $T, $1, $2>"},
    {"ADDX", "combine<$M, AddExtended, $T, $1, $2>"},
    {"SUB", "combine<$M, Subtract, $T, $1, $2>"},
    {"SUBA", "combine<$M, SubtractAddress, $T, $1, $2>"},
    {"SUBX", "combine<$M, SubtractExtended, $T, $1, $2>"},
    {"CMP", "combine<$M, Compare, $T, $1, $2>"},
    {"CMPA", "combine<$M, Compare, $T, $1, $2>"},
    {"CMPM", "combine<$M, Compare, $T, $1, $2>"},
    {"NEG", "modify<$M, FromZero<Subtract>, $T, $1>"},
    {"NEGX", "modify<$M, FromZero<SubtractExtended>, $T, $1>"},

    // bit_fields.h
    {"BFTST", "bit_field<$M, TestField, $2>"},
    {"BFEXTU", "bit_field<$M, ExtractUnsigned, $2>"},
    {"BFEXTS", "bit_field<$M, ExtractSigned, $2>"},
    {"BFFFO", "bit_field<$M, FindFirstOne, $2>"},
    {"BFCHG", "bit_field<$M, ChangeField, $2>"},
    {"BFCLR", "bit_field<$M, ClearField, $2>"},
    {"BFSET", "bit_field<$M, SetField, $2>"},
    {"BFINS", "bit_field<$M, InsertField, $2>"},

    // bits.h
    {"BTST", "combine<$M, TestBit, $T, $1, $2>"},
    {"BCHG", "combine<$M, ChangeBit, $T, $1, $2>"},
    {"BCLR", "combine<$M, ClearBit, $T, $1, $2>"},
    {"BSET", "combine<$M, SetBit, $T, $1, $2>"},

    // compare_and_swap.h
    {"CAS", "compare_and_swap<$M, $T, $2>"},
    {"CAS2", "compare_and_swap_two<$M, $T>"},

    // coprocessor.h
    {"FPP", "fpu_command<$M, fpp_opp>"},
    {"FScc", "fpu_command<$M, fscc_opp>"},
    {"FDBcc", "fpu_command<$M, fdbcc_opp>"},
    {"FTRAPcc", "fpu_trap<$M, $1>"},
    {"FBcc", "fpu_branch<$M, $2>"},
    {"FSAVE", "fpu_state<$M, fsave_opp>"},
    {"FRESTORE", "fpu_state<$M, frestore_opp>"},

    // decimal.h
    {"ABCD", "combine<$M, AddDecimal, $T, $1, $2>"},
    {"SBCD", "combine<$M, SubtractDecimal, $T, $1, $2>"},
    {"NBCD", "modify<$M, NegateDecimal, $T, $1>"},
    {"PACK", "pack<$M, $1, $2>"},
    {"UNPK", "unpack<$M, $1, $2>"},

    // flow.h
    {"Bcc", "branch<$M, $C, $1>"},
    {"BSR", "branch_to_subroutine<$M, $1>"},
    {"DBcc", "decrement_and_branch<$M, $C>"},
    {"Scc", "set_by_condition<$M, $C, $1>"},
    {"JMP", "jump<$M, $1>"},
    {"JSR", "jump_to_subroutine<$M, $1>"},
    {"RTS", "return_from_subroutine<$M>"},
    {"RTD", "return_and_deallocate<$M>"},
    {"NOP", "no_operation<$M>"},

    // frames.h
    {"PEA", "push_address<$M, $1>"},
    {"LINK", "link<$M, $2>"},
    {"UNLK", "unlink<$M>"},

    // logic.h
    {"AND", "combine<$M, And, $T, $1, $2>"},
    {"OR", "combine<$M, Or, $T, $1, $2>"},
    {"EOR", "combine<$M, ExclusiveOr, $T, $1, $2>"},
    {"NOT", "modify<$M, Not, $T, $1>"},
    {"TST", "modify<$M, Test, $T, $1>"},
    {"TAS", "modify<$M, TestAndSet, $T, $1>"},
    {"SWAP", "modify<$M, Swap, Long, $1>"},
    {"EXT.W", "modify<$M, Extend<Byte>, Word, $1>"},
    {"EXT.L", "modify<$M, Extend<Word>, Long, $1>"},
    {"EXT.B", "modify<$M, Extend<Byte>, Long, $1>"},

    // moves.h
    {"MOVE", "move<$M, $T, $1, $2>"},
    {"MOVEA", "combine<$M, MoveAddress, $T, $1, $2>"},
    {"CLR", "clear<$M, $T, $1>"},
    {"LEA", "load_address<$M, $1, $2>"},
    {"EXG", "exchange<$M, $1, $2>"},
    {"MVPMR", "read_peripheral<$M, $T, $1, $2>"},
    {"MVPRM", "write_peripheral<$M, $T, $1, $2>"},
    {"MVMLE", "store_multiple<$M, $T, $2>"},
    {"MVMEL", "load_multiple<$M, $T, $2>"},
    {"MOVES", "move_address_space<$M, $T, $2>"},
    {"MOVE16", "move_line<$M>"},

    // multiply.h
    {"MULU", "multiply<$M, uint16, $1, $2>"},
    {"MULS", "multiply<$M, int16, $1, $2>"},
    {"DIVU", "divide<$M, uint16, $1, $2>"},
    {"DIVS", "divide<$M, int16, $1, $2>"},
    {"MULL", "multiply_long<$M, $2>"},
    {"DIVL", "divide_long<$M, $2>"},

    // shifts.h
    {"ASL", "combine<$M, Shift<ArithmeticLeft>, $T, $1, $2>"},
    {"ASR", "combine<$M, Shift<ArithmeticRight>, $T, $1, $2>"},
    {"LSL", "combine<$M, Shift<LogicalLeft>, $T, $1, $2>"},
    {"LSR", "combine<$M, Shift<LogicalRight>, $T, $1, $2>"},
    {"ROL", "combine<$M, Shift<RotateLeft>, $T, $1, $2>"},
    {"ROR", "combine<$M, Shift<RotateRight>, $T, $1, $2>"},
    {"ROXL", "combine<$M, RotateThroughExtend<Direction::Left>, $T, $1, $2>"},
    {"ROXR", "combine<$M, RotateThroughExtend<Direction::Right>, $T, $1, $2>"},
    {"ASLW", "modify<$M, ByOne<Shift<ArithmeticLeft>>, $T, $1>"},
    {"ASRW", "modify<$M, ByOne<Shift<ArithmeticRight>>, $T, $1>"},
    {"LSLW", "modify<$M, ByOne<Shift<LogicalLeft>>, $T, $1>"},
    {"LSRW", "modify<$M, ByOne<Shift<LogicalRight>>, $T, $1>"},
    {"ROLW", "modify<$M, ByOne<Shift<RotateLeft>>, $T, $1>"},
    {"RORW", "modify<$M, ByOne<Shift<RotateRight>>, $T, $1>"},
    {"ROXLW", "modify<$M, ByOne<RotateThroughExtend<Direction::Left>>, $T, $1>"},
    {"ROXRW", "modify<$M, ByOne<RotateThroughExtend<Direction::Right>>, $T, $1>"},

    // status.h
    {"ANDSR", "combine_status<$M, std::bit_and<>, $T>"},
    {"ORSR", "combine_status<$M, std::bit_or<>, $T>"},
    {"EORSR", "combine_status<$M, std::bit_xor<>, $T>"},
    {"MV2SR", "move_to_status<$M, $T, $1>"},
    {"MVSR2", "move_from_status<$M, $T, $1>"},
    {"RTR", "return_and_restore<$M, Byte>"},
    {"RTE", "return_from_exception<$M>"},
    {"STOP", "stop<$M>"},
    {"MVR2USP", "move_user_stack<$M, Transfer::ToControl>"},
    {"MVUSP2R", "move_user_stack<$M, Transfer::FromControl>"},
    {"MOVE2C", "move_control<$M, Transfer::ToControl>"},
    {"MOVEC2", "move_control<$M, Transfer::FromControl>"},
    {"RESET", "privileged_no_operation<$M>"},
    {"CINVL", "privileged_no_operation<$M>"},
    {"CINVP", "privileged_no_operation<$M>"},
    {"CINVA", "privileged_no_operation<$M>"},
    {"CPUSHL", "privileged_no_operation<$M>"},
    {"CPUSHP", "privileged_no_operation<$M>"},
    {"CPUSHA", "privileged_no_operation<$M>"},

    // traps.h
    {"TRAP", "trap<$M>"},
    {"TRAPV", "trap_on_overflow<$M>"},
    {"TRAPcc", "trap_on_condition<$M, $C, $1>"},
    {"CHK", "check_bound<$M, $T, $1, $2>"},
    {"CHK2", "check_bounds<$M, $T, $2>"},

    // These need hardware that no Mac has.
    {"BKPT", "op_illg"},
    {"CALLM", "op_illg"},
    {"RTM", "op_illg"},
};
