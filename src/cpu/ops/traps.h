// The instructions whose purpose is to raise an exception. Each completes first, so that the
// handler returns to the instruction after it.
#pragma once

#include "cpu/conditions.h"
#include "cpu/ops/operands.h"

namespace ops {

template <class Model>
void trap(uint32 opcode)
{
    Instruction<Model>(opcode).finish();
    Exception(VECTOR_TRAP + int(opcode & 15), 0);
}

template <class Model>
void trap_on_overflow(uint32 opcode)
{
    const uint32 own_address = current_pc();
    Instruction<Model>(opcode).finish();
    if (regflags.flag_v)
        Exception(VECTOR_TRAPV, own_address);
}

// The operand of TRAPcc and FTRAPcc, if there is one, is only there for the trap handler to read.
template <Ea operand, class Model>
void skip_trap_operand(Instruction<Model> &instruction)
{
    if constexpr (operand.mode != ModeUnknown)
        immediate<Long, operand>(instruction);
}

template <class Model, Condition cc, Ea operand>
void trap_on_condition(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 own_address = current_pc();
    skip_trap_operand<operand>(instruction);
    instruction.finish();
    if (condition_true(cc))
        Exception(VECTOR_TRAPV, own_address);
}

// CHK.
template <class Model, Size T, Ea limit, Ea checked>
void check_bound(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 own_address = current_pc();
    const auto bound = load<T, limit>(instruction);
    if (!bound)
        return;
    const Signed<T> value = *load<T, checked>(instruction);
    instruction.finish();
    if (value < 0 || value > Signed<T>(*bound)) {
        regflags.flag_n = value < 0;
        Exception(VECTOR_CHK, own_address);
    }
}

// CMP2 and CHK2.
template <class Model, Size T, Ea bounds>
void check_bounds(uint32 opcode)
{
    constexpr Word TRAPS = 0x0800;
    Instruction<Model> instruction(opcode);
    const uint32 own_address = current_pc();
    const Word extension = instruction.template take<Word>();
    const uint32 address = effective_address<bounds>(instruction);
    const uint32 lower = sign_extend(read_memory<T>(address));
    const uint32 upper = sign_extend(read_memory<T>(address + sizeof(T)));
    const uint32 reg = general_register(extension);
    const uint32 value = names_address_register(extension) ? reg : sign_extend(T(reg));
    instruction.finish();

    // The range runs upwards from the lower bound, round through zero or the sign change if it
    // must, which serves bounds that are ordered as signed and as unsigned numbers alike.
    regflags.flag_z = value == lower || value == upper;
    regflags.flag_c = value - lower > upper - lower;
    if (regflags.flag_c && (extension & TRAPS))
        Exception(VECTOR_CHK, own_address);
}

}  // namespace ops
