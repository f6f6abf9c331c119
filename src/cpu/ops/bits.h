// Single-bit operations. The source is the bit number, and Z reports the bit as it was.
#pragma once

#include "cpu/ops/flags.h"

namespace ops {

// Sets Z and gives the bit's mask.
template <Size T>
T test_bit(T number, T value)
{
    const uint32 bit = number % BITS<T>;
    regflags.flag_z = !(value >> bit & 1);
    return T(1U << bit);
}

struct TestBit {
    template <Size T>
    static void apply(T number, T value)
    {
        test_bit(number, value);
    }
};

struct ChangeBit {
    template <Size T>
    static T apply(T number, T value)
    {
        return value ^ test_bit(number, value);
    }
};

struct ClearBit {
    template <Size T>
    static T apply(T number, T value)
    {
        return value & ~test_bit(number, value);
    }
};

struct SetBit {
    template <Size T>
    static T apply(T number, T value)
    {
        return value | test_bit(number, value);
    }
};

}  // namespace ops
