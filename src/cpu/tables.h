// Small constant tables that the handlers index by a field of the instruction.
#pragma once

#include "types.h"

#include <array>
#include <bit>

// The value of a three-bit quick field.
inline constexpr int32 imm8_table[8] = {8, 1, 2, 3, 4, 5, 6, 7};

// The step of a byte-sized (An)+ or -(An). A7 stays even.
inline constexpr int32 areg_byteinc[8] = {1, 1, 1, 1, 1, 1, 1, 2};

consteval std::array<uint8, 256> table_by_mask(auto entry)
{
    std::array<uint8, 256> table = {};
    for (int mask = 0; mask < 256; mask++)
        table[mask] = uint8(entry(uint8(mask)));
    return table;
}

// For one byte of a MOVEM mask: its lowest set bit counted from either end, and the byte without
// it.
inline constexpr auto movem_index1 = table_by_mask([](uint8 m) { return std::countr_zero(m); });
inline constexpr auto movem_index2 = table_by_mask([](uint8 m) { return 7 - movem_index1[m]; });
inline constexpr auto movem_next = table_by_mask([](uint8 m) { return m & (m - 1); });

// The same by the highest set bit, the order of an FMOVEM mask.
inline constexpr auto fpp_movem_index1 = table_by_mask([](uint8 m) { return std::countl_zero(m); });
inline constexpr auto fpp_movem_index2 =
    table_by_mask([](uint8 m) { return 7 - fpp_movem_index1[m]; });
inline constexpr auto fpp_movem_next = table_by_mask([](uint8 m) { return m - std::bit_floor(m); });
