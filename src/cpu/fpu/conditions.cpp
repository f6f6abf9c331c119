// The instructions that test the FPU's condition codes: FBcc, FDBcc, FScc and FTRAPcc.
#include "cpu/fpu/fpu.h"

#include "cpu/exceptions.h"
#include "cpu/fpu/operands.h"
#include "cpu/fpu/status.h"

using namespace fpu;

namespace {

// Six bits select a predicate, but only the lower 32 exist.
bool is_predicate(uint32 condition)
{
    return !(condition & 0x20);
}

// Predicates 16-31 differ from 0-15 only in raising an exception on a NaN, which is not modelled.
bool holds(uint32 condition)
{
    const bool n = regs.fp_status & FPSR_N;
    const bool z = regs.fp_status & FPSR_Z;
    const bool nan = regs.fp_status & FPSR_NAN;
    switch (condition & 0xF) {
    case 0x0: return false;              // F
    case 0x1: return z;                  // EQ
    case 0x2: return !nan && !z && !n;   // OGT
    case 0x3: return z || (!nan && !n);  // OGE
    case 0x4: return n && !nan && !z;    // OLT
    case 0x5: return z || (n && !nan);   // OLE
    case 0x6: return !nan && !z;         // OGL
    case 0x7: return !nan;               // OR
    case 0x8: return nan;                // UN
    case 0x9: return nan || z;           // UEQ
    case 0xA: return nan || (!n && !z);  // UGT
    case 0xB: return nan || z || !n;     // UGE
    case 0xC: return nan || (n && !z);   // ULT
    case 0xD: return nan || z || n;      // ULE
    case 0xE: return !z;                 // NE
    default: return true;                // T
    }
}

bool store_byte(uint32 opcode, uint8 value)
{
    if (mode_of(opcode) == Dreg) {
        merge_data_register(register_of(opcode), 0xFF, value);
        return true;
    }
    const auto address = operand_address(opcode, Format::Byte);
    if (address)
        mac_write8(*address, value);
    return address.has_value();
}

}  // namespace

// The displacement counts from the word after the opcode.
void fbcc_opp(uint32 opcode, uint32 displacement, uint32 address)
{
    constexpr uint32 LONG_DISPLACEMENT = 0x40;
    if (!is_predicate(opcode))
        refuse(opcode, address);
    else if (holds(opcode))
        set_pc(address + 2 +
               (opcode & LONG_DISPLACEMENT ? displacement : uint32(int16(displacement))));
}

// The displacement counts from itself.
void fdbcc_opp(uint32 opcode, uint16 condition, uint32 address)
{
    const uint32 origin = current_pc();
    const auto displacement = int16(next_word());
    if (!is_predicate(condition)) {
        refuse(opcode, address);
    } else if (!holds(condition)) {
        const auto count = uint16(data_register(register_of(opcode)));
        merge_data_register(register_of(opcode), 0xFFFF, count - 1);
        if (count != 0)
            set_pc(origin + displacement);
    }
}

void fscc_opp(uint32 opcode, uint16 condition, uint32 address)
{
    if (!is_predicate(condition) || !store_byte(opcode, holds(condition) ? 0xFF : 0))
        refuse(opcode, address);
}

void ftrapcc_opp(uint32 opcode, uint16 condition, uint32 address)
{
    if (!is_predicate(condition))
        refuse(opcode, address);
    else if (holds(condition))
        Exception(VECTOR_TRAPV, address);
}
