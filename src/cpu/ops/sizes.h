// Operand sizes. A size is the unsigned type that holds such an operand, so that results wrap as
// they do on the chip.
#pragma once

#include "cpu/memory.h"
#include "types.h"

#include <concepts>
#include <limits>
#include <type_traits>

namespace ops {

using Byte = uint8;
using Word = uint16;
using Long = uint32;

template <class T>
concept Size = std::unsigned_integral<T>;

template <Size T>
using Signed = std::make_signed_t<T>;

template <Size T>
constexpr uint32 BITS = std::numeric_limits<T>::digits;

template <Size T>
constexpr bool is_negative(T value)
{
    return Signed<T>(value) < 0;
}

template <Size T>
constexpr bool is_less(T a, T b)
{
    return Signed<T>(a) < Signed<T>(b);
}

template <Size T>
constexpr uint32 sign_extend(T value)
{
    return uint32(Signed<T>(value));
}

template <Size T>
T read_memory(uint32 address)
{
    if constexpr (sizeof(T) == 1)
        return T(mac_read8(address));
    else if constexpr (sizeof(T) == 2)
        return T(mac_read16(address));
    else
        return mac_read32(address);
}

template <Size T>
void write_memory(uint32 address, T value)
{
    if constexpr (sizeof(T) == 1)
        mac_write8(address, value);
    else if constexpr (sizeof(T) == 2)
        mac_write16(address, value);
    else
        mac_write32(address, value);
}

}  // namespace ops
