// What the FPU computes: its operations, and the constants in its ROM.
#pragma once

#include "types.h"

#include <optional>

namespace fpu {

// Applies an operation to the source and an FPU register, and sets the status register. False if
// the opmode names no operation.
bool operate(uint32 opmode, double src, uint32 fp_register);

// Nothing for an empty place in the ROM.
std::optional<double> rom_constant(uint32 offset);

}  // namespace fpu
