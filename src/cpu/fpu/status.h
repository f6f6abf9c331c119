// The FPU's status register, the kinds of value that its condition codes tell apart, and the
// rounding mode and precision that its control register sets.
#pragma once

#include "cpu/fpu/formats.h"
#include "cpu/registers.h"

#include <bit>

namespace fpu {

constexpr uint32 FPSR_N = 0x08000000;
constexpr uint32 FPSR_Z = 0x04000000;
constexpr uint32 FPSR_I = 0x02000000;
constexpr uint32 FPSR_NAN = 0x01000000;
constexpr uint32 FPSR_CONDITION_BYTE = 0xFF000000;
constexpr uint32 FPSR_QUOTIENT_BYTE = 0x00FF0000;

constexpr uint32 FPCR_PRECISION = 0x00C0;
constexpr uint32 FPCR_SINGLE_PRECISION = 0x0040;
constexpr uint32 FPCR_MODE = 0x0030;

// Bits 5-4 of the control register. They do not change how the host rounds its own arithmetic.
inline Rounding rounding_mode()
{
    return Rounding((regs.fp_control & FPCR_MODE) >> 4);
}

// What results keep. Extended precision, which a double cannot hold, and the fourth setting, which
// the manual leaves undefined, keep a double's.
inline Precision precision()
{
    const bool single = (regs.fp_control & FPCR_PRECISION) == FPCR_SINGLE_PRECISION;
    return single ? SINGLE_PRECISION : DOUBLE_PRECISION;
}

// How an operand of more bits than a double holds is read. At single precision the result is
// rounded again, so the operand is rounded to odd, and in effect the result is rounded once.
inline Rounding operand_rounding()
{
    return precision().single_range ? TO_ODD : rounding_mode();
}

// Whether results are as the host's arithmetic rounds them: to nearest, as doubles.
inline bool rounds_as_host()
{
    return !(regs.fp_control & (FPCR_PRECISION | FPCR_MODE));
}

inline void replace_status(uint32 field, uint32 bits)
{
    regs.fp_status = (regs.fp_status & ~field) | bits;
}

// Read from the bits, which is quicker than asking the host what kind of number they make.
inline uint32 condition_codes(double value)
{
    constexpr uint64 INFINITY_MAGNITUDE = 0xFFEULL << 52;  // Without the sign, shifted out.
    const auto bits = std::bit_cast<uint64>(value);
    const uint64 magnitude = bits << 1;
    const uint32 sign = bits >> 63 ? FPSR_N : 0;
    if (magnitude == 0)
        return sign | FPSR_Z;
    if (magnitude < INFINITY_MAGNITUDE)
        return sign;
    return sign | (magnitude == INFINITY_MAGNITUDE ? FPSR_I : FPSR_NAN);
}

inline void set_condition_codes(double value)
{
    replace_status(FPSR_CONDITION_BYTE, condition_codes(value));
}

inline void set_result(uint32 fp_register, double value)
{
    regs.fp_regs[fp_register] = value;
    set_condition_codes(value);
}

}  // namespace fpu
