// Division with the 68k's overflow rule, for every width of DIVU and DIVS.
#pragma once

#include "cpu/exceptions.h"
#include "cpu/ops/flags.h"

#include <optional>
#include <utility>

namespace ops {

template <class T>
struct Division {
    T quotient;
    T remainder;  // Has the dividend's sign.
};

// A zero divisor clears C. N, Z and V are left undefined, and here they keep their values.
inline void raise_zero_divide(uint32 own_address)
{
    regflags.flag_c = false;
    Exception(VECTOR_ZERO_DIVIDE, own_address);
}

// Divides by a divisor that is not zero, and sets the flags. Gives nothing if the quotient does not
// fit the divisor's type.
template <class T, class Dividend>
std::optional<Division<T>> checked_divide(Dividend dividend, T divisor)
{
    // The one quotient that the host cannot hold either, and on which it would trap.
    const bool too_large_for_host =
        std::is_signed_v<T> && divisor == T(-1) && dividend == std::numeric_limits<Dividend>::min();

    if (too_large_for_host || !std::in_range<T>(Dividend(dividend / divisor))) {
        regflags.flag_n = true;
        regflags.flag_v = true;
        regflags.flag_c = false;
        return std::nullopt;
    }
    const Division<T> result = {T(dividend / divisor), T(dividend % divisor)};
    set_logical_flags(std::make_unsigned_t<T>(result.quotient));
    return result;
}

}  // namespace ops
