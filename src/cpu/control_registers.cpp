#include "cpu/control_registers.h"

#include "cpu/ops/models.h"
#include "cpu/registers.h"
#include "cpu/run.h"

#include <algorithm>

namespace {

constexpr uint32 MOVEC_FROM_CONTROL = 0x4E7A;
constexpr uint32 MOVEC_TO_CONTROL = 0x4E7B;

// There is no cache and no MMU: these only give back what was stored in them.
uint32 cacr, caar, tc, itt0, itt1, dtt0, dtt1, mmusr, urp, srp;

struct ControlRegisterHome {
    uint32 &value;
    uint32 writable_bits;
    ControlRegister code;
};

constexpr uint32 ALL_BITS = 0xFFFFFFFF;
constexpr uint32 TRANSPARENT_TRANSLATION_BITS = 0xFFFFE364;
constexpr uint32 ROOT_POINTER_BITS = 0xFFFFFE00;  // A table of pointers lies on 512 bytes.

// The table names the registers' home, as it is built before any thread runs.
constexpr ControlRegisterHome CONTROL_REGISTERS[] = {
    {cpu_state.registers.source_fc, 7, ControlRegister::SFC},
    {cpu_state.registers.dest_fc, 7, ControlRegister::DFC},
    {cacr, 0, ControlRegister::CACR},  // Each model has bits of its own.
    {tc, 0xC000, ControlRegister::TC},
    {itt0, TRANSPARENT_TRANSLATION_BITS, ControlRegister::ITT0},
    {itt1, TRANSPARENT_TRANSLATION_BITS, ControlRegister::ITT1},
    {dtt0, TRANSPARENT_TRANSLATION_BITS, ControlRegister::DTT0},
    {dtt1, TRANSPARENT_TRANSLATION_BITS, ControlRegister::DTT1},
    {cpu_state.registers.user_sp, ALL_BITS, ControlRegister::USP},
    {cpu_state.registers.vector_base, ALL_BITS, ControlRegister::VBR},
    {caar, 0xFC, ControlRegister::CAAR},
    {cpu_state.registers.master_sp, ALL_BITS, ControlRegister::MSP},
    {cpu_state.registers.interrupt_sp, ALL_BITS, ControlRegister::ISP},
    {mmusr, 0xFFFFFFF7, ControlRegister::MMUSR},  // Bit 3 is not used.
    {urp, ROOT_POINTER_BITS, ControlRegister::URP},
    {srp, ROOT_POINTER_BITS, ControlRegister::SRP},
};

const ControlRegisterHome *find_register(ControlRegisters model_has, uint32 regno, uint32 opcode)
{
    const auto *found =
        std::ranges::find(CONTROL_REGISTERS, ControlRegister(regno), &ControlRegisterHome::code);
    if (found != std::end(CONTROL_REGISTERS) && model_has.contains(regno))
        return found;
    op_illg(opcode);
    return nullptr;
}

// What a write keeps.
uint32 writable_bits(const ControlRegisterHome &control)
{
    return &control.value == &cacr ? ops::traits_in_use().cacr_bits : control.writable_bits;
}

// The active stack pointer lives in A7.
uint32 &live_value(const ControlRegisterHome &control)
{
    return &control.value == &selected_stack() ? stack_pointer() : control.value;
}

}  // namespace

bool m68k_movec2(ControlRegisters model_has, uint32 regno, uint32 &dest)
{
    const ControlRegisterHome *control = find_register(model_has, regno, MOVEC_FROM_CONTROL);
    if (control)
        dest = live_value(*control);
    return control;
}

bool m68k_move2c(ControlRegisters model_has, uint32 regno, uint32 src)
{
    const ControlRegisterHome *control = find_register(model_has, regno, MOVEC_TO_CONTROL);
    if (control)
        live_value(*control) = control->value = src & writable_bits(*control);
    return control;
}
