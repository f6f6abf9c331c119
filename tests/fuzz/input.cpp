/*
 * Turns a fuzzer's bytes into numbers and machine changes, and writes the same encoding for seeds.
 * Input takes bytes off the front of rest_ and Seed appends to bytes_, so a change to a reader
 * here needs the same change in its writer. Both rest on number(), whose first byte picks the
 * form. change_machine() repeats a choice byte and make_change() until an end marker or the end of
 * the input.
 */
#include "fuzz/input.h"

#include "cpu/memory.h"
#include "cpu/registers.h"
#include "fuzz/mac.h"
#include "mac_os.h"

#include <algorithm>
#include <bit>

namespace {

// The first byte of a number is a Near, or one of these. The rest of its range repeats them all.
enum : uint8 { EXACT_LONG = uint8(Near::COUNT), EXACT_WORD, BLOCKS, NUMBER_FORMS };

// In a list of changes, this and every byte above it.
constexpr uint8 END_OF_CHANGES = 0xC0;

// The edges of RAM and ROM come from the present machine, so the same bytes can name other
// addresses on another model. The default serves Near::Zero.
uint32 address_of(Near place)
{
    switch (place) {
    case Near::Code: return TestMachine::CODE;
    case Near::Stack: return TestMachine::STACK;
    case Near::Parameters: return FuzzedMac::PARAMETERS;
    case Near::Record: return FuzzedMac::RECORD;
    case Near::Routine: return FuzzedMac::ROUTINE;
    case Near::Controls: return FuzzedMac::CONTROLS;
    case Near::Heap: return FuzzedMac::HEAP;
    case Near::BankEnd: return BANK_SIZE;
    case Near::RamEnd: return machine().ram_size;
    case Near::RomStart: return machine().rom_base;
    case Near::RomEnd: return machine().rom_base + ROMSize;
    case Near::FrameStart: return MAC_FRAME_BASE;
    case Near::FrameEnd: return MAC_FRAME_BASE + FuzzedMac::FRAME_SIZE;
    case Near::Wrap24: return 0x1000000;
    case Near::SignBit: return 0x80000000;
    default: return 0;
    }
}

}  // namespace

uint8 Input::byte()
{
    if (empty())
        return 0;
    const uint8 first = rest_.front();
    rest_ = rest_.subspan(1);
    return first;
}

uint16 Input::word()
{
    // Read into a variable first, since the operands of | have no fixed order. Bytes 12 34 give
    // 0x1234.
    const uint8 high = byte();
    return high << 8 | byte();
}

uint32 Input::long_word()
{
    const uint32 high = word();
    return high << 16 | word();
}

Bytes Input::counted_bytes()
{
    const std::size_t count = byte();
    // A count beyond the end is cut: 200 with 5 bytes left takes 5.
    const auto taken = rest_.first(std::min(count, rest_.size()));
    rest_ = rest_.subspan(taken.size());
    return {taken.begin(), taken.end()};
}

uint32 Input::number()
{
    // There are 16 places and 3 other forms, so byte 19 wraps to Near::Zero.
    switch (const uint8 form = byte() % NUMBER_FORMS) {
    case EXACT_LONG: return long_word();
    case EXACT_WORD: return word();
    case BLOCKS: return byte() * BLOCK_SIZE;
    // The distance is signed and the sum wraps: Near::Zero with FF is 0xFFFFFFFF.
    default: return address_of(Near(form)) + int8(byte());
    }
}

void Input::change_machine()
{
    while (!empty()) {
        const uint8 choice = byte();
        if (choice >= END_OF_CHANGES)
            break;
        make_change(Change(choice % uint8(Change::COUNT)));
    }
}

void Input::make_change(Change change)
{
    // Every change starts with a number: the address for a store, the register for FpuRegister,
    // otherwise the value.
    const uint32 first = number();
    switch (change) {
    case Change::StoreByte: mac_write8(first, byte()); break;
    case Change::StoreWord: mac_write16(first, number()); break;
    case Change::StoreLong: mac_write32(first, number()); break;
    case Change::StoreBytes: FuzzedMac::place(first, counted_bytes()); break;
    case Change::StatusRegister:
        regs.sr_word = first;
        MakeFromSR();
        break;
    case Change::UserStack: regs.user_sp = first; break;
    case Change::InterruptStack: regs.interrupt_sp = first; break;
    case Change::MasterStack: regs.master_sp = first; break;
    case Change::VectorBase: regs.vector_base = first; break;
    case Change::FpuRegister: {
        const uint64 high = long_word();
        regs.fp_regs[first % 8] = std::bit_cast<double>(high << 32 | number());
        break;
    }
    case Change::FpuControl: regs.fp_control = first; break;
    case Change::FpuStatus: regs.fp_status = first; break;
    // Choices 0 to 15 index the registers directly; the modulo in change_machine() keeps larger
    // ones within the cases above.
    default: regs.gpr[uint8(change)] = first;
    }
}

Seed &Seed::byte(uint8 value)
{
    bytes_.push_back(value);
    return *this;
}

Seed &Seed::word(uint16 value)
{
    return byte(value >> 8).byte(value & 0xFF);
}

Seed &Seed::long_word(uint32 value)
{
    return word(value >> 16).word(value & 0xFFFF);
}

Seed &Seed::counted_bytes(const Bytes &bytes)
{
    // The count is one byte, so at most 255 bytes can be written this way.
    byte(bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

Seed &Seed::number(Number number)
{
    // The low byte of the value is the distance: -2 is kept as 0xFFFFFFFE and written FE.
    if (number.near != Near::COUNT)
        return byte(uint8(number.near)).byte(number.value);
    if (number.value == uint16(number.value))
        return byte(EXACT_WORD).word(number.value);
    return byte(EXACT_LONG).long_word(number.value);
}

Seed &Seed::set(Change target, Number value)
{
    return byte(uint8(target)).number(value);
}

Seed &Seed::store_word(Number address, Number value)
{
    // set() writes the address as the change's first number, and the value follows, as
    // make_change() reads them.
    return set(Change::StoreWord, address).number(value);
}

Seed &Seed::store_long(Number address, Number value)
{
    return set(Change::StoreLong, address).number(value);
}

Seed &Seed::store_bytes(Number address, const Bytes &bytes)
{
    return set(Change::StoreBytes, address).counted_bytes(bytes);
}

Seed &Seed::end_changes()
{
    return byte(END_OF_CHANGES);
}
