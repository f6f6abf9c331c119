/*
 * Turns a base and an extension word into the address of an indexed operand, reading Mac memory
 * once on the way for the indirect forms.
 */
#include "cpu/indexing.h"

#include "cpu/memory.h"

namespace {

// Fields of the full format.
constexpr uint32 BASE_SUPPRESS = 0x80;
constexpr uint32 INDEX_SUPPRESS = 0x40;
constexpr int BASE_DISPLACEMENT_SHIFT = 4;
constexpr uint32 POST_INDEXED = 0x04;
constexpr uint32 INDIRECTION = 0x03;  // If not 0, also the size of the outer displacement.

uint32 next_displacement(uint32 size_field)
{
    switch (size_field & 3) {
    case 2: return int16(next_word());
    case 3: return next_long();
    default: return 0;
    }
}

}  // namespace

uint32 get_disp_ea_020(uint32 base, uint32 ext)
{
    if (!(ext & EXT_FULL_FORMAT))
        return brief_format_address(base, ext);

    const uint32 index = ext & INDEX_SUPPRESS ? 0 : scaled_index(ext);
    if (ext & BASE_SUPPRESS)
        base = 0;
    base += next_displacement(ext >> BASE_DISPLACEMENT_SHIFT);
    if (!(ext & INDIRECTION))
        return base + index;

    // Must be fetched after the base displacement, because each fetch moves on through the
    // instruction. With ext 0x0126 both are words, and the index is added to the long read from
    // memory, not to its address.
    const uint32 outer = next_displacement(ext);
    return outer + (ext & POST_INDEXED ? mac_read32(base) + index : mac_read32(base + index));
}
