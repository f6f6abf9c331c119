#include "cpu/exceptions.h"

#include "cpu/ops/models.h"
#include "cpu/stack.h"

#include <pspdebug.h>

#include <cassert>

uint32 last_fault_for_exception_3;
uint16 last_op_for_exception_3;
uint32 last_addr_for_exception_3;

namespace {

constexpr int HIGHEST_LEVEL = 7;

bool is_access_fault(int nr)
{
    return nr == VECTOR_BUS_ERROR || nr == VECTOR_ADDRESS_ERROR;
}

bool is_interrupt(int nr)
{
    return nr >= VECTOR_AUTOVECTOR && nr <= VECTOR_AUTOVECTOR + HIGHEST_LEVEL;
}

void push_68000_frame(int nr)
{
    if (is_access_fault(nr)) {
        // As long as the chip's frame, but in an order of our own.
        const uint32 frame = stack_pointer() -= 12;
        if (nr == VECTOR_ADDRESS_ERROR) {
            mac_write32(frame, last_fault_for_exception_3);
            mac_write16(frame + 4, last_op_for_exception_3);
            mac_write32(frame + 8, last_addr_for_exception_3);
        }
        pspDebugScreenPrintf("Exception!\n");
    } else {
        push_long(current_pc());
    }
    push_word(regs.sr_word);
}

// The four words with which every frame of the 68010 and later begins.
void push_frame_head(FrameFormat format, int nr)
{
    push_word(format << 12 | 4 * nr);
    push_long(current_pc());
    push_word(regs.sr_word);
}

void push_formatted_frame(int nr, uint32 oldpc, const ops::CoreTraits &model)
{
    if (is_access_fault(nr)) {
        for (int left = *frame_tail_size(FORMAT_SHORT_BUS_FAULT); left > 0; left -= 2)
            push_word(0);
        push_frame_head(FORMAT_SHORT_BUS_FAULT, nr);
    } else if (model.six_word_frames.contains(nr)) {
        push_long(oldpc);
        push_frame_head(FORMAT_SIX_WORD, nr);
    } else {
        push_frame_head(FORMAT_FOUR_WORD, nr);
    }

    // An interrupt is served on the interrupt stack, with a frame there that leads back. The
    // 68010 has no master stack to lead back to. Every other exception stays on the master stack,
    // where it is served.
    if (is_interrupt(nr) && &selected_stack() == &regs.master_sp) {
        regs.sr_word |= SR_S;
        regs.master_sp = stack_pointer();
        stack_pointer() = regs.interrupt_sp;
        regs.master = 0;
        push_frame_head(FORMAT_THROWAWAY, nr);
    }
}

}  // namespace

void Exception(int nr, uint32 oldpc)
{
    MakeSR();
    if (!regs.supervisor) {
        regs.user_sp = stack_pointer();
        regs.supervisor = 1;
        stack_pointer() = selected_stack();
    }

    if (const ops::CoreTraits &model = ops::traits_in_use(); model.frame_formats)
        push_formatted_frame(nr, oldpc, model);
    else
        push_68000_frame(nr);

    set_pc(mac_read32(regs.vector_base + 4 * nr));
    cancel_trace();
    regs.trace0 = regs.trace1 = 0;
}

void Interrupt(int level)
{
    assert(level >= 0 && level <= HIGHEST_LEVEL);
    Exception(VECTOR_AUTOVECTOR + level, 0);
    regs.ipl_mask = level;
    regs.special_flags |= SF_IRQ_CHECK;
}

void raise_address_error(uint32 opcode, uint32 address, uint32 bytes_read)
{
    last_fault_for_exception_3 = address;
    last_op_for_exception_3 = opcode;
    last_addr_for_exception_3 = current_pc() + bytes_read;
    Exception(VECTOR_ADDRESS_ERROR, 0);
}
