// The entries into the floating-point unit. Each steps over the words that the 68k itself would
// read, and leaves the effective address to the unit.
#pragma once

#include "cpu/fpu/fpu.h"
#include "cpu/ops/operands.h"
#include "cpu/ops/traps.h"

namespace ops {

// The general instructions, FScc and FDBcc, which all have a second word.
template <class Model, void execute(uint32 opcode, uint16 word, uint32 address)>
void fpu_command(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const Word word = instruction.template take<Word>();
    instruction.finish();
    execute(opcode, word, instruction.address());
}

template <class Model, Ea operand>
void fpu_trap(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const Word condition = instruction.template take<Word>();
    skip_trap_operand<operand>(instruction);
    instruction.finish();
    ftrapcc_opp(opcode, condition, instruction.address());
}

template <class Model, Ea distance>
void fpu_branch(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 displacement = immediate<Long, distance>(instruction);
    instruction.finish();
    fbcc_opp(opcode, displacement, instruction.address());
}

// FSAVE and FRESTORE.
template <class Model, void execute(uint32 opcode, uint32 address)>
void fpu_state(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!instruction.check_supervisor())
        return;
    instruction.finish();
    execute(opcode, instruction.address());
}

}  // namespace ops
