// Conversions between the FPU's data formats and the host doubles in its registers.
//
// Among single, double and extended, surplus precision is rounded off by the control register's
// mode, into the denormals too; a value too large becomes an infinity or the largest finite
// number, as the mode says.
#pragma once

#include "types.h"

#include <array>
#include <bit>
#include <cmath>

namespace fpu {

// The rounding modes, in the order of the control register's field. The chip has no rounding to
// odd: a value rounded so, to at least two bits more than it will be rounded to again, keeps
// whether anything was dropped, and the second rounding comes out as if it were the only one.
enum Rounding : uint32 { TO_NEAREST, TO_ZERO, DOWNWARD, UPWARD, TO_ODD };

// What a result keeps: that many significant bits, within the exponents of the single or of the
// double format. Past its largest number a result overflows, and below its normal numbers it
// becomes a denormal of that format.
struct Precision {
    int bits;
    bool single_range;
};

constexpr Precision SINGLE_PRECISION{24, true};
constexpr Precision DOUBLE_PRECISION{53, false};

// An operand's longs, in the order of memory.
using DoubleImage = std::array<uint32, 2>;
using ExtendedImage = std::array<uint32, 3>;
using PackedImage = std::array<uint32, 3>;

double from_single(uint32 image);
double from_double(const DoubleImage &image);
double from_extended(const ExtendedImage &image, Rounding rounding);
double from_packed(const PackedImage &image, Rounding rounding);

uint32 to_single(double value, Rounding rounding);
DoubleImage to_double(double value);
ExtendedImage to_extended(double value);
// With the digits that the k-factor asks for, rounded by the mode.
PackedImage to_packed(double value, int k_factor, Rounding rounding);

// Rounds again a result that the host rounded to nearest: by the mode, and to the precision. The
// error's sign says on which side of it the exact result lies, and an error with an infinity says
// that the exact result was finite.
double rounded_result(double nearest, double error, Rounding rounding,
                      Precision precision = DOUBLE_PRECISION);

// A NaN with its quiet bit, the top bit of the fraction, set. Anything else as it is.
inline double quieted(double value)
{
    constexpr uint64 QUIET_BIT = 1ULL << 51;
    return std::isnan(value) ? std::bit_cast<double>(std::bit_cast<uint64>(value) | QUIET_BIT)
                             : value;
}

// Drops all but the top 24 bits of the mantissa.
double single_mantissa(double value);

// To an integral value. To nearest, halfway cases go to the even neighbour.
double rounded(double value, Rounding rounding);

// Rounds, and saturates at the ends of the range of a signed integer of that many bytes: where the
// rounded value does not fit, the chip stores the largest integer of its sign (and flags an operand
// error, which is not kept here). A NaN gives 0.
int32 to_integer(double value, Rounding rounding, uint32 bytes = 4);

}  // namespace fpu
