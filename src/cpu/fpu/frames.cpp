// FSAVE and FRESTORE. The FPU is never caught in the middle of an instruction, so it saves an idle
// frame, and of a frame to be restored it needs only the size.
#include "cpu/fpu/fpu.h"

#include "cpu/fpu/operands.h"
#include "machine.h"

#include <algorithm>

using namespace fpu;

namespace {

// A frame opens with a long: a version byte, 0 in a null frame, then the size of the rest.
constexpr uint32 HEADER_SIZE = 4;

struct FrameSet {
    std::span<const uint32> idle_frame;
    std::span<const uint8> body_sizes;
};

constexpr uint32 IDLE_68040[] = {0x41000000};
constexpr uint8 BODY_SIZES_68040[] = {0x30, 0x60};  // Unimplemented instruction, busy.

constexpr uint32 IDLE_68881[] = {0x1F180000, 0, 0, 0, 0, 0, 0x70000000};
constexpr uint8 BODY_SIZES_68881[] = {0x18, 0x38, 0xB4};  // Idle, a 68882's idle, busy.

FrameSet frame_set()
{
    if (CPUType == CPU_68040)
        return {IDLE_68040, BODY_SIZES_68040};
    return {IDLE_68881, BODY_SIZES_68881};
}

uint32 frame_size(uint32 header)
{
    const auto version = uint8(header >> 24);
    const auto body_size = uint8(header >> 16);
    const bool has_body = version != 0 && std::ranges::count(frame_set().body_sizes, body_size);
    return HEADER_SIZE + (has_body ? body_size : 0);
}

// A refused mode raises the line-F exception, and gives nothing.
std::optional<uint32> frame_address(uint32 opcode)
{
    const auto address = block_address(opcode);
    if (!address)
        refuse(opcode, current_pc() - 2);
    return address;
}

}  // namespace

void fsave_opp(uint32 opcode)
{
    const auto address = frame_address(opcode);
    if (!address)
        return;
    const auto frame = frame_set().idle_frame;
    const auto size = uint32(frame.size_bytes());
    const bool below = mode_of(opcode) == Mode::Predecrement;
    write_image(below ? *address - size : *address, frame);
    finish_block(opcode, below ? *address - size : *address + size);
}

void frestore_opp(uint32 opcode)
{
    const auto address = frame_address(opcode);
    if (!address)
        return;
    const bool below = mode_of(opcode) == Mode::Predecrement;
    const uint32 size = frame_size(mac_read32(below ? *address - HEADER_SIZE : *address));
    finish_block(opcode, below ? *address - size : *address + size);
}
