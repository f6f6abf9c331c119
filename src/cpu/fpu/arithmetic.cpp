#include "cpu/fpu/arithmetic.h"

#include "cpu/fpu/formats.h"
#include "cpu/fpu/opmodes.h"
#include "cpu/fpu/status.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace fpu {
namespace {

constexpr uint64 DOUBLE_SIGN_BIT = 1ULL << 63;

// What the chip makes of an invalid operation: positive, with every other bit set.
double default_nan()
{
    return std::bit_cast<double>(~DOUBLE_SIGN_BIT);
}

// Hosts differ in the sign and the bits of the NaNs that they compute, so none of theirs is kept.
// As on the chip, a NaN among the operands is passed on, made quiet, the destination's first.
double with_own_nan(double result, double src, double dst = 0)
{
    if (std::isnan(dst))
        return quieted(dst);
    if (std::isnan(src))
        return quieted(src);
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

// An infinite scale is an operand error.
double scaled(double dst, double src)
{
    if (std::isinf(src))
        return default_nan();
    return std::isinf(dst) ? dst : std::scalbn(dst, to_integer(src, TO_ZERO));
}

// The powers of ten that a double holds exactly.
constexpr int EXACT_POWERS_OF_TEN = 23;
constexpr auto POWERS_OF_TEN = [] {
    std::array<double, EXACT_POWERS_OF_TEN> powers{1};
    for (int n = 1; n < EXACT_POWERS_OF_TEN; n++)
        powers[n] = powers[n - 1] * 10;
    return powers;
}();

// Where the answer is an integer, the host's logarithms and powers may miss it by a unit in the
// last place, and a program that rounds them down is then one out. These give it exactly.
double logarithm_2(double value)
{
    int exponent;
    return std::frexp(value, &exponent) == 0.5 ? exponent - 1 : std::log2(value);
}

double logarithm_10(double value)
{
    const double result = std::log10(value);
    const double n = std::nearbyint(result);
    const bool exact = n >= 0 && n < EXACT_POWERS_OF_TEN && POWERS_OF_TEN[int(n)] == value;
    return exact ? n : result;
}

double power_of_2(double value)
{
    const bool exact = value == std::trunc(value) && std::fabs(value) <= 1074;
    return exact ? std::ldexp(1, int(value)) : std::exp2(value);
}

// Of a negative power, the quotient of two exact numbers, rounded once.
double power_of_10(double value)
{
    const bool exact = value == std::trunc(value) && std::fabs(value) < EXACT_POWERS_OF_TEN;
    if (!exact)
        return std::pow(10.0, value);
    return value < 0 ? 1 / POWERS_OF_TEN[int(-value)] : POWERS_OF_TEN[int(value)];
}

// A result as the host rounds it, to nearest, and the exact result less that. Only the error's
// sign counts, and the error is exact where that is cheap. An infinity with an error was rounded
// up from a finite result. All of them are found with doubles alone, since the host's rounding
// to nearest is the one thing that every host does exactly.
struct Rounded {
    double nearest;
    double error;
};

// A result that the host gives exactly.
Rounded exact(double value)
{
    return {value, 0};
}

bool is_finite_nonzero(double value)
{
    return std::isfinite(value) && value != 0;
}

Rounded overflowing(double nearest)
{
    return {nearest, -nearest};
}

// Rounding down, a sum that cancels out is a negative zero, as is -0 + -0 in every mode. The
// host's sum of the negated operands has the opposite sign.
Rounded sum(double a, double b, Rounding rounding)
{
    const double s = a + b;
    if (s == 0 && rounding == DOWNWARD)
        return exact(negated(negated(a) + negated(b)));
    if (std::isinf(s) && std::isfinite(a) && std::isfinite(b))
        return overflowing(s);
    if (!std::isfinite(s))
        return exact(s);
    const double b_part = s - a;
    return {s, (a - (s - b_part)) + (b - b_part)};
}

// A number of at most 53 bits as two of at most 26, whose products a double holds exactly.
std::pair<double, double> halves(double value)
{
    const double spread = value * 134217729.0;  // 2^27 + 1
    const double high = spread - (spread - value);
    return {high, value - high};
}

// The exact error of p, the host's product of a and b, for operands whose product is neither
// denormal nor beyond a double's range.
double product_error(double a, double b, double p)
{
    const auto [a_high, a_low] = halves(a);
    const auto [b_high, b_low] = halves(b);
    return ((a_high * b_high - p) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

// Of a product and of a quotient, the error is found between the mantissas of the operands, from
// 0.5 to 1, with the host's result scaled to them. Where that result is denormal, the two differ
// by less than half of it, and their difference is exact.
Rounded product(double a, double b)
{
    const double p = a * b;
    if (!is_finite_nonzero(a) || !is_finite_nonzero(b))
        return exact(p);
    if (std::isinf(p))
        return overflowing(p);
    int a_exponent, b_exponent;
    const double a_mantissa = std::frexp(a, &a_exponent);
    const double b_mantissa = std::frexp(b, &b_exponent);
    const double mantissas = a_mantissa * b_mantissa;
    const double nearest = std::ldexp(p, -(a_exponent + b_exponent));
    return {p, (mantissas - nearest) + product_error(a_mantissa, b_mantissa, mantissas)};
}

// The error has the sign of the remainder, the dividend less the quotient times the divisor, when
// the divisor is positive.
Rounded quotient(double a, double b)
{
    const double q = a / b;
    if (!is_finite_nonzero(a) || !is_finite_nonzero(b))
        return exact(q);
    if (std::isinf(q))
        return overflowing(q);
    int a_exponent, b_exponent;
    const double a_mantissa = std::frexp(a, &a_exponent);
    const double b_mantissa = std::frexp(b, &b_exponent);
    const double nearest = std::ldexp(q, b_exponent - a_exponent);
    const double p = nearest * b_mantissa;
    const double remainder = (a_mantissa - p) - product_error(nearest, b_mantissa, p);
    return {q, b_mantissa < 0 ? negated(remainder) : remainder};
}

// The error has the sign of the operand less the square of the root.
Rounded square_root(double value)
{
    const double root = std::sqrt(value);
    if (!is_finite_nonzero(value) || value < 0)
        return exact(root);
    int exponent;
    double mantissa = std::frexp(value, &exponent);
    if (exponent & 1) {
        mantissa *= 2;
        exponent--;
    }
    const double nearest = std::ldexp(root, -exponent / 2);
    const double square = nearest * nearest;
    return {root, (mantissa - square) - product_error(nearest, nearest, square)};
}

double rounded_as_set(const Rounded &result, Precision to = precision())
{
    return rounded_result(result.nearest, result.error, rounding_mode(), to);
}

// The operands keep their top 24 bits, and the result is rounded to them, whatever precision the
// control register sets. Its exponent keeps the extended range, held here in a double's.
constexpr Precision SINGLE_IN_EXTENDED_RANGE{24, false};

double single_product(double dst, double src)
{
    return rounded_as_set(product(single_mantissa(dst), single_mantissa(src)),
                          SINGLE_IN_EXTENDED_RANGE);
}

double single_quotient(double dst, double src)
{
    return rounded_as_set(quotient(single_mantissa(dst), single_mantissa(src)),
                          SINGLE_IN_EXTENDED_RANGE);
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

// Equal zeros and equal infinities take the destination's sign, as the manual's table has it, even
// where the difference would be +0.
uint32 comparison(double dst, double src)
{
    if (std::isunordered(dst, src))
        return FPSR_NAN;
    if (dst == src)
        return std::signbit(dst) && !is_finite_nonzero(dst) ? FPSR_N | FPSR_Z : FPSR_Z;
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
    case FTWOTOX: return power_of_2(src);
    case FTENTOX: return power_of_10(src);
    case FLOGN: return std::log(src);
    case FLOGNP1: return std::log1p(src);
    case FLOG10: return logarithm_10(src);
    case FLOG2: return logarithm_2(src);
    default: return std::nullopt;
    }
}

std::optional<double> dyadic(uint32 opmode, double dst, double src)
{
    switch (opmode) {
    case FADD: return dst + src;
    case FSUB: return dst - src;
    case FMUL: return dst * src;
    case FDIV: return dst / src;
    case FSGLMUL: return single_product(dst, src);
    case FSGLDIV: return single_quotient(dst, src);
    case FMOD: return remainder_of(dst, src, TO_ZERO);
    case FREM: return remainder_of(dst, src, TO_NEAREST);
    case FSCALE: return scaled(dst, src);
    default: return std::nullopt;
    }
}

// As the host rounds, to nearest and to a double.
std::optional<double> result_of(uint32 opmode, double dst, double src)
{
    switch (opmode) {
    case FMOVE: return quieted(src);
    case FNEG: return negated(quieted(src));
    case FABS: return absolute(quieted(src));
    default: break;
    }
    if (const auto result = monadic(opmode, src))
        return with_own_nan(*result, src);
    if (const auto result = dyadic(opmode, dst, src))
        return with_own_nan(*result, src, dst);
    return std::nullopt;
}

// A result that is denormal, or beyond a double's range, differs from the exact one by less than
// itself, and so does the destination from the result scaled back. A scale saturated at the foot
// of its range has no negation, and one less than it scales every double as far.
Rounded scaled_with_error(double dst, double src)
{
    const double result = scaled(dst, src);
    if (!is_finite_nonzero(dst) || !std::isfinite(src))
        return exact(result);
    const int32 scale = std::max(to_integer(src, TO_ZERO), -std::numeric_limits<int32>::max());
    return {result, dst - std::scalbn(result, -scale)};
}

// Finds the error of the operations that the control register rounds exactly.
std::optional<Rounded> dyadic_by_control(uint32 opmode, double dst, double src)
{
    switch (opmode) {
    case FSCALE: return scaled_with_error(dst, src);
    case FADD: return sum(dst, src, rounding_mode());
    case FSUB: return sum(dst, negated(src), rounding_mode());
    case FMUL: return product(dst, src);
    case FDIV: return quotient(dst, src);
    default: return std::nullopt;
    }
}

// The result again, as the control register's mode and precision say. Other results than these
// are taken as exact, the transcendental functions' as the host gives them, and are rounded to
// the precision; but those of FSGLMUL and FSGLDIV have been rounded already, in their own range.
[[gnu::noinline]] double rounded_by_control(uint32 opmode, double dst, double src, double result)
{
    if (std::isnan(result) || opmode == FSGLMUL || opmode == FSGLDIV)
        return result;
    if (const auto rounded = dyadic_by_control(opmode, dst, src))
        return rounded_as_set(*rounded);
    return rounded_as_set(opmode == FSQRT ? square_root(src) : exact(result));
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
        const auto as_set = [](double value) {
            return rounds_as_host() ? value : rounded_as_set(exact(value));
        };
        regs.fp_regs[opmode & 7] = as_set(with_own_nan(std::cos(src), src));
        set_result(fp_register, as_set(with_own_nan(std::sin(src), src)));
    } else if (const auto result = result_of(opmode, dst, src)) {
        set_result(fp_register,
                   rounds_as_host() ? *result : rounded_by_control(opmode, dst, src, *result));
    } else {
        return false;
    }
    return true;
}

std::optional<double> rom_constant(uint32 offset)
{
    // Each as the double nearest to it, and whether the constant lies above or below that.
    constexpr double ABOVE = 1, BELOW = -1;
    Rounded constant;
    switch (offset) {
    case 0x00: constant = {std::numbers::pi, ABOVE}; break;
    case 0x0B: constant = {0.30102999566398119521, BELOW}; break;  // log10(2)
    case 0x0C: constant = {std::numbers::e, ABOVE}; break;
    case 0x0D: constant = {std::numbers::log2e, ABOVE}; break;
    case 0x0E: constant = {std::numbers::log10e, ABOVE}; break;
    case 0x0F: constant = exact(0.0); break;
    case 0x30: constant = {std::numbers::ln2, ABOVE}; break;
    case 0x31: constant = {std::numbers::ln10, BELOW}; break;
    case 0x32: constant = exact(1e0); break;
    case 0x33: constant = exact(1e1); break;
    case 0x34: constant = exact(1e2); break;
    case 0x35: constant = exact(1e4); break;
    case 0x36: constant = exact(1e8); break;
    case 0x37: constant = exact(1e16); break;
    case 0x38: constant = {1e32, BELOW}; break;
    case 0x39: constant = {1e64, BELOW}; break;
    case 0x3A: constant = {1e128, BELOW}; break;
    case 0x3B: constant = {1e256, BELOW}; break;
    // 10^512 to 10^4096, which a double cannot hold. The nearest that it can is an infinity.
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x3F: constant = overflowing(std::numeric_limits<double>::infinity()); break;
    default: return std::nullopt;
    }
    return rounds_as_host() ? constant.nearest : rounded_as_set(constant);
}

}  // namespace fpu
