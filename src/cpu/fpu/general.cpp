// The general FPU instruction, whose command word says what it is: an operation, or a move of one
// or several registers.
#include "cpu/fpu/fpu.h"

#include "cpu/fpu/arithmetic.h"
#include "cpu/fpu/formats.h"
#include "cpu/fpu/operands.h"
#include "cpu/fpu/status.h"

#include <bit>

using namespace fpu;

namespace {

// Bits 15-13 of the command word.
enum CommandClass {
    OPERATE_ON_REGISTER = 0,
    OPERATE_ON_OPERAND = 2,
    STORE_REGISTER = 3,
    LOAD_CONTROL = 4,
    STORE_CONTROL = 5,
    LOAD_MULTIPLE = 6,
    STORE_MULTIPLE = 7,
};

constexpr uint16 FMOVECR_MASK = 0xFC00;
constexpr uint16 FMOVECR = 0x5C00;

// Bits of the command word of the multiple moves.
constexpr uint16 OUT_OF_FPU = 0x2000;
constexpr uint16 LIST_UPWARD = 0x1000;
constexpr uint16 LIST_DYNAMIC = 0x0800;
constexpr uint16 SELECT_FPCR = 0x1000;
constexpr uint16 SELECT_FPSR = 0x0800;
constexpr uint16 SELECT_FPIAR = 0x0400;

uint32 fp_register_of(uint16 command)
{
    return command >> 7 & 7;
}

bool run_operation(uint32 opcode, uint16 command)
{
    const uint32 selector = command & 0x7F;
    if ((command & FMOVECR_MASK) == FMOVECR) {
        const auto constant = rom_constant(selector);
        if (constant)
            set_result(fp_register_of(command), *constant);
        return constant.has_value();
    }
    double src;
    return get_fp_value(opcode, command, &src) && operate(selector, src, fp_register_of(command));
}

// Moves each selected control register, with read() as its source or write() as its destination.
template <class Read, class Write>
void transfer_control(uint16 command, Read read, Write write)
{
    const auto transfer = [&](uint16 select, uint32 &control, uint32 readable_bits) {
        if (!(command & select))
            return;
        if (command & OUT_OF_FPU)
            write(control & readable_bits);
        else
            control = read();
    };
    transfer(SELECT_FPCR, regs.fp_control, 0xFFFF);
    transfer(SELECT_FPSR, regs.fp_status, 0xFFFFFFFF);
    transfer(SELECT_FPIAR, regs.fp_iaddr, 0xFFFFFFFF);
}

bool move_control_memory(uint32 opcode, uint16 command)
{
    const auto base = block_address(opcode);
    if (!base)
        return false;
    const uint32 selected = command & (SELECT_FPCR | SELECT_FPSR | SELECT_FPIAR);
    const bool below = mode_of(opcode) == Apdi;
    const uint32 start = below ? *base - 4 * std::popcount(selected) : *base;

    uint32 end = start;
    const auto next_address = [&end] { return (end += 4) - 4; };
    transfer_control(
        command, [&] { return mac_read32(next_address()); },
        [&](uint32 value) { mac_write32(next_address(), value); });
    finish_block(opcode, below ? start : end);
    return true;
}

bool move_control(uint32 opcode, uint16 command)
{
    switch (mode_of(opcode)) {
    case Dreg:
    case Areg: {
        uint32 &general = regs.gpr[opcode & 0xF];
        transfer_control(
            command, [&] { return general; }, [&](uint32 value) { general = value; });
        return true;
    }
    case Immd: transfer_control(command, next_long, [](uint32) {}); return true;
    default: return move_control_memory(opcode, command);
    }
}

// The list, not the addressing mode, decides which way memory is walked.
bool move_multiple(uint32 opcode, uint16 command)
{
    const auto base = block_address(opcode);
    if (!base)
        return false;
    const uint32 list = command & LIST_DYNAMIC ? data_register(command >> 4 & 7) : command;
    const bool upward = command & LIST_UPWARD;

    uint32 address = *base;
    for (uint32 place = 0; place < 8; place++) {
        if (!(list & 0x80 >> place))
            continue;
        double &value = regs.fp_regs[upward ? place : 7 - place];
        if (!upward)
            address -= sizeof(ExtendedImage);
        if (command & OUT_OF_FPU)
            write_image(address, to_extended(value));
        else
            value = from_extended(read_image<ExtendedImage>(address), rounding_mode());
        if (upward)
            address += sizeof(ExtendedImage);
    }
    finish_block(opcode, address);
    return true;
}

bool run_command(uint32 opcode, uint16 command)
{
    switch (command >> 13) {
    case OPERATE_ON_REGISTER:
    case OPERATE_ON_OPERAND: return run_operation(opcode, command);
    case STORE_REGISTER:
        return put_fp_value(quieted(regs.fp_regs[fp_register_of(command)]), opcode, command);
    case LOAD_CONTROL:
    case STORE_CONTROL: return move_control(opcode, command);
    case LOAD_MULTIPLE:
    case STORE_MULTIPLE: return move_multiple(opcode, command);
    default: return false;
    }
}

}  // namespace

// A refused instruction leaves things as they were before it, since the handler of the line-F
// exception decodes it again: the address of its opcode is stacked, and An is given back.
void fpp_opp(uint32 opcode, uint16 command, uint32 address)
{
    uint32 &an = address_register(register_of(opcode));
    const uint32 an_before = an;
    if (!run_command(opcode, command)) {
        an = an_before;
        refuse(opcode, address);
    }
}
