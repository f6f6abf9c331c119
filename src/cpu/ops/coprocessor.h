// The entries into the floating-point unit. Each steps over the words that the 68k itself would
// read, and leaves the effective address to the unit.
#pragma once

#include "cpu/fpu/fpu.h"
#include "cpu/ops/operands.h"
#include "cpu/ops/traps.h"

namespace ops {

// The general instructions, FScc and FDBcc, which all have a second word.
template <class Model, void execute(uint32 opcode, uint16 word)>
void fpu_command(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const Word word = instruction.template take<Word>();
    instruction.finish();
    execute(opcode, word);
}

template <class Model, Ea operand>
void fpu_trap(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 condition_address = instruction.next_address();
    instruction.template take<Word>();
    skip_trap_operand<operand>(instruction);
    instruction.finish();
    ftrapcc_opp(opcode, condition_address);
}

template <class Model, Ea distance>
void fpu_branch(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 origin = instruction.next_address();
    const uint32 displacement = immediate<Long, distance>(instruction);
    instruction.finish();
    fbcc_opp(opcode, origin, displacement);
}

// FSAVE and FRESTORE.
template <class Model, void execute(uint32 opcode)>
void fpu_state(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!instruction.check_supervisor())
        return;
    instruction.finish();
    execute(opcode);
}

}  // namespace ops
