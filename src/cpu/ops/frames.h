// Building on the stack: PEA, LINK and UNLK.
#pragma once

#include "cpu/ops/operands.h"
#include "cpu/stack.h"

namespace ops {

template <class Model, Ea ea>
void push_address(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 address = effective_address<ea>(instruction);
    // This has to precede finish(): a failed check moves the fetch pointer back to the opcode only
    // while the instruction is unfinished.
    if (!instruction.template check_alignment<Long>(stack_pointer() - 4))
        return;
    instruction.finish();
    push_long(address);
}

template <class Model, Ea size>
void link(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 frame = stack_pointer() - 4;
    if (!instruction.template check_alignment<Long>(frame))
        return;

    // LINK prefetches twice: it sees its displacement afresh, and the next instruction sees its
    // store.
    instruction.prefetch_again();
    const uint32 displacement = immediate<Long, size>(instruction);

    uint32 &frame_pointer = address_register(instruction.field(0));
    stack_pointer() = frame;
    // Read after the stack pointer is lowered, which matters when the register is A7 itself: with
    // A7 at 0x1000, the value stored is 0xFFC.
    const uint32 old_frame = frame_pointer;
    frame_pointer = frame;
    // A negative displacement reserves space: from 0x1000, -8 puts the frame at 0xFFC and the
    // stack pointer at 0xFF4.
    stack_pointer() = frame + displacement;
    mac_write32(frame, old_frame);
    instruction.finish();
}

template <class Model>
void unlink(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    uint32 &frame_pointer = address_register(instruction.field(0));
    stack_pointer() = frame_pointer;
    if (!instruction.template check_alignment<Long>(stack_pointer()))
        return;
    instruction.finish();
    // The assignment follows the pop's own increment, so UNLK A7 leaves the loaded value in A7.
    frame_pointer = pop_long();
}

}  // namespace ops
