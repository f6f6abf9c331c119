#include "cpu/control_registers.h"

#include "cpu/registers.h"
#include "cpu/run.h"
#include "machine.h"

#include <algorithm>

namespace {

constexpr uint32 MOVEC_FROM_CONTROL = 0x4E7A;
constexpr uint32 MOVEC_TO_CONTROL = 0x4E7B;

// There is no cache and no MMU: these only give back what was stored in them.
uint32 cacr, caar, tc, itt0, itt1, dtt0, dtt1;

struct ControlRegister {
    uint32 regno;
    uint32 &value;
    uint32 writable_bits;
    bool on_68010;
};

constexpr uint32 ALL_BITS = 0xFFFFFFFF;
constexpr uint32 TRANSPARENT_TRANSLATION_BITS = 0xFFFFE364;

// The table names the registers' home, as it is built before any thread runs.
constexpr ControlRegister CONTROL_REGISTERS[] = {
    {0x000, cpu_state.registers.source_fc, 7, true},
    {0x001, cpu_state.registers.dest_fc, 7, true},
    {0x002, cacr, 0, false},  // Each model has bits of its own.
    {0x003, tc, 0xC000, false},
    {0x004, itt0, TRANSPARENT_TRANSLATION_BITS, false},
    {0x005, itt1, TRANSPARENT_TRANSLATION_BITS, false},
    {0x006, dtt0, TRANSPARENT_TRANSLATION_BITS, false},
    {0x007, dtt1, TRANSPARENT_TRANSLATION_BITS, false},
    {0x800, cpu_state.registers.user_sp, ALL_BITS, true},
    {0x801, cpu_state.registers.vector_base, ALL_BITS, true},
    {0x802, caar, 0xFC, false},
    {0x803, cpu_state.registers.master_sp, ALL_BITS, false},
    {0x804, cpu_state.registers.interrupt_sp, ALL_BITS, false},
};

const ControlRegister *find_register(uint32 regno, uint32 opcode)
{
    const auto *found = std::ranges::find(CONTROL_REGISTERS, regno, &ControlRegister::regno);
    if (found != std::end(CONTROL_REGISTERS) && (found->on_68010 || machine().cpu != CPU_68010))
        return found;
    op_illg(opcode);
    return nullptr;
}

// What a write keeps. Each model's CACR has bits of its own, and those that clear a cache or an
// entry in one read 0.
uint32 writable_bits(const ControlRegister &control)
{
    if (&control.value != &cacr)
        return control.writable_bits;
    switch (machine().cpu) {
    case CPU_68020: return 0x0003;  // Enable and freeze.
    case CPU_68030: return 0x3313;  // Those two for each cache, burst fill, and write allocation.
    default: return 0x80008000;     // Enable each cache.
    }
}

// The active stack pointer lives in A7.
uint32 &live_value(const ControlRegister &control)
{
    return &control.value == &selected_stack() ? stack_pointer() : control.value;
}

}  // namespace

bool m68k_movec2(uint32 regno, uint32 &dest)
{
    const ControlRegister *control = find_register(regno, MOVEC_FROM_CONTROL);
    if (control)
        dest = live_value(*control);
    return control;
}

bool m68k_move2c(uint32 regno, uint32 src)
{
    const ControlRegister *control = find_register(regno, MOVEC_TO_CONTROL);
    if (control)
        live_value(*control) = control->value = src & writable_bits(*control);
    return control;
}
