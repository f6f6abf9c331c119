// Shifts and rotates. Each kind moves a value by 1 to 63 places and sets C, and X and V where it
// changes them. To find the last bit out without ever shifting a host word by its whole width, they
// go one place short and then the last.
#pragma once

#include "cpu/ops/flags.h"

#include <algorithm>
#include <bit>

namespace ops {

struct LogicalLeft {
    template <Size T>
    static T move(T value, uint32 count)
    {
        const T one_short = count > BITS<T> ? 0 : uint32(value) << (count - 1);
        set_carry_and_extend(is_negative(one_short));
        return one_short << 1;
    }
};

struct LogicalRight {
    template <Size T>
    static T move(T value, uint32 count)
    {
        const T one_short = count > BITS<T> ? 0 : value >> (count - 1);
        set_carry_and_extend(one_short & 1);
        return one_short >> 1;
    }
};

struct ArithmeticLeft {
    template <Size T>
    static T move(T value, uint32 count)
    {
        // The sign changed on the way unless shifting back gives the value again.
        const T result = LogicalLeft::move(value, count);
        regflags.flag_v = T(Signed<T>(result) >> std::min(count, BITS<T> - 1)) != value;
        return result;
    }
};

struct ArithmeticRight {
    template <Size T>
    static T move(T value, uint32 count)
    {
        const int32 one_short = Signed<T>(value) >> std::min(count - 1, BITS<T> - 1);
        set_carry_and_extend(one_short & 1);
        return T(one_short >> 1);
    }
};

struct RotateLeft {
    template <Size T>
    static T move(T value, uint32 count)
    {
        const T result = std::rotl(value, int(count));
        regflags.flag_c = result & 1;
        return result;
    }
};

struct RotateRight {
    template <Size T>
    static T move(T value, uint32 count)
    {
        const T result = std::rotr(value, int(count));
        regflags.flag_c = is_negative(result);
        return result;
    }
};

// The source is the count, of which the chip uses six bits.
template <class Kind>
struct Shift {
    template <Size T>
    static T apply(T source, T value)
    {
        const uint32 count = source & 63;
        regflags.flag_v = false;
        if (count == 0)
            regflags.flag_c = false;
        else
            value = Kind::move(value, count);
        return set_negative_and_zero(value);
    }
};

enum class Direction { Right, Left };

// X joins the value in a ring that is one bit longer, and C ends as a copy of it.
template <Direction direction>
struct RotateThroughExtend {
    template <Size T>
    static T apply(T source, T value)
    {
        constexpr uint32 RING = BITS<T> + 1;
        bool extend = regflags.flag_x;
        if (const uint32 count = (source & 63) % RING) {
            const uint32 left = direction == Direction::Left ? count : RING - count;
            const uint32 wrapped = value >> (BITS<T> - left);
            value = (uint32(value) << 1 | extend) << (left - 1) | wrapped >> 1;
            extend = wrapped & 1;
        }
        regflags.flag_v = false;
        set_carry_and_extend(extend);
        return set_negative_and_zero(value);
    }
};

// The memory forms.
template <class Operation>
struct ByOne {
    static Word apply(Word value) { return Operation::apply(Word(1), value); }
};

}  // namespace ops
