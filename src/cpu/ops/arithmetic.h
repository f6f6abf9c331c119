// Binary addition, subtraction, comparison and negation.
#pragma once

#include "cpu/ops/flags.h"

namespace ops {

struct Add {
    template <Size T>
    static T apply(T source, T destination)
    {
        const T result = destination + source;
        // Without overflow, the signed result is below the destination exactly when the source is
        // negative. For bytes, 0x7F + 0x01 gives 0x80, which is less although the source is
        // positive, so V is set.
        regflags.flag_v = is_less(result, destination) != is_negative(source);
        set_carry_and_extend(result < destination);
        return set_negative_and_zero(result);
    }
};

struct Compare {
    template <Size T>
    static void apply(T source, T destination)
    {
        const bool less = is_less(destination, source);
        regflags.flag_c = destination < source;
        regflags.flag_z = destination == source;
        const bool negative = is_negative<T>(destination - source);
        regflags.flag_n = negative;
        // The true signed order is N exclusive-or V, which gives V once the other two are known.
        // 0x80 - 0x01 leaves 0x7F: less, but not negative, so V is set.
        regflags.flag_v = less != negative;
    }
};

struct Subtract {
    template <Size T>
    static T apply(T source, T destination)
    {
        // Set here because Compare leaves X alone.
        regflags.flag_x = destination < source;
        Compare::apply(source, destination);
        return destination - source;
    }
};

struct AddExtended {
    template <Size T>
    static T apply(T source, T destination)
    {
        const T result = destination + source + regflags.flag_x;
        regflags.flag_v = sum_overflowed(source, destination, result);
        // The carry out of the top bit. Add's test, result < destination, fails once X joins in:
        // 0x00 + 0xFF + 1 gives 0x00, not below the destination, yet it carries.
        return set_chained_flags(
            result, is_negative<T>(source ^ ((source ^ destination) & (destination ^ result))));
    }
};

struct SubtractExtended {
    template <Size T>
    static T apply(T source, T destination)
    {
        const T result = destination - source - regflags.flag_x;
        regflags.flag_v = difference_overflowed(source, destination, result);
        // The borrow. Comparing the operands would miss 5 - 5 - 1, which gives 0xFF and borrows
        // only because of X.
        return set_chained_flags(
            result, is_negative<T>(source ^ ((source ^ result) & (destination ^ result))));
    }
};

// NEG and NEGX.
template <class Subtraction>
struct FromZero {
    template <Size T>
    static T apply(T value)
    {
        return Subtraction::apply(value, T(0));
    }
};

// Arithmetic on an address register leaves the flags alone.

struct AddAddress {
    static Long apply(Long source, Long destination) { return destination + source; }
};

struct SubtractAddress {
    static Long apply(Long source, Long destination) { return destination - source; }
};

}  // namespace ops
