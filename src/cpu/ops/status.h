// The status and control registers, and the instructions that only the supervisor has. The forms
// that come for both are sized Word for the whole status register and Byte for the condition codes.
#pragma once

#include "cpu/control_registers.h"
#include "cpu/ops/operands.h"
#include "cpu/stack.h"

namespace ops {

template <Size T>
T read_status()
{
    MakeSR();
    return T(regs.sr_word);
}

template <Size T>
void write_status(T value)
{
    regs.sr_word = sizeof(T) == 1 ? (read_status<Word>() & ~SR_CCR) | value : value;
    MakeFromSR();
}

template <Size T, class Model>
bool check_status_access(const Instruction<Model> &instruction)
{
    return sizeof(T) == 1 || instruction.check_supervisor();
}

// ORI, ANDI and EORI to CCR and SR.
template <class Model, class Function, Size T>
void combine_status(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!check_status_access<T>(instruction))
        return;
    write_status<T>(Function()(instruction.template take<T>(), read_status<T>()));
    instruction.finish();
}

// The operand of these two is a word at either size.

template <class Model, Size T, Ea from>
void move_to_status(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!check_status_access<T>(instruction))
        return;
    if (const auto source = load<Word, from>(instruction)) {
        instruction.finish();
        write_status(T(*source));
    }
}

template <class Model, Size T, Ea to>
void move_from_status(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (Model::HIDES_STATUS && !check_status_access<T>(instruction))
        return;
    if (const auto destination = locate<Word, to>(instruction)) {
        instruction.finish();
        destination->write(read_status<T>());
    }
}

// RTR, and the 68000's RTE.
template <class Model, Size T>
void return_and_restore(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!check_status_access<T>(instruction) ||
        !instruction.template check_alignment<Word>(stack_pointer()))
        return;
    const T status = T(pop_word());
    const uint32 target = pop_long();
    write_status(status);
    instruction.jump(target);
}

template <class Model>
void return_from_exception(uint32 opcode)
{
    if (!Model::FRAME_FORMATS)
        return return_and_restore<Model, Word>(opcode);

    Instruction<Model> instruction(opcode);
    if (!instruction.check_supervisor())
        return;

    // A throwaway frame only changes stacks, to the one that holds the real frame.
    uint32 target;
    uint32 format;
    do {
        const Word status = pop_word();
        target = pop_long();
        format = pop_word() >> 12;
        const auto tail = frame_tail_size(format);
        if (!tail)
            return instruction.raise(VECTOR_FORMAT_ERROR);
        stack_pointer() += *tail;
        write_status(status);
    } while (format == FORMAT_THROWAWAY);
    instruction.jump(target);
}

template <class Model>
void stop(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!instruction.check_supervisor())
        return;
    write_status(instruction.template take<Word>());
    instruction.finish();
    regs.halted = 1;
    regs.special_flags |= SF_STOPPED;
}

enum class Transfer { FromControl, ToControl };

template <class Model, Transfer transfer>
void move_user_stack(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!instruction.check_supervisor())
        return;
    uint32 &reg = address_register(instruction.field(0));
    if (transfer == Transfer::ToControl)
        regs.user_sp = reg;
    else
        reg = regs.user_sp;
    instruction.finish();
}

template <class Model, Transfer transfer>
void move_control(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (!instruction.check_supervisor())
        return;
    const Word extension = instruction.template take<Word>();
    const uint32 regno = extension & 0xFFF;
    uint32 &reg = general_register(extension);
    constexpr ControlRegisters model_has = Model::CONTROL_REGISTERS;
    if (transfer == Transfer::ToControl ? m68k_move2c(model_has, regno, reg)
                                        : m68k_movec2(model_has, regno, reg))
        instruction.finish();
}

// RESET, CINV and CPUSH: there is no device to reset and no cache.
template <class Model>
void privileged_no_operation(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (instruction.check_supervisor())
        instruction.finish();
}

}  // namespace ops
