#include "cpu/fpu/arithmetic.h"

#include "cpu/fpu/formats.h"
#include "cpu/fpu/status.h"

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace fpu {
namespace {

enum Opmode : uint32 {
    FMOVE = 0x00,
    FINT = 0x01,
    FSINH = 0x02,
    FINTRZ = 0x03,
    FSQRT = 0x04,
    FLOGNP1 = 0x06,
    FETOXM1 = 0x08,
    FTANH = 0x09,
    FATAN = 0x0A,
    FASIN = 0x0C,
    FATANH = 0x0D,
    FSIN = 0x0E,
    FTAN = 0x0F,
    FETOX = 0x10,
    FTWOTOX = 0x11,
    FTENTOX = 0x12,
    FLOGN = 0x14,
    FLOG10 = 0x15,
    FLOG2 = 0x16,
    FABS = 0x18,
    FCOSH = 0x19,
    FNEG = 0x1A,
    FACOS = 0x1C,
    FCOS = 0x1D,
    FGETEXP = 0x1E,
    FGETMAN = 0x1F,
    FDIV = 0x20,
    FMOD = 0x21,
    FADD = 0x22,
    FMUL = 0x23,
    FSGLDIV = 0x24,
    FREM = 0x25,
    FSCALE = 0x26,
    FSGLMUL = 0x27,
    FSUB = 0x28,
    FSINCOS = 0x30,  // Plus the register for the cosine.
    FCMP = 0x38,
    FTST = 0x3A,
};

constexpr uint64 DOUBLE_SIGN_BIT = 1ULL << 63;

// What the chip makes of an invalid operation: positive, with every other bit set.
double default_nan()
{
    return std::bit_cast<double>(~DOUBLE_SIGN_BIT);
}

// Hosts differ in the sign and the bits of the NaNs that they compute, so none of theirs is kept.
// As on the chip, a NaN among the operands is passed on, the destination's first.
double with_own_nan(double result, double src, double dst = 0)
{
    if (std::isnan(dst))
        return dst;
    if (std::isnan(src))
        return src;
    return std::isnan(result) ? default_nan() : result;
}

// On MIPS even a negation or an absolute value is arithmetic, and may replace a NaN.
double negated(double value)
{
    return std::bit_cast<double>(std::bit_cast<uint64>(value) ^ DOUBLE_SIGN_BIT);
}

double absolute(double value)
{
    return std::bit_cast<double>(std::bit_cast<uint64>(value) & ~DOUBLE_SIGN_BIT);
}

double exponent_of(double value)
{
    if (!std::isfinite(value))
        return default_nan();
    return value == 0 ? value : std::ilogb(value);
}

double mantissa_of(double value)
{
    if (!std::isfinite(value))
        return default_nan();
    return value == 0 ? value : std::scalbn(value, -std::ilogb(value));
}

double scaled(double dst, double src)
{
    return std::isinf(dst) ? default_nan() : std::scalbn(dst, to_integer(src, TO_ZERO));
}

// FMUL alone passes on no operand's NaN.
double product(double dst, double src)
{
    const FpOperandClass fl_dest = classify(dst);
    const FpOperandClass fl_source = classify(src);
    const bool invalid = fl_dest.is_nan || fl_source.is_nan ||
                         (fl_dest.is_zero && fl_source.is_infinity) ||
                         (fl_dest.is_infinity && fl_source.is_zero);
    return invalid ? default_nan() : dst * src;
}

// The lowest seven bits of the quotient's magnitude, truncated. Each step takes away a multiple of
// the divisor that is at least half of what is left, and so is exact.
uint32 low_quotient_bits(double dst, double src)
{
    double left = std::fabs(dst);
    const double divisor = std::fabs(src);
    if (std::isfinite(divisor * 128))
        left = std::fmod(left, divisor * 128);
    uint32 quotient = 0;
    for (uint32 bit = 64; bit != 0; bit >>= 1) {
        if (left >= divisor * bit) {
            left -= divisor * bit;
            quotient |= bit;
        }
    }
    return quotient;
}

// Also leaves the quotient's sign and its lowest seven bits in the status register. To nearest, a
// halfway quotient goes to even, as on the chip.
double remainder_of(double dst, double src, Rounding rounding)
{
    const double result = rounding == TO_NEAREST ? std::remainder(dst, src) : std::fmod(dst, src);
    uint32 quotient = 0;  // None, where the result is not a number.
    if (!std::isnan(result)) {
        quotient = low_quotient_bits(dst, src);
        // The remainder has the dividend's sign unless the quotient was rounded away from zero.
        if (result != 0 && std::signbit(result) != std::signbit(dst))
            quotient = (quotient + 1) & 0x7F;
    }
    const uint32 sign = std::signbit(dst) != std::signbit(src) ? 0x80 : 0;
    replace_status(FPSR_QUOTIENT_BYTE, (sign | quotient) << 16);
    return result;
}

uint32 comparison(double dst, double src)
{
    if (std::isunordered(dst, src))
        return FPSR_NAN;
    if (dst == src)
        return std::isinf(src) && src < 0 ? FPSR_N | FPSR_Z : FPSR_Z;
    return dst < src ? FPSR_N : 0;
}

std::optional<double> monadic(uint32 opmode, double src)
{
    switch (opmode) {
    case FINT: return rounded(src, rounding_mode());
    case FINTRZ: return rounded(src, TO_ZERO);
    case FGETEXP: return exponent_of(src);
    case FGETMAN: return mantissa_of(src);
    case FSQRT: return std::sqrt(src);
    case FSIN: return std::sin(src);
    case FCOS: return std::cos(src);
    case FTAN: return std::tan(src);
    case FASIN: return std::asin(src);
    case FACOS: return std::acos(src);
    case FATAN: return std::atan(src);
    case FSINH: return std::sinh(src);
    case FCOSH: return std::cosh(src);
    case FTANH: return std::tanh(src);
    case FATANH: return std::atanh(src);
    case FETOX: return std::exp(src);
    case FETOXM1: return std::expm1(src);
    case FTWOTOX: return std::pow(2.0, src);
    case FTENTOX: return std::pow(10.0, src);
    case FLOGN: return std::log(src);
    case FLOGNP1: return std::log1p(src);
    case FLOG10: return std::log10(src);
    case FLOG2: return std::log(src) / std::numbers::ln2;
    default: return std::nullopt;
    }
}

// FSGLDIV and FSGLMUL do not round to single precision.
std::optional<double> dyadic(uint32 opmode, double dst, double src)
{
    switch (opmode) {
    case FADD: return dst + src;
    case FSUB: return dst - src;
    case FSGLMUL: return dst * src;
    case FDIV:
    case FSGLDIV: return dst / src;
    case FMOD: return remainder_of(dst, src, TO_ZERO);
    case FREM: return remainder_of(dst, src, TO_NEAREST);
    case FSCALE: return scaled(dst, src);
    default: return std::nullopt;
    }
}

std::optional<double> result_of(uint32 opmode, double dst, double src)
{
    switch (opmode) {
    case FMOVE: return src;
    case FNEG: return negated(src);
    case FABS: return absolute(src);
    case FMUL: return product(dst, src);
    default: break;
    }
    if (const auto result = monadic(opmode, src))
        return with_own_nan(*result, src);
    if (const auto result = dyadic(opmode, dst, src))
        return with_own_nan(*result, src, dst);
    return std::nullopt;
}

}  // namespace

bool operate(uint32 opmode, double src, uint32 fp_register)
{
    const double dst = regs.fp_regs[fp_register];
    if (opmode == FCMP) {
        replace_status(FPSR_CONDITION_BYTE, comparison(dst, src));
    } else if (opmode == FTST) {
        set_condition_codes(src);
    } else if ((opmode & ~7U) == FSINCOS) {
        regs.fp_regs[opmode & 7] = with_own_nan(std::cos(src), src);
        set_result(fp_register, with_own_nan(std::sin(src), src));
    } else if (const auto result = result_of(opmode, dst, src)) {
        set_result(fp_register, *result);
    } else {
        return false;
    }
    return true;
}

std::optional<double> rom_constant(uint32 offset)
{
    switch (offset) {
    case 0x00: return std::numbers::pi;
    case 0x0B: return 0.30102999566398119521;  // log10(2)
    case 0x0C: return std::numbers::e;
    case 0x0D: return std::numbers::log2e;
    case 0x0E: return std::numbers::log10e;
    case 0x0F: return 0.0;
    case 0x30: return std::numbers::ln2;
    case 0x31: return std::numbers::ln10;
    case 0x32: return 1e0;
    case 0x33: return 1e1;
    case 0x34: return 1e2;
    case 0x35: return 1e4;
    case 0x36: return 1e8;
    case 0x37: return 1e16;
    case 0x38: return 1e32;
    case 0x39: return 1e64;
    case 0x3A: return 1e128;
    case 0x3B: return 1e256;
    // 10^512 to 10^4096, which a double cannot hold. The nearest that it can is an infinity.
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x3F: return std::numeric_limits<double>::infinity();
    default: return std::nullopt;
    }
}

}  // namespace fpu
