// The two shapes that most instructions have. An operation is a struct with a function `apply`,
// which sets the flags and returns the result, or returns nothing if nothing is to be stored. It
// knows no addressing mode and no CPU model.
#pragma once

#include "cpu/ops/operands.h"

#include <type_traits>

namespace ops {

// Applies an operation to any sources and the destination, and ends the instruction.
template <class Operation, class Model, class Destination, class... Source>
void complete(Instruction<Model> &instruction, const Destination &destination, Source... source)
{
    const auto value = destination.read();
    instruction.finish();
    if constexpr (std::is_void_v<decltype(Operation::apply(source..., value))>)
        Operation::apply(source..., value);
    else
        destination.write(Operation::apply(source..., value));
}

// destination = operation(destination)
template <class Model, class Operation, Size T, Ea ea>
void modify(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (const auto operand = locate<T, ea>(instruction))
        complete<Operation>(instruction, *operand);
}

// destination = operation(source, destination)
template <class Model, class Operation, Size T, Ea from, Ea to>
void combine(uint32 opcode)
{
    // An address register is always worked on whole, with the source sign-extended.
    using Result = std::conditional_t<to.mode == Areg, Long, T>;

    Instruction<Model> instruction(opcode);
    const auto source = load<T, from>(instruction);
    if (!source)
        return;
    if (const auto destination = locate<Result, to>(instruction))
        complete<Operation>(instruction, *destination, Result(sign_extend(*source)));
}

}  // namespace ops
