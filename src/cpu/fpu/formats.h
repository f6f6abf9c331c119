// Conversions between the FPU's data formats and the host doubles in its registers.
//
// Among single, double and extended, surplus precision is cut off, a value too large becomes an
// infinity, one too small becomes the nearest denormal, and a zero loses its sign.
#pragma once

#include "types.h"

#include <array>

namespace fpu {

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

// Truncates, and saturates at the ends of the range. A NaN gives 0.
int32 to_integer(double value);

}  // namespace fpu
