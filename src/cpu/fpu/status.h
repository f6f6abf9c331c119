// The FPU's status register, the kinds of value that its condition codes tell apart, and the
// rounding mode that its control register sets.
#pragma once

#include "cpu/fpu/formats.h"
#include "cpu/registers.h"

#include <cmath>

namespace fpu {

constexpr uint32 FPSR_N = 0x08000000;
constexpr uint32 FPSR_Z = 0x04000000;
constexpr uint32 FPSR_I = 0x02000000;
constexpr uint32 FPSR_NAN = 0x01000000;
constexpr uint32 FPSR_CONDITION_BYTE = 0xFF000000;
constexpr uint32 FPSR_QUOTIENT_BYTE = 0x00FF0000;

struct FpOperandClass {
    bool finite_nonzero;
    bool is_zero;
    bool is_infinity;
    bool is_nan;
    bool is_negative;  // The sign bit, which zeros and NaNs have too.
};

inline FpOperandClass classify(double value)
{
    return {std::isfinite(value) && value != 0, value == 0, std::isinf(value), std::isnan(value),
            std::signbit(value)};
}

// Bits 5-4 of the control register. They do not change how the host rounds its own arithmetic.
inline Rounding rounding_mode()
{
    return Rounding(regs.fp_control >> 4 & 3);
}

inline void replace_status(uint32 field, uint32 bits)
{
    regs.fp_status = (regs.fp_status & ~field) | bits;
}

inline void set_condition_codes(double value)
{
    const FpOperandClass kind = classify(value);
    replace_status(FPSR_CONDITION_BYTE,
                   (kind.is_negative ? FPSR_N : 0) | (kind.is_zero ? FPSR_Z : 0) |
                       (kind.is_infinity ? FPSR_I : 0) | (kind.is_nan ? FPSR_NAN : 0));
}

inline void set_result(uint32 fp_register, double value)
{
    regs.fp_regs[fp_register] = value;
    set_condition_codes(value);
}

}  // namespace fpu
