// Conversions between the FPU's data formats and the host doubles in its registers.
//
// Among single, double and extended, surplus precision is cut off, a value too large becomes an
// infinity, and one too small becomes the nearest denormal.
#pragma once

#include "types.h"

#include <array>

namespace fpu {

// The rounding modes, in the order of the control register's field.
enum Rounding : uint32 { TO_NEAREST, TO_ZERO, DOWNWARD, UPWARD };

// An operand's longs, in the order of memory.
using DoubleImage = std::array<uint32, 2>;
using ExtendedImage = std::array<uint32, 3>;
using PackedImage = std::array<uint32, 3>;

double from_single(uint32 image);
double from_double(const DoubleImage &image);
double from_extended(const ExtendedImage &image);
double from_packed(const PackedImage &image);

uint32 to_single(double value);
DoubleImage to_double(double value);
ExtendedImage to_extended(double value);
PackedImage to_packed(double value);  // Always 17 digits.

// To an integral value. To nearest, halfway cases go to the even neighbour.
double rounded(double value, Rounding rounding);

// Rounds, and saturates at the ends of the range of a signed integer of that many bytes: where the
// rounded value does not fit, the chip stores the largest integer of its sign (and flags an operand
// error, which is not kept here). A NaN gives 0.
int32 to_integer(double value, Rounding rounding, uint32 bytes = 4);

}  // namespace fpu
