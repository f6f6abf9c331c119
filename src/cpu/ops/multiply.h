// Multiplication and division. The word forms take their signedness as the type of the source.
#pragma once

#include "cpu/long_arithmetic.h"
#include "cpu/ops/division.h"
#include "cpu/ops/flags.h"
#include "cpu/ops/operands.h"

namespace ops {

// Reads the source through load, finishes the instruction, then works on a data register; the long
// forms leave the arithmetic to m68k_mull and m68k_divl. The 32-bit type here keeps an unsigned
// word product out of signed int, where 0xFFFF * 0xFFFF would overflow.
template <class Narrow>
using Widened = std::conditional_t<std::is_signed_v<Narrow>, int32, uint32>;

template <class Model, class Factor, Ea from, Ea to>
void multiply(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const auto source = load<Word, from>(instruction);
    if (!source)
        return;
    instruction.finish();
    uint32 &reg = data_register(number_of<to>(instruction));
    // Only the register's low word is a factor, but the product replaces all 32 bits: 0xFFFF times
    // 2 gives 0xFFFFFFFE signed and 0x0001FFFE unsigned.
    reg = set_logical_flags(Long(Widened<Factor>(Factor(reg)) * Factor(*source)));
}

template <class Model, class Divisor, Ea from, Ea to>
void divide(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 own_address = current_pc();
    const auto source = load<Word, from>(instruction);
    if (!source)
        return;
    // Finished before the zero test, so the exception finds the instruction complete.
    instruction.finish();
    if (*source == 0)
        return raise_zero_divide(own_address);
    uint32 &reg = data_register(number_of<to>(instruction));
    // Without a result the register keeps its value. 100007 / 10 leaves 0x00072710, remainder 7
    // above quotient 10000; the Word cast stops a negative quotient's sign bits from overwriting
    // the remainder.
    if (const auto result = checked_divide(Widened<Divisor>(reg), Divisor(*source)))
        reg = Long(result->remainder) << 16 | Word(result->quotient);
}

template <class Model, Ea from>
void multiply_long(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    // Must be taken before load, which takes the operand's own extension words from those that
    // follow.
    const Word extension = instruction.template take<Word>();
    const Long source = *load<Long, from>(instruction);
    instruction.finish();
    m68k_mull(opcode, source, extension);
}

template <class Model, Ea from>
void divide_long(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 own_address = current_pc();
    const Word extension = instruction.template take<Word>();
    const Long source = *load<Long, from>(instruction);
    instruction.finish();
    m68k_divl(opcode, source, extension, own_address);
}

}  // namespace ops
