#include "cpu/registers.h"

#include "cpu/glue.h"
#include "cpu/memory.h"
#include "cpu/ops/models.h"
#include "cpu/run.h"
#include "machine.h"

#include <cstdlib>

CpuState cpu_state;

namespace {

constexpr int IPL_SHIFT = 8;

// Every Mac ROM's start-up code begins here, so its reset vector is not read.
constexpr uint32 ROM_ENTRY_OFFSET = 0x2A;
constexpr uint32 RESET_STACK = 0x2000;

}  // namespace

uint32 &selected_stack()
{
    if (!regs.supervisor)
        return regs.user_sp;
    return regs.master ? regs.master_sp : regs.interrupt_sp;
}

void MakeSR()
{
    regs.sr_word = regs.trace1 * SR_T1 | regs.trace0 * SR_T0 | regs.supervisor * SR_S |
                   regs.master * SR_M | regs.ipl_mask << IPL_SHIFT | regflags.flag_x * SR_X |
                   regflags.flag_n * SR_N | regflags.flag_z * SR_Z | regflags.flag_v * SR_V |
                   regflags.flag_c * SR_C;
}

void MakeFromSR()
{
    // A bit that the model lacks reads back as 0, and does nothing.
    const uint16 sr = regs.sr_word & ops::traits_in_use().status_bits;
    uint32 &old_stack = selected_stack();

    regs.trace1 = bool(sr & SR_T1);
    regs.trace0 = bool(sr & SR_T0);
    regs.supervisor = bool(sr & SR_S);
    regs.master = bool(sr & SR_M);
    regs.ipl_mask = (sr & SR_IPL) >> IPL_SHIFT;
    regflags.flag_x = sr & SR_X;
    regflags.flag_n = sr & SR_N;
    regflags.flag_z = sr & SR_Z;
    regflags.flag_v = sr & SR_V;
    regflags.flag_c = sr & SR_C;

    if (const uint32 &new_stack = selected_stack(); &new_stack != &old_stack) {
        old_stack = stack_pointer();
        stack_pointer() = new_stack;
    }

    // A lowered mask may admit an interrupt that has been waiting.
    if (sr & (SR_T1 | SR_T0)) {
        regs.special_flags |= SF_IRQ_CHECK | SF_TRACE;
    } else {
        regs.special_flags |= SF_IRQ_CHECK;
        cancel_trace();
    }
}

void cancel_trace()
{
    // Only this thread changes the trace bits, so the test can spare the atomic update.
    constexpr uint32 TRACE_BITS = SF_TRACE | SF_TRACE_NOW;
    if (pending_work() & TRACE_BITS)
        regs.special_flags &= ~TRACE_BITS;
}

void m68k_reset()
{
    stack_pointer() = RESET_STACK;
    set_pc(machine().rom_base + ROM_ENTRY_OFFSET);
    regflags = {};
    regs.supervisor = 1;
    regs.ipl_mask = 7;
    regs.master = regs.trace1 = regs.trace0 = 0;
    regs.halted = 0;
    regs.special_flags = 0;
    regs.vector_base = regs.source_fc = regs.dest_fc = 0;
    regs.fp_control = regs.fp_status = regs.fp_iaddr = 0;
    regs.fp_null = false;
}

void set_pc(uint32 address)
{
    const uint8 *host = mac_to_host(address);
    if (!host) [[unlikely]]
        return stop_emulation(EXIT_FAILURE);
    const uint32 offset = address % BANK_SIZE;
    regs.pc_base = address - offset;
    regs.fetch_base = host - offset;
    set_fetch_pointer(host);
    refill_prefetch();
}
