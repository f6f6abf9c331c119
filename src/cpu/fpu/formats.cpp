#include "cpu/fpu/formats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// The binary formats are converted as bits. The host's own conversions would round, and on MIPS
// they would also replace most NaNs, whose quiet bit has the opposite sense there.

namespace fpu {
namespace {

constexpr uint32 SIGN_BIT = 0x80000000;
constexpr uint64 INTEGER_BIT = 1ULL << 63;

// A number apart from any format: mantissa * 2^(exponent - 63).
struct Unpacked {
    bool negative;
    bool finite;
    int exponent;
    uint64 mantissa;  // Normalised or 0. If not finite: a NaN's fraction, or 0 for an infinity.
};

// An IEEE format, whose integer bit is implied.
struct Layout {
    int exponent_bits;
    int fraction_bits;

    constexpr int sign_position() const { return exponent_bits + fraction_bits; }
    constexpr int top_exponent() const { return (1 << exponent_bits) - 1; }
    constexpr int bias() const { return top_exponent() / 2; }
    constexpr int spare_bits() const { return 63 - fraction_bits; }
};

constexpr Layout SINGLE{8, 23};
constexpr Layout DOUBLE{11, 52};

constexpr int EXTENDED_TOP_EXPONENT = 0x7FFF;
constexpr int EXTENDED_BIAS = 0x3FFF;

constexpr uint32 PACKED_EXPONENT_SIGN = 0x40000000;
constexpr uint32 PACKED_NOT_FINITE = 0x7FFF0000;
constexpr int PACKED_FRACTION_DIGITS = 16;
constexpr int PACKED_DIGITS = PACKED_FRACTION_DIGITS + 1;

// Enough for all of the significant digits of any double, which are at most 767.
constexpr int EXACT_DECIMAL_DIGITS = 770;

uint64 join(uint32 high, uint32 low)
{
    return uint64(high) << 32 | low;
}

Unpacked normalised(bool negative, int exponent, uint64 mantissa)
{
    const int shift = mantissa ? std::countl_zero(mantissa) : 0;
    return {negative, true, exponent - shift, mantissa << shift};
}

Unpacked unpack(Layout layout, uint64 bits)
{
    const bool negative = bits >> layout.sign_position();
    const int field = int(bits >> layout.fraction_bits) & layout.top_exponent();
    const uint64 fraction = bits << layout.spare_bits() & ~INTEGER_BIT;
    if (field == layout.top_exponent())
        return {negative, false, 0, fraction};
    if (field == 0)
        return normalised(negative, 1 - layout.bias(), fraction);
    return {negative, true, field - layout.bias(), INTEGER_BIT | fraction};
}

constexpr uint64 HALF = 1ULL << 63;

// Whether a magnitude whose dropped bits are these rounds up to the next one that the format holds.
bool rounds_up(Rounding rounding, bool negative, bool odd, uint64 dropped)
{
    switch (rounding) {
    case TO_NEAREST: return dropped > HALF || (dropped == HALF && odd);
    case TO_ZERO: return false;
    case DOWNWARD: return negative && dropped;
    case UPWARD: return !negative && dropped;
    default: return !odd && dropped;  // To odd.
    }
}

// Keeps that many significant bits, and none below 2^(lowest - bits + 1), the lowest unit of the
// format's denormals. Rounding may carry into the next exponent, and beyond the format's range.
Unpacked rounded_to(const Unpacked &number, int bits, int lowest, Rounding rounding)
{
    const int count = 64 - bits + std::max(lowest - number.exponent, 0);
    if (!number.finite || number.mantissa == 0 || count == 0)
        return number;
    uint64 kept = 0, dropped = 1;  // Below half, where every bit is dropped.
    if (count < 64) {
        kept = number.mantissa >> count;
        dropped = number.mantissa << (64 - count);
    } else if (count == 64) {
        dropped = number.mantissa;
    }
    kept += rounds_up(rounding, number.negative, kept & 1, dropped);
    if (kept == 0)
        return {number.negative, true, 0, 0};
    return normalised(number.negative, number.exponent + count, kept);
}

// What a result too large for the format becomes. Rounding toward zero, or away from the result's
// side, gives the largest finite number instead of an infinity.
uint64 overflowed(Layout layout, bool negative, Rounding rounding)
{
    const uint64 infinity = uint64(layout.top_exponent()) << layout.fraction_bits;
    const bool to_infinity = rounding == TO_NEAREST || rounding == (negative ? DOWNWARD : UPWARD);
    return to_infinity ? infinity : infinity - 1;
}

uint64 pack_magnitude(Layout layout, const Unpacked &number, Rounding rounding)
{
    const uint64 infinity = uint64(layout.top_exponent()) << layout.fraction_bits;
    if (!number.finite) {
        // A NaN whose set bits are all cut off must not become an infinity.
        const uint64 fraction = (number.mantissa & ~INTEGER_BIT) >> layout.spare_bits();
        const uint64 quiet_bit = 1ULL << (layout.fraction_bits - 1);
        return infinity | (number.mantissa && !fraction ? quiet_bit : fraction);
    }
    const int lowest = 1 - layout.bias();
    const Unpacked kept = rounded_to(number, layout.fraction_bits + 1, lowest, rounding);
    if (kept.mantissa == 0)
        return 0;
    if (kept.exponent + layout.bias() >= layout.top_exponent())
        return overflowed(layout, number.negative, rounding);
    // A denormal has the lowest exponent, without the integer bit.
    const int field = std::max(kept.exponent, lowest - 1) + layout.bias();
    const int shift = layout.spare_bits() + std::max(lowest - kept.exponent, 0);
    const uint64 fraction_mask = (1ULL << layout.fraction_bits) - 1;
    return uint64(field) << layout.fraction_bits | (kept.mantissa >> shift & fraction_mask);
}

uint64 pack(Layout layout, const Unpacked &number, Rounding rounding)
{
    return uint64(number.negative) << layout.sign_position() |
           pack_magnitude(layout, number, rounding);
}

Unpacked from_host(double value)
{
    return unpack(DOUBLE, std::bit_cast<uint64>(value));
}

double to_host(const Unpacked &number, Rounding rounding = TO_NEAREST)
{
    return std::bit_cast<double>(pack(DOUBLE, number, rounding));
}

// The lowest exponent at which the range holds every bit of a number of that many bits. Below it,
// the lowest bits run past the foot of the denormals.
int lowest_exponent(Layout range, int bits)
{
    return 1 - range.bias() - (range.fraction_bits + 1 - bits);
}

// As a double.
double overflowed_in(Layout range, bool negative, Rounding rounding)
{
    const uint64 sign = uint64(negative) << range.sign_position();
    return to_host(unpack(range, sign | overflowed(range, negative, rounding)));
}

// Every digit of a magnitude's decimal expansion, which ends within them, and the exponent of the
// first: "d.ddd...e-ddd", with the first digit moved over the point.
class ExactDecimal {
public:
    explicit ExactDecimal(double value)
    {
        std::snprintf(text_, sizeof text_, "%.*e", EXACT_DECIMAL_DIGITS - 1, std::fabs(value));
        text_[1] = text_[0];
        exponent_ = std::atoi(digits() + EXACT_DECIMAL_DIGITS + 1);
    }

