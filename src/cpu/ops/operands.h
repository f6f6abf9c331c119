// Operands: one template over size and addressing mode.
#pragma once

#include "cpu/modes.h"
#include "cpu/ops/instruction.h"
#include "cpu/ops/sizes.h"
#include "cpu/tables.h"

#include <optional>

namespace ops {

// Where an instruction's operand is: its mode, and the bit of the opcode at which its register
// number or quick value lies. The number itself is read at run time, to keep the code small.
struct Ea {
    amodes mode;
    int position = 0;
    uint32 line = 0;  // The opcode's top four bits, given with a position of 9.

    constexpr bool is_register() const { return mode == Dreg || mode == Areg; }
    constexpr bool is_memory() const { return mode >= Aind && mode <= PC8r; }
};

// The operand's register number or quick value. Above bit 11 there is only the line, which is
// known. A 64-bit host subtracts it for nothing, as part of the address that the number indexes.
template <Ea ea, class Model>
fast32 number_of(const Instruction<Model> &instruction)
{
    if constexpr (TAKES_UNMASKED_NUMBERS && ea.mode != ImmQuick)
        return instruction.opcode() >> ea.position;
    else if constexpr (ea.position == 9 && sizeof(fast32) > 4)
        return fast32(instruction.opcode() >> 9) - 8 * ea.line;
    else
        return instruction.field(ea.position);
}

// An operand that has been located, and can now be read and written any number of times.
template <Size T, Ea ea>
class Operand {
public:
    // A register; or an address or an immediate value, by the mode.

    explicit Operand(uint32 &reg) requires(ea.is_register()) : reg_(&reg) {}

    explicit Operand(fast32 where) requires(!ea.is_register()) : where_(where) {}

    T read() const
    {
        if constexpr (ea.is_register())
            return load_low<T>(*reg_);
        else if constexpr (ea.is_memory())
            return read_memory<T>(where_);
        else
            return T(where_);
    }

    void write(T value) const
    {
        static_assert(ea.mode == Dreg || ea.is_memory() || (ea.mode == Areg && sizeof(T) == 4));
        if constexpr (ea.is_register())
            store_low(*reg_, value);
        else
            write_memory(where_, value);
    }

private:
    uint32 *reg_ = nullptr;
    fast32 where_ = 0;
};

// The address that a memory mode names, before any step of (An)+ or -(An).
template <Ea ea, class Model>
uint32 effective_address(Instruction<Model> &instruction)
{
    static_assert(ea.is_memory());
    uint32 base = 0;
    if constexpr (ea.mode == PC16 || ea.mode == PC8r)
        base = instruction.next_address();
    else if constexpr (ea.mode != absw && ea.mode != absl)
        base = instruction.address_register(number_of<ea>(instruction));

    if constexpr (ea.mode == Ad16 || ea.mode == PC16 || ea.mode == absw)
        return base + instruction.take_signed_word();
    else if constexpr (ea.mode == Ad8r || ea.mode == PC8r)
        return instruction.take_indexed(base);
    else if constexpr (ea.mode == absl)
        return instruction.template take<Long>();
    else
        return base;
}

// The value of an immediate mode, sign-extended.
template <Size T, Ea ea, class Model>
uint32 immediate(Instruction<Model> &instruction)
{
    if constexpr (ea.mode == Imm16 || (ea.mode == Immd && sizeof(T) == 2)) {
        return instruction.take_signed_word();
    } else if constexpr (ea.mode == Immd) {
        return sign_extend(instruction.template take<T>());
    } else if constexpr (ea.mode == Imm32) {
        return instruction.template take<Long>();
    } else if constexpr (ea.mode == ImmQuick && ea.position == 0) {
        return sign_extend(Byte(instruction.opcode()));
    } else {
        // Where register numbers come unmasked, the value is worked out rather than looked up:
        // the mask is needed either way, and the table's address would cost two more.
        static_assert(ea.mode == ImmQuick);
        const uint32 value = TAKES_UNMASKED_NUMBERS
                                 ? ((instruction.opcode() >> ea.position) - 1) % 8 + 1
                                 : imm8_table[number_of<ea>(instruction)];
        if (value < 1 || value > 8)
            __builtin_unreachable();  // Spares the shifts their cases for other counts.
        return value;
    }
}

// Takes the operand's extension words and steps its address register. Gives nothing after an
// address error, a case that folds away on the models that allow odd addresses.
template <Size T, Ea ea, class Model>
std::optional<Operand<T, ea>> locate(Instruction<Model> &instruction)
{
    const fast32 number = number_of<ea>(instruction);
    if constexpr (ea.mode == Dreg) {
        return Operand<T, ea>(instruction.data_register(number));
    } else if constexpr (ea.mode == Areg) {
        return Operand<T, ea>(instruction.address_register(number));
    } else if constexpr (ea.mode == Aipi || ea.mode == Apdi) {
        const uint32 byte_step =
            TAKES_UNMASKED_NUMBERS ? (number % 8 + 9) / 8 : areg_byteinc[number];  // A7 steps 2.
        const uint32 step = sizeof(T) == 1 ? byte_step : sizeof(T);
        uint32 &base = instruction.address_register(number);
        const uint32 address = base - (ea.mode == Apdi ? step : 0);
        if (!instruction.template check_alignment<T>(address))
            return std::nullopt;
        base = ea.mode == Aipi ? address + step : address;
        return Operand<T, ea>(address);
    } else if constexpr (ea.is_memory()) {
        const uint32 address = effective_address<ea>(instruction);
        if (!instruction.template check_alignment<T>(address))
            return std::nullopt;
        return Operand<T, ea>(address);
    } else {
        return Operand<T, ea>(immediate<T, ea>(instruction));
    }
}

// Locates and reads a source operand.
template <Size T, Ea ea, class Model>
std::optional<T> load(Instruction<Model> &instruction)
{
    if (const auto operand = locate<T, ea>(instruction)) {
        const T value = operand->read();
        if constexpr (ea.is_memory())
            instruction.resume_after_call();
        return value;
    }
    return std::nullopt;
}

// Extension words name any of D0-A7 in their top four bits.
inline uint32 &general_register(Word extension)
{
    return regs.gpr[extension >> 12];
}

inline bool names_address_register(Word extension)
{
    return is_negative(extension);
}

}  // namespace ops
