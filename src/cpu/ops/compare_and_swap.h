// CAS and CAS2. Only this thread touches Mac memory, so they need nothing to be indivisible.
#pragma once

#include "cpu/ops/arithmetic.h"
#include "cpu/ops/operands.h"

namespace ops {

// The two data registers that an extension word names.
template <Size T>
class SwapRegisters {
public:
    // Keeps references, not copies, so report writes straight into the data register.
    explicit SwapRegisters(Word extension)
        : compare_(data_register(extension & 7)), update_(data_register(extension >> 6 & 7))
    {
    }

    bool expect(T value) const
    {
        // Sets the flags as for value less compare register; Z then decides the swap.
        Compare::apply(T(compare_), value);
        return regflags.flag_z;
    }

    T update() const { return T(update_); }
    void report(T value) const { store_low(compare_, value); }

private:
    uint32 &compare_;
    const uint32 &update_;
};

template <class Model, Size T, Ea ea>
void compare_and_swap(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const SwapRegisters<T> registers(instruction.template take<Word>());
    // Located once for both the read and the write, so whatever the mode does to its address
    // register happens once.
    const auto memory = *locate<T, ea>(instruction);
    const T value = memory.read();
    instruction.finish();
    if (registers.expect(value))
        memory.write(registers.update());
    else
        registers.report(value);
}

template <class Model, Size T>
void compare_and_swap_two(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const Word first_extension = instruction.template take<Word>();
    const Word second_extension = instruction.template take<Word>();
    const SwapRegisters<T> first(first_extension);
    const SwapRegisters<T> second(second_extension);
    // Both operands are read before either is written, so nothing is stored unless both match.
    const T first_value = read_memory<T>(general_register(first_extension));
    const T second_value = read_memory<T>(general_register(second_extension));
    instruction.finish();
    // If the first comparison fails, the second is not made and the flags stay as the first left
    // them.
    if (first.expect(first_value) && second.expect(second_value)) {
        write_memory(general_register(first_extension), first.update());
        write_memory(general_register(second_extension), second.update());
    } else {
        // Both registers are loaded, even one that matched. If they are the same register, the
        // second value stays.
        first.report(first_value);
        second.report(second_value);
    }
}

}  // namespace ops