    char *digits() { return text_ + 1; }
    char *end() { return digits() + EXACT_DECIMAL_DIGITS; }
    int exponent() const { return exponent_; }

private:
    char text_[2 + EXACT_DECIMAL_DIGITS + sizeof "e-324"];
    int exponent_;
};

// The sign of a packed number's magnitude less that of the double nearest to it, from their digits.
// The packed ones need not start with one that is not 0.
int packed_against_nearest(const char (&packed)[PACKED_DIGITS], int exponent, double nearest)
{
    const char *const end = std::end(packed);
    const char *first = std::find_if(packed, end, [](char c) { return c != '0'; });
    if (first == end || std::isinf(nearest))
        return first == end ? 0 : -1;
    if (nearest == 0)
        return 1;
    ExactDecimal decimal(nearest);
    exponent -= int(first - packed);
    if (exponent != decimal.exponent())
        return exponent < decimal.exponent() ? -1 : 1;
    for (const char *digit = decimal.digits(); digit != decimal.end(); digit++, first++) {
        const char own = first < end ? *first : '0';
        if (own != *digit)
            return own < *digit ? -1 : 1;
    }
    return 0;
}

// Writes the lowest nibbles as characters. One above 9 gives no digit, and so ends the number.
char *write_digits(char *text, uint64 nibbles, int count)
{
    while (count--)
        *text++ = char('0' + (nibbles >> 4 * count & 0xF));
    return text;
}

}  // namespace

double from_single(uint32 image)
{
    return to_host(unpack(SINGLE, image));
}

double from_double(const DoubleImage &image)
{
    return std::bit_cast<double>(join(image[0], image[1]));
}

double from_extended(const ExtendedImage &image, Rounding rounding)
{
    const bool negative = image[0] & SIGN_BIT;
    const int field = int(image[0] >> 16) & EXTENDED_TOP_EXPONENT;
    const uint64 mantissa = join(image[1], image[2]);
    if (field == EXTENDED_TOP_EXPONENT)
        return to_host({negative, false, 0, mantissa & ~INTEGER_BIT});
    return to_host(normalised(negative, field - EXTENDED_BIAS, mantissa), rounding);
}

// An infinity or a NaN has every bit of the exponent set, and the mantissa of an extended one.
// The digits are exact, so the nearest double, which the host reads, lies on a side of them that
// their digits show.
double from_packed(const PackedImage &image, Rounding rounding)
{
    if ((image[0] & PACKED_NOT_FINITE) == PACKED_NOT_FINITE)
        return from_extended(image, TO_NEAREST);
    char text[sizeof "-1.2345678901234567E-123"] = {};
    char *end = text;
    *end++ = image[0] & SIGN_BIT ? '-' : '+';
    end = write_digits(end, image[0], 1);
    *end++ = '.';
    end = write_digits(end, join(image[1], image[2]), PACKED_FRACTION_DIGITS);
    *end++ = 'E';
    char *const exponent = end;
    *end++ = image[0] & PACKED_EXPONENT_SIGN ? '-' : '+';
    end = write_digits(end, image[0] >> 16, 3);
    char *parsed;
    const double nearest = std::strtod(text, &parsed);
    // A digit above 9 ends the number early, and what comes before is read as it stands.
    if (rounding == TO_NEAREST || parsed != end)
        return nearest;

    char digits[PACKED_DIGITS];
    digits[0] = text[1];
    std::copy_n(text + 3, PACKED_FRACTION_DIGITS, digits + 1);
    const int magnitude = packed_against_nearest(digits, std::atoi(exponent), nearest);
    const int error = image[0] & SIGN_BIT ? -magnitude : magnitude;
    return rounded_result(nearest, error, rounding);
}

uint32 to_single(double value, Rounding rounding)
{
    return uint32(pack(SINGLE, from_host(value), rounding));
}

DoubleImage to_double(double value)
{
    const auto bits = std::bit_cast<uint64>(value);
    return {uint32(bits >> 32), uint32(bits)};
}

ExtendedImage to_extended(double value)
{
    if (value == 0)
        return {std::signbit(value) ? SIGN_BIT : 0, 0, 0};
    const Unpacked number = from_host(value);
    const uint32 field = number.finite ? number.exponent + EXTENDED_BIAS : EXTENDED_TOP_EXPONENT;
    const uint64 mantissa = INTEGER_BIT | number.mantissa;
    return {(number.negative ? SIGN_BIT : 0) | field << 16, uint32(mantissa >> 32),
            uint32(mantissa)};
}

PackedImage to_packed(double value, int k_factor, Rounding rounding)
{
    const Unpacked number = from_host(value);
    uint32 head = number.negative ? SIGN_BIT : 0;
    if (!number.finite)
        return {head | PACKED_NOT_FINITE, uint32(number.mantissa >> 32), uint32(number.mantissa)};
    if (number.mantissa == 0)
        return {head, 0, 0};

    // Every digit, so that it can be rounded in any mode.
    ExactDecimal decimal(value);
    char *const digits = decimal.digits();
    int exponent = decimal.exponent();

    // A k-factor above 0 counts significant digits, and one of 0 or below the digits after the
    // decimal point. There is at least one, and at most what the format holds.
    const int length =
        std::clamp(k_factor > 0 ? k_factor : exponent + 1 - k_factor, 1, PACKED_DIGITS);
    char *const end = decimal.end();
    const bool below_half = digits[length] < '5';
    const bool beyond = std::any_of(digits + length + 1, end, [](char c) { return c != '0'; });
    const uint64 dropped =
        below_half ? (digits[length] != '0' || beyond) : HALF + (digits[length] > '5' || beyond);
    std::fill(digits + length, digits + PACKED_DIGITS, '0');
    if (rounds_up(rounding, number.negative, digits[length - 1] & 1, dropped)) {
        // Adds one at the last digit kept, carrying past nines.
        int place = length - 1;
        while (place >= 0 && digits[place] == '9')
            digits[place--] = '0';
        if (place < 0) {
            digits[0] = '1';
            exponent++;
        } else {
            digits[place]++;
        }
    }

    head |= uint32(digits[0] - '0');
    if (exponent < 0)
        head |= PACKED_EXPONENT_SIGN;
    for (int place = 0, rest = std::abs(exponent); place < 3; place++, rest /= 10)
        head |= uint32(rest % 10) << (16 + 4 * place);
    uint64 fraction = 0;
    for (int place = 1; place < PACKED_DIGITS; place++)
        fraction = fraction << 4 | uint64(digits[place] - '0');
    return {head, uint32(fraction >> 32), uint32(fraction)};
}

double rounded_result(double nearest, double error, Rounding rounding, Precision precision)
{
    const Layout range = precision.single_range ? SINGLE : DOUBLE;
    const int lowest = lowest_exponent(range, precision.bits);
    Unpacked number = from_host(nearest);
    if (error != 0 && !number.finite)
        return overflowed_in(range, number.negative, rounding);
    if (error != 0 && number.mantissa == 0)
        number = {number.negative, true, lowest - precision.bits - 1, INTEGER_BIT};  // Underflow.
    else if (error != 0 && (error < 0) == number.negative)
        number.mantissa |= 1;  // The bits below the host's are set.
    else if (error != 0 && number.mantissa == INTEGER_BIT)
        number = {number.negative, true, number.exponent - 1, ~0ULL};
    else if (error != 0)
        number.mantissa--;
    const Unpacked kept = rounded_to(number, precision.bits, lowest, rounding);
    if (kept.finite && kept.exponent > range.bias())
        return overflowed_in(range, number.negative, rounding);
    return to_host(kept, rounding);
}

double single_mantissa(double value)
{
    Unpacked number = from_host(value);
    if (number.finite)
        number.mantissa &= ~0ULL << (64 - SINGLE.fraction_bits - 1);
    return to_host(number);
}

// The host rounds to nearest, since nothing here changes its mode.
double rounded(double value, Rounding rounding)
{
    switch (rounding) {
    case TO_NEAREST: return std::nearbyint(value);
    case TO_ZERO: return std::trunc(value);
    case DOWNWARD: return std::floor(value);
    default: return std::ceil(value);
    }
}

int32 to_integer(double value, Rounding rounding, uint32 bytes)
{
    if (std::isnan(value))
        return 0;
    const double largest = std::ldexp(1, 8 * int(bytes) - 1) - 1;
    return int32(std::clamp(rounded(value, rounding), -largest - 1, largest));
}

}  // namespace fpu
