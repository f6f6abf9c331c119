// Branches, jumps and returns, and the other instructions that test a condition. No model checks
// the target of a jump or return for oddness, nor the stack address of a call or of RTS.
#pragma once

#include "cpu/conditions.h"
#include "cpu/ops/operands.h"
#include "cpu/stack.h"

namespace ops {

template <class Model, Condition cc, Ea distance>
void branch(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if constexpr (distance.mode == Imm32 && !Model::LONG_BRANCHES) {
        // To the older models this is a byte displacement of -1, and so an odd target.
        instruction.finish();
        if (condition_true(cc))
            raise_address_error(opcode, current_pc() + 1, 2);
    } else {
        const uint32 displacement = immediate<Long, distance>(instruction);
        if (!condition_true(cc))
            instruction.finish();
        else if (instruction.check_displacement(displacement))
            instruction.branch(displacement);
    }
}

// Every model takes BSR's long form.
template <class Model, Ea distance>
void branch_to_subroutine(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 displacement = immediate<Long, distance>(instruction);
    if (!instruction.check_displacement(displacement))
        return;
    push_long(instruction.next_address());
    instruction.branch(displacement);
}

template <class Model, Condition cc>
void decrement_and_branch(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 displacement = instruction.take_signed_word();
    if (condition_true(cc))
        return instruction.finish();

    uint32 &counter = data_register(instruction.field(0));
    const Word count = load_low<Word>(counter);
    store_low(counter, Word(count - 1));
    if (count == 0)
        instruction.finish();
    else if (instruction.check_displacement(displacement))
        instruction.branch(displacement);
}

template <class Model, Condition cc, Ea to>
void set_by_condition(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const auto destination = *locate<Byte, to>(instruction);
    instruction.finish();
    destination.write(condition_true(cc) ? 0xFF : 0x00);
}

template <class Model, Ea ea>
void jump(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    instruction.jump(effective_address<ea>(instruction));
}

template <class Model, Ea ea>
void jump_to_subroutine(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 target = effective_address<ea>(instruction);
    push_long(instruction.next_address());
    instruction.jump(target);
}

template <class Model>
void return_from_subroutine(uint32 opcode)
{
    Instruction<Model>(opcode).jump(pop_long());
}

template <class Model>
void return_and_deallocate(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!instruction.template check_alignment<Long>(stack_pointer()))
        return;
    const uint32 target = pop_long();
    stack_pointer() += instruction.take_signed_word();
    instruction.jump(target);
}

template <class Model>
void no_operation(uint32 opcode)
{
    Instruction<Model>(opcode).finish();
}

}  // namespace ops
