// The address of an indexed operand, (d8,An,Xn) or (d8,PC,Xn), from its base and extension word.
#pragma once

#include "cpu/registers.h"
#include "types.h"

constexpr uint32 EXT_LONG_INDEX = 0x0800;
constexpr uint32 EXT_FULL_FORMAT = 0x0100;

inline uint32 index_register(uint32 ext)
{
    const uint32 value = regs.gpr[ext >> 12];
    return ext & EXT_LONG_INDEX ? value : int16(value);
}

inline uint32 scaled_index(uint32 ext)
{
    return index_register(ext) << (ext >> 9 & 3);
}

// The 68000 and 68010 know neither a scale nor the full format.
inline uint32 get_disp_ea_000(uint32 base, uint32 ext)
{
    return base + int8(ext) + index_register(ext);
}

inline uint32 brief_format_address(uint32 base, uint32 ext)
{
    return base + int8(ext) + scaled_index(ext);
}

// Either format of the 68020. The fetch pointer must be just past the extension word, and moves
// past the displacements of a full format.
uint32 get_disp_ea_020(uint32 base, uint32 ext);
