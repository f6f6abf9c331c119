// The bit-field instructions. A field is 1 to 32 bits at any offset from its base, counted from the
// most significant bit. Here it is held at the top of a long, with zeros below it.
#pragma once

#include "cpu/ops/flags.h"
#include "cpu/ops/operands.h"

#include <bit>

namespace ops {

// What the extension word says.
struct FieldShape {
    static constexpr Word OFFSET_IN_REGISTER = 0x0800;
    static constexpr Word WIDTH_IN_REGISTER = 0x0020;

    explicit FieldShape(Word extension)
        : reg(data_register(extension >> 12 & 7)),
          offset(extension & OFFSET_IN_REGISTER ? data_register(extension >> 6 & 7)
                                                : extension >> 6 & 31),
          spare_bits(-(extension & WIDTH_IN_REGISTER ? data_register(extension & 7) : extension) &
                     31)
    {
    }

    uint32 mask() const { return ~uint32(0) << spare_bits; }

    uint32 &reg;        // Takes the result, or gives BFINS its value.
    uint32 offset;      // Signed.
    uint32 spare_bits;  // 32 less the width.
};

// A window shows the 32 bits that begin at the field's offset.

// In a register, a field wraps round from bit 0 to bit 31.
class RegisterWindow {
public:
    RegisterWindow(uint32 &reg, uint32 offset) : reg_(reg), rotation_(int(offset % 32)) {}

    uint32 read() const { return std::rotl(reg_, rotation_); }
    void invert(uint32 bits, const FieldShape &) const { reg_ ^= std::rotr(bits, rotation_); }

private:
    uint32 &reg_;
    int rotation_;
};

// In memory, a field lies within five bytes.
class MemoryWindow {
public:
    MemoryWindow(uint32 base, uint32 offset)
        : address_(base + (int32(offset) >> 3)), shift_(offset % 8), head_(mac_read32(address_)),
          tail_(mac_read8(address_ + 4))
    {
    }

    uint32 read() const { return head_ << shift_ | tail_ >> (8 - shift_); }

    void invert(uint32 bits, const FieldShape &shape) const
    {
        mac_write32(address_, head_ ^ bits >> shift_);
        if (shift_ > shape.spare_bits)
            mac_write8(address_ + 4, tail_ ^ bits << (8 - shift_));
    }

private:
    uint32 address_;
    uint32 shift_;
    uint32 head_;
    uint32 tail_;
};

// The operations are given the field once the flags describe it. Those that change it return its
// new bits.

struct TestField {
    static void apply(uint32, const FieldShape &) {}
};

struct ExtractUnsigned {
    static void apply(uint32 field, const FieldShape &shape)
    {
        shape.reg = field >> shape.spare_bits;
    }
};

struct ExtractSigned {
    static void apply(uint32 field, const FieldShape &shape)
    {
        shape.reg = int32(field) >> shape.spare_bits;
    }
};

struct FindFirstOne {
    static void apply(uint32 field, const FieldShape &shape)
    {
        shape.reg = shape.offset + std::countl_zero(field | ~shape.mask());
    }
};

struct ChangeField {
    static uint32 apply(uint32 field, const FieldShape &shape) { return field ^ shape.mask(); }
};

struct ClearField {
    static uint32 apply(uint32, const FieldShape &) { return 0; }
};

struct SetField {
    static uint32 apply(uint32, const FieldShape &shape) { return shape.mask(); }
};

// Unlike the others, reports the new field.
struct InsertField {
    static uint32 apply(uint32, const FieldShape &shape)
    {
        return set_logical_flags(shape.reg << shape.spare_bits);
    }
};

template <class Operation, class Window>
void apply_to_field(const Window &window, const FieldShape &shape)
{
    const uint32 field = set_logical_flags(window.read() & shape.mask());
    if constexpr (std::is_void_v<decltype(Operation::apply(field, shape))>)
        Operation::apply(field, shape);
    else
        window.invert(field ^ Operation::apply(field, shape), shape);
}

template <class Model, class Operation, Ea base>
void bit_field(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const FieldShape shape(instruction.template take<Word>());
    if constexpr (base.mode == Dreg) {
        uint32 &reg = data_register(instruction.field(base.position));
        apply_to_field<Operation>(RegisterWindow(reg, shape.offset), shape);
    } else {
        const uint32 address = effective_address<base>(instruction);
        apply_to_field<Operation>(MemoryWindow(address, shape.offset), shape);
    }
    instruction.finish();
}

}  // namespace ops
