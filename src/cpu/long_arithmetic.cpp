#include "cpu/long_arithmetic.h"

#include "cpu/ops/division.h"
#include "cpu/ops/flags.h"
#include "cpu/registers.h"

#include <utility>

namespace {

constexpr uint16 EXT_SIGNED = 0x0800;
constexpr uint16 EXT_64_BITS = 0x0400;

// Dl or Dq.
uint32 &low_register(uint16 ext)
{
    return data_register(ext >> 12 & 7);
}

// Dh or Dr. Where it is the same register as the low one, the low one's result stays.
uint32 &high_register(uint16 ext)
{
    return data_register(ext & 7);
}

template <class Narrow, class Wide>
void multiply(Narrow factor, uint16 ext)
{
    const Wide product = Wide(Narrow(low_register(ext))) * factor;
    if (ext & EXT_64_BITS) {
        high_register(ext) = uint32(product >> 32);
        ops::set_logical_flags(uint64(product));
    } else {
        ops::set_logical_flags(uint32(product));
        regflags.flag_v = !std::in_range<Narrow>(product);
    }
    low_register(ext) = uint32(product);
}

// The dividend is narrow when it can be: the PSP divides 64-bit numbers in software.
template <class Narrow, class Dividend>
void divide(Dividend dividend, Narrow divisor, uint16 ext)
{
    const auto result = ops::checked_divide<Narrow>(dividend, divisor);
    if (!result)
        return;
    high_register(ext) = result->remainder;
    low_register(ext) = result->quotient;
}

template <class Narrow, class Wide>
void divide_registers(Narrow divisor, uint16 ext)
{
    if (ext & EXT_64_BITS)
        divide(Wide(uint64(high_register(ext)) << 32 | low_register(ext)), divisor, ext);
    else
        divide(Narrow(low_register(ext)), divisor, ext);
}

}  // namespace

void m68k_mull(uint32, uint32 src, uint16 ext)
{
    if (ext & EXT_SIGNED)
        multiply<int32, int64>(int32(src), ext);
    else
        multiply<uint32, uint64>(src, ext);
}

void m68k_divl(uint32, uint32 src, uint16 ext, uint32 oldpc)
{
    if (src == 0)
        ops::raise_zero_divide(oldpc);
    else if (ext & EXT_SIGNED)
        divide_registers<int32, int64>(int32(src), ext);
    else
        divide_registers<uint32, uint64>(src, ext);
}
