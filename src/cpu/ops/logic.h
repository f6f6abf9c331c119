// Bitwise logic, and the other operations that only report their result's sign and zeroness.
#pragma once

#include "cpu/ops/flags.h"

#include <bit>
#include <functional>

namespace ops {

template <class Function>
struct Bitwise {
    template <Size T>
    static T apply(T source, T destination)
    {
        return set_logical_flags<T>(Function()(source, destination));
    }
};

using And = Bitwise<std::bit_and<>>;
using Or = Bitwise<std::bit_or<>>;
using ExclusiveOr = Bitwise<std::bit_xor<>>;

struct Not {
    template <Size T>
    static T apply(T value)
    {
        // ~ promotes a byte or word to int, so the explicit T narrows it before the flags are set:
        // 0x0F gives 0xF0 and sets N.
        return set_logical_flags<T>(~value);
    }
};

struct Test {
    template <Size T>
    static void apply(T value)
    {
        set_logical_flags(value);
    }
};

struct TestAndSet {
    // The flags describe the byte before bit 7 is set: 0x00 sets Z and returns 0x80.
    static Byte apply(Byte value) { return set_logical_flags(value) | 0x80; }
};

struct Swap {
    // N comes from the old bit 15: 0x00018000 becomes 0x80000001.
    static Long apply(Long value) { return set_logical_flags(std::rotl(value, 16)); }
};

template <Size From>
struct Extend {
    template <Size T>
    static T apply(T value)
    {
        // Bits above From are dropped first: extending a byte to a word turns 0x1280 into 0xFF80.
        return set_logical_flags(T(sign_extend(From(value))));
    }
};

}  // namespace ops
