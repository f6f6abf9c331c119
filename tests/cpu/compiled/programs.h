// Two programs that are compiled both as C for the 68k and as C++ for the host. Each part works on
// numbers drawn from a seed, and gives a digest of everything that it computed.
#pragma once

#include <stdint.h>

enum IntegerPart {
    SORTING,
    CHECKSUMS,
    NARROW_ARITHMETIC,
    LONG_ARITHMETIC,
    WIDE_ARITHMETIC,
    COMPARISONS,
    SWITCH_TABLE,
    BIT_FIELDS,
    STRUCTURES,
    RECURSION,
    ARRAYS,
    TEXT,
    INTEGER_PARTS
};

enum FloatingPart {
    LINEAR_SYSTEM,
    ESCAPE_TIMES,
    CONVERSIONS,
    ORDERING,
    INTEGRATION,
    FUNCTIONS,
    FLOATING_PARTS
};

uint32_t run_integer_part(uint32_t part, uint32_t seed);
uint32_t run_floating_part(uint32_t part, uint32_t seed);
