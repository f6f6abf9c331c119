// FSAVE and FRESTORE. The FPU is never caught in the middle of an instruction, so it saves an idle
// frame, and of a frame to be restored it needs only the size.
#include "cpu/fpu/fpu.h"

#include "cpu/fpu/operands.h"
#include "cpu/ops/models.h"

using namespace fpu;

namespace {

constexpr uint32 HEADER_SIZE = 4;

bool on_chip()
{
    return ops::traits_in_use().fpu_frames == ops::FpuFrames::MC68040;
}

std::span<const uint32> idle_frame()
{
    static constexpr uint32 IDLE_68040[] = {0x41000000};
    static constexpr uint32 IDLE_68881[] = {0x1F180000, 0, 0, 0, 0, 0, 0x70000000};
    if (on_chip())
        return IDLE_68040;
    return IDLE_68881;
}

// The header holds a version byte, 0 in a null frame, and then a size byte.
uint32 frame_size(uint32 header)
{
    const auto version = uint8(header >> 24);
    const auto size = uint8(header >> 16);
    if (version == 0)
        return HEADER_SIZE;

    // The frames of an unimplemented instruction and of a busy unit. Here the size byte is taken to
    // include the header.
    if (on_chip())
        return size == 0x30 || size == 0x60 ? size : HEADER_SIZE;

    // The idle frames of the 68881 and the 68882, and the 68881's busy frame.
    return HEADER_SIZE + (size == 0x18 || size == 0x38 || size == 0xB4 ? size : 0);
}

// A refused mode raises the line-F exception, and gives nothing.
std::optional<uint32> frame_address(uint32 opcode, uint32 address)
{
    const auto frame = block_address(opcode);
    if (!frame)
        refuse(opcode, address);
    return frame;
}

}  // namespace

void fsave_opp(uint32 opcode, uint32 address)
{
    const auto start = frame_address(opcode, address);
    if (!start)
        return;
    const auto frame = idle_frame();
    const auto size = uint32(frame.size_bytes());
    const bool below = mode_of(opcode) == Apdi;
    write_image(below ? *start - size : *start, frame);
    finish_block(opcode, below ? *start - size : *start + size);
}

void frestore_opp(uint32 opcode, uint32 address)
{
    const auto start = frame_address(opcode, address);
    if (!start)
        return;
    const bool below = mode_of(opcode) == Apdi;
    const uint32 size = frame_size(mac_read32(below ? *start - HEADER_SIZE : *start));
    finish_block(opcode, below ? *start - size : *start + size);
}
