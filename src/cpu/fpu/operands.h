// The operands of FPU instructions. Unlike an integer instruction, an FPU instruction decodes its
// addressing mode as it runs, since the operand's size is in its second word.
#pragma once

#include "cpu/memory.h"
#include "cpu/modes.h"
#include "cpu/registers.h"

#include <optional>

namespace fpu {

// In the order of the command word's format field.
enum class Format { Long, Single, Extended, Packed, Word, Double, Byte, PackedDynamic };

inline uint32 register_of(uint32 opcode)
{
    return opcode & 7;
}

// Mode 7 has no forms after Immd. Those opcodes give values that no FPU instruction accepts.
inline amodes mode_of(uint32 opcode)
{
    const uint32 field = opcode >> 3 & 7;
    return amodes(field == 7 ? field + register_of(opcode) : field);
}

// The address of a block whose size is not yet known, so (An)+ and -(An) give An as it stands.
// Takes the mode's extension words. Nothing if the mode does not name memory.
std::optional<uint32> block_address(uint32 opcode);

// Moves An to the other end of the block, if the mode is (An)+ or -(An).
void finish_block(uint32 opcode, uint32 address);

// The address of one operand, with An stepped over it.
std::optional<uint32> operand_address(uint32 opcode, Format format);

template <class Image>
Image read_image(uint32 address)
{
    Image image;
    for (uint32 &part : image) {
        part = mac_read32(address);
        address += 4;
    }
    return image;
}

void write_image(uint32 address, std::span<const uint32> image);

// Replaces the bits of a data register that the mask selects.
inline void merge_data_register(uint32 number, uint32 mask, uint32 value)
{
    data_register(number) = (data_register(number) & ~mask) | (value & mask);
}

// Fetch and store the operand that a command word describes. False for a form that does not exist;
// by then An may have been stepped, and extension words taken.
bool get_fp_value(uint32 opcode, uint16 command, double *src);
bool put_fp_value(double value, uint32 opcode, uint16 command);

// Raises the line-F exception, with that address stacked.
void refuse(uint32 opcode, uint32 address);

}  // namespace fpu
