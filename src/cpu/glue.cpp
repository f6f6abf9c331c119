#include "cpu/glue.h"

#include "cpu/dispatch.h"
#include "cpu/run.h"
#include "cpu/stack.h"
#include "emul_opcodes.h"
#include "host/interrupts.h"

#include <pspdebug.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Each nested run takes under a kilobyte of the CPU thread's stack. Mac OS needs a handful.
constexpr int MAX_NESTED_RUNS = 128;
int nested_runs;

// Runs 68k code until it reaches the EOP_RETURN_TO_HOST that the caller has put on the stack.
void run_nested(uint32 entry, M68kRegisters *r)
{
    if (stop_status())
        return;  // No more 68k code runs once the emulation is stopping.
    if (nested_runs == MAX_NESTED_RUNS) {
        pspDebugScreenPrintf("Your Mac program calls itself through the emulator without end\n");
        return stop_emulation(EXIT_FAILURE);
    }
    nested_runs++;
    const uint32 saved_pc = current_pc();
    std::copy_n(r->data_regs, 8, &data_register(0));
    std::copy_n(r->addr_regs, 7, &address_register(0));

    set_pc(entry);
    m68k_go(1);
    set_pc(saved_pc);

    std::copy_n(&data_register(0), 8, r->data_regs);
    std::copy_n(&address_register(0), 7, r->addr_regs);
    nested_runs--;
}

}  // namespace

void Init680x0()
{
    enter_cpu_thread();
    memory_init();
    init_m68k();
    nested_runs = 0;
}

void Exit680x0() {}

int Start680x0()
{
    m68k_reset();
    m68k_go(1);
    if (!stop_status()) {
        // Only a return to native code ends a run without a stop, and this run had no caller.
        pspDebugScreenPrintf("The Mac called emulator operation %04x at %08lx, to return to native "
                             "code that had not called it.\n",
                             unsigned(EOP_RETURN_TO_HOST),
                             static_cast<unsigned long>(current_pc()));
        stop_emulation(EXIT_FAILURE);
    }
    return *stop_status();
}

// Other threads call this, so it names the state rather than trust the CPU thread's register.
void TriggerInterrupt()
{
    cpu_state.registers.special_flags |= SF_IRQ_CHECK;
}

int intlev()
{
    return InterruptFlags ? 1 : 0;
}

void Execute68kTrap(uint16 trap, M68kRegisters *r)
{
    // The trap word runs from the stack, and Mac OS returns to the word after it.
    push_word(EOP_RETURN_TO_HOST);
    push_word(trap);
    run_nested(stack_pointer(), r);
    stack_pointer() += 4;
}

void Execute68k(uint32 address, M68kRegisters *r)
{
    push_word(EOP_RETURN_TO_HOST);
    push_long(stack_pointer());
    run_nested(address, r);
    stack_pointer() += 2;
}
