/*
 * Fetches the operand of an FPU instruction as a host double, and stores a double in the format
 * that the command word names. A fetch goes from get_fp_value through load, and a store from
 * put_fp_value; both try the registers first and then ask operand_address where in memory the
 * operand lies. Working out an address consumes extension words and can step An, so it must happen
 * once per instruction. A form that does not exist comes back as an empty optional or as false,
 * and fpp_opp then restores An and calls refuse. Block moves use block_address and finish_block
 * instead, because their size is known only later.
 */
#include "cpu/fpu/operands.h"

#include "cpu/fpu/formats.h"
#include "cpu/fpu/status.h"
#include "cpu/indexing.h"
#include "cpu/run.h"

namespace fpu {
namespace {

// Clear when the command word's format field names an FPU register instead.
constexpr uint16 OPERAND_IS_EXTERNAL = 0x4000;

// Operand sizes by format. The stack and the instruction stream, sz2, keep to whole words.
constexpr uint8 sz1[] = {4, 4, 12, 12, 2, 8, 1, 12};
constexpr uint8 sz2[] = {4, 4, 12, 12, 2, 8, 2, 12};

uint32 format_field(uint16 command)
{
    return command >> 10 & 7;
}

uint32 displaced(uint32 base)
{
    return base + uint32(int16(next_word()));
}

uint32 indexed(uint32 base)
{
    return get_disp_ea_020(base, next_word());
}

// Steps the PC over the operand first, then counts back from its end. With the PC at 0x1000, a
// byte moves it to 0x1002 and is read at 0x1001, while a long moves it to 0x1004 and is read at
// 0x1000.
uint32 immediate_address(Format format)
{
    const uint32 end = current_pc() + sz2[int(format)];
    set_pc(end);
    return end - sz1[int(format)];  // A byte is the low half of its word.
}

std::optional<double> load_data_register(uint32 number, Format format)
{
    const uint32 bits = data_register(number);
    switch (format) {
    case Format::Byte: return int8(bits);
    case Format::Word: return int16(bits);
    case Format::Long: return int32(bits);
    case Format::Single: return from_single(bits);
    // The other formats take more than the 32 bits of a data register.
    default: return std::nullopt;
    }
}

std::optional<double> load_memory(uint32 address, Format format)
{
    switch (format) {
    case Format::Byte: return int8(mac_read8(address));
    case Format::Word: return int16(mac_read16(address));
    case Format::Long: return int32(mac_read32(address));
    case Format::Single: return from_single(mac_read32(address));
    // Single and double operands fit a host double exactly, so only the extended and packed ones
    // need a rounding mode.
    case Format::Double: return from_double(read_image<DoubleImage>(address));
    case Format::Extended:
        return from_extended(read_image<ExtendedImage>(address), operand_rounding());
    case Format::Packed: return from_packed(read_image<PackedImage>(address), operand_rounding());
    default: return std::nullopt;
    }
}

std::optional<double> load(uint32 opcode, Format format)
{
    if (mode_of(opcode) == Dreg)
        return load_data_register(register_of(opcode), format);
    if (mode_of(opcode) == Immd)
        return load_memory(immediate_address(format), format);
    const auto address = operand_address(opcode, format);
    return address ? load_memory(*address, format) : std::nullopt;
}

// An integer, rounded as the control register says.
int32 integer(double value, Format format)
{
    // The size sets where the value saturates: 200 stored as a byte becomes 127.
    return to_integer(value, rounding_mode(), sz1[int(format)]);
}

bool store_data_register(uint32 number, Format format, double value)
{
    switch (format) {
    case Format::Byte: merge_data_register(number, 0xFF, integer(value, format)); return true;
    case Format::Word: merge_data_register(number, 0xFFFF, integer(value, format)); return true;
    case Format::Long: data_register(number) = integer(value, format); return true;
    case Format::Single: data_register(number) = to_single(value, rounding_mode()); return true;
    default: return false;
    }
}

// Of a packed store: in the command word, or in the data register that it names. Seven bits,
// signed.
int k_factor(uint16 command, Format format)
{
    const uint32 bits = format == Format::PackedDynamic ? data_register(command >> 4 & 7) : command;
    // Shifting up puts bit 6 in the sign position, and shifting back copies it down: 0x7F gives
    // -1, and 0x11 gives 17.
    return int(bits << 25) >> 25;
}

bool store_memory(uint32 address, uint16 command, Format format, double value)
{
    switch (format) {
    case Format::Byte: mac_write8(address, uint8(integer(value, format))); return true;
    case Format::Word: mac_write16(address, uint16(integer(value, format))); return true;
    case Format::Long: mac_write32(address, integer(value, format)); return true;
    case Format::Single: mac_write32(address, to_single(value, rounding_mode())); return true;
    case Format::Double: write_image(address, to_double(value)); return true;
    case Format::Extended: write_image(address, to_extended(value)); return true;
    case Format::Packed:
    case Format::PackedDynamic:
        write_image(address, to_packed(value, k_factor(command, format), rounding_mode()));
        return true;
    default: return false;
    }
}

}  // namespace

std::optional<uint32> block_address(uint32 opcode)
{
    const uint32 an = address_register(register_of(opcode));
    switch (mode_of(opcode)) {
    case Aind:
    case Aipi:
    case Apdi: return an;
    case Ad16: return displaced(an);
    case Ad8r: return indexed(an);
    // The word is sign-extended, so 0x8000 means address 0xFFFF8000.
    case absw: return displaced(0);
    case absl: return next_long();
    // The PC is read before the extension word is taken, so the base is the address of that word.
    case PC16: return displaced(current_pc());
    case PC8r: return indexed(current_pc());
    default: return std::nullopt;
    }
}

void finish_block(uint32 opcode, uint32 address)
{
    if (mode_of(opcode) == Aipi || mode_of(opcode) == Apdi)
        address_register(register_of(opcode)) = address;
}

std::optional<uint32> operand_address(uint32 opcode, Format format)
{
    uint32 &an = address_register(register_of(opcode));
    // A byte moves the stack pointer by 2, which keeps it even, but any other An by 1.
    const uint32 size = (&an == &stack_pointer() ? sz2 : sz1)[int(format)];
    switch (mode_of(opcode)) {
    case Aipi: an += size; return an - size;
    case Apdi: an -= size; return an;
    default: return block_address(opcode);
    }
}

void write_image(uint32 address, std::span<const uint32> image)
{
    for (const uint32 part : image) {
        mac_write32(address, part);
        address += 4;
    }
}

bool get_fp_value(uint32 opcode, uint16 command, double *src)
{
    const uint32 field = format_field(command);
    const auto value =
        command & OPERAND_IS_EXTERNAL ? load(opcode, Format(field)) : regs.fp_regs[field];
    // On failure the caller's variable is left unset, so it must test the result before using it.
    if (value)
        *src = *value;
    return value.has_value();
}

bool put_fp_value(double value, uint32 opcode, uint16 command)
{
    const uint32 field = format_field(command);
    if (!(command & OPERAND_IS_EXTERNAL)) {
        set_result(field, value);
        return true;
    }
    if (mode_of(opcode) == Dreg)
        return store_data_register(register_of(opcode), Format(field), value);
    const auto address = operand_address(opcode, Format(field));
    return address && store_memory(*address, command, Format(field), value);
}

void refuse(uint32 opcode, uint32 address)
{
    // The PC may already be past the extension words, so it goes back before the exception is
    // raised.
    set_pc(address);
    refuse_opcode(opcode);
}

}  // namespace fpu
