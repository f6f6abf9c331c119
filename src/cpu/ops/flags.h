// The ways in which operations set the condition flags.
#pragma once

#include "cpu/ops/sizes.h"
#include "cpu/registers.h"

namespace ops {

template <Size T>
T set_negative_and_zero(T result)
{
    regflags.flag_z = result == 0;
    regflags.flag_n = is_negative(result);
    return result;
}

// For moves and logic: N and Z from the result, V and C clear.
template <Size T>
T set_logical_flags(T result)
{
    regflags.flag_c = false;
    regflags.flag_z = result == 0;
    regflags.set_negative_and_clear_overflow(uint64(result) >> (BITS<T> - 1));
    return result;
}

inline void set_carry_and_extend(bool carry)
{
    regflags.flag_c = carry;
    regflags.flag_x = carry;
}

// For one step of a multi-precision operation. Z is only ever cleared, so that it ends up
// describing the whole number.
template <Size T>
T set_chained_flags(T result, bool carry)
{
    set_carry_and_extend(carry);
    regflags.flag_n = is_negative(result);
    if (result != 0)
        regflags.flag_z = false;
    return result;
}

// Whether a signed result has overflowed, in a form that allows for a carry in.

template <Size T>
bool sum_overflowed(T source, T destination, T result)
{
    return is_negative<T>((source ^ result) & (destination ^ result));
}

template <Size T>
bool difference_overflowed(T source, T destination, T result)
{
    return is_negative<T>((source ^ destination) & (result ^ destination));
}

}  // namespace ops
