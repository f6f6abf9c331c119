// FSAVE and FRESTORE. The FPU is never caught in the middle of an instruction, so it saves an idle
// frame, or a null one after a reset; and of a frame to be restored it needs only the size, and
// whether it is null.
#include "cpu/fpu/fpu.h"

#include "cpu/fpu/formats.h"
#include "cpu/fpu/operands.h"
#include "cpu/fpu/status.h"
#include "cpu/ops/models.h"

#include <algorithm>
#include <bit>

using namespace fpu;

namespace {

constexpr uint32 HEADER_SIZE = 4;

bool on_chip()
{
    return ops::traits_in_use().fpu_frames == ops::FpuFrames::MC68040;
}

// What a reset leaves in the data registers: NaNs of every bit.
uint64 reset_nan()
{
    static constexpr ExtendedImage RESET_NAN = {0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    return std::bit_cast<uint64>(from_extended(RESET_NAN, TO_NEAREST));
}

void reset_fpu()
{
    std::fill(std::begin(regs.fp_regs), std::end(regs.fp_regs), std::bit_cast<double>(reset_nan()));
    regs.fp_control = regs.fp_status = regs.fp_iaddr = 0;
    regs.fp_null = true;
}

// The chip stays in the reset state until its next instruction. Seeing each instruction would
// cost every one of them a store, so here it stays there until a register changes: a null frame
// restores the same state as an idle one then would.
bool in_reset_state()
{
    const auto holds_reset_nan = [](double value) {
        return std::bit_cast<uint64>(value) == reset_nan();
    };
    return regs.fp_null && !(regs.fp_control | regs.fp_status | regs.fp_iaddr) &&
           std::all_of(std::begin(regs.fp_regs), std::end(regs.fp_regs), holds_reset_nan);
}

std::span<const uint32> saved_frame()
{
    static constexpr uint32 NULL_FRAME[] = {0};
    static constexpr uint32 IDLE_68040[] = {0x41000000};
    static constexpr uint32 IDLE_68881[] = {0x1F180000, 0, 0, 0, 0, 0, 0x70000000};
    if (in_reset_state())
        return NULL_FRAME;
    if (on_chip())
        return IDLE_68040;
    return IDLE_68881;
}

// The header holds a version byte, 0 in a null frame, and then a size byte.
bool is_null(uint32 header)
{
    return header >> 24 == 0;
}

uint32 frame_size(uint32 header)
{
    const auto size = uint8(header >> 16);
    if (is_null(header))
        return HEADER_SIZE;

    // The size byte counts what follows the header. On the chip: the frames of an unimplemented
    // instruction and of a busy unit; on the coprocessor: the idle frames of the 68881 and the
    // 68882, and the 68881's busy frame.
    const bool known =
        on_chip() ? size == 0x30 || size == 0x60 : size == 0x18 || size == 0x38 || size == 0xB4;
    return HEADER_SIZE + (known ? size : 0);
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
    const auto frame = saved_frame();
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
    const uint32 header = mac_read32(below ? *start - HEADER_SIZE : *start);
    const uint32 size = frame_size(header);
    finish_block(opcode, below ? *start - size : *start + size);
    if (is_null(header))
        reset_fpu();
    else
        regs.fp_null = false;
}
