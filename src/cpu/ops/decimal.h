// Packed decimal: arithmetic on bytes of two digits, and packing and unpacking them. The manual
// defines neither N nor V here, nor the result for a digit above 9.
#pragma once

#include "cpu/ops/flags.h"
#include "cpu/ops/operands.h"

namespace ops {

constexpr uint32 UNITS = 0x0F;
constexpr uint32 TENS = 0xF0;

// True for a tens digit above 9, and for a carry or borrow that shows in bit 8.
inline bool tens_out_of_range(uint32 sum)
{
    return (sum & (0x100 | TENS)) > 0x90;
}

inline Byte decimal_difference(Byte source, Byte destination)
{
    uint32 units = (destination & UNITS) - (source & UNITS) - regflags.flag_x;
    uint32 tens = (destination & TENS) - (source & TENS);
    // A negative difference has wrapped to a huge number, so one test finds the borrow. For 0x42 -
    // 0x13, the units become 9 and the tens 0x20, giving 0x29.
    if (units > 9) {
        units -= 6;
        tens -= 0x10;
    }
    // For 0x00 - 0x01 the tens wrap to a value ending in 0xF0; taking off 0x60 leaves 0x99, with a
    // borrow.
    const bool borrow = tens_out_of_range(tens);
    return set_chained_flags(Byte(tens + (units & UNITS) - (borrow ? 0x60 : 0)), borrow);
}

struct AddDecimal {
    static Byte apply(Byte source, Byte destination)
    {
        // 0x58 + 0x67: the units make 15, corrected to 0x15; the tens bring that to 0xC5, and 0x60
        // more leaves 0x25 with a carry.
        uint32 sum = (source & UNITS) + (destination & UNITS) + regflags.flag_x;
        if (sum > 9)
            sum += 6;
        sum += (source & TENS) + (destination & TENS);
        const bool carry = tens_out_of_range(sum);
        const Byte result = sum + (carry ? 0x60 : 0);
        regflags.flag_v = difference_overflowed(source, destination, result);
        return set_chained_flags(result, carry);
    }
};

struct SubtractDecimal {
    static Byte apply(Byte source, Byte destination)
    {
        const Byte result = decimal_difference(source, destination);
        regflags.flag_v = difference_overflowed(source, destination, result);
        return result;
    }
};

struct NegateDecimal {
    static Byte apply(Byte value) { return decimal_difference(value, 0); }
};

// In memory, PACK and UNPK move their word as two bytes, the low one first.

template <class Model, Ea from, Ea to>
void pack(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    // The adjustment word comes first, since it follows the opcode directly.
    uint32 digits = instruction.template take<Word>();
    if constexpr (from.mode == Dreg) {
        digits += *load<Word, from>(instruction);
    } else {
        digits += *load<Byte, from>(instruction);
        digits += *load<Byte, from>(instruction) << 8;
    }
    instruction.finish();
    // Keeps the low digit of each byte: 0x3435 packs to 0x45. A carry out of the 16-bit sum is
    // masked away.
    locate<Byte, to>(instruction)->write((digits >> 4 & TENS) | (digits & UNITS));
}

template <class Model, Ea from, Ea to>
void unpack(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const Word adjustment = instruction.template take<Word>();
    const Byte packed = *load<Byte, from>(instruction);
    // Spreads the digits over two bytes before adjusting: 0x45 becomes 0x0405, and an adjustment
    // of 0x3030 makes it 0x3435.
    const Word digits = ((packed & TENS) << 4 | (packed & UNITS)) + adjustment;
    instruction.finish();
    if constexpr (to.mode == Dreg) {
        locate<Word, to>(instruction)->write(digits);
    } else {
        locate<Byte, to>(instruction)->write(digits);
        locate<Byte, to>(instruction)->write(digits >> 8);
    }
}

}  // namespace ops
