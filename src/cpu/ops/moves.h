// Moving data: MOVE and its relations, CLR, EXG, LEA, and the block moves.
#pragma once

#include "cpu/ops/flags.h"
#include "cpu/ops/operands.h"
#include "cpu/tables.h"

namespace ops {

// Ends an instruction by storing a value, without reading the destination first.
template <Size T, Ea to, class Model>
void store_and_test(Instruction<Model> &instruction, T value)
{
    if (const auto destination = locate<T, to>(instruction)) {
        instruction.finish();
        destination->write(set_logical_flags(value));
    }
}

template <class Model, Size T, Ea from, Ea to>
void move(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    if (const auto source = load<T, from>(instruction))
        store_and_test<T, to>(instruction, *source);
}

template <class Model, Size T, Ea to>
void clear(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    store_and_test<T, to>(instruction, 0);
}

struct MoveAddress {
    static Long apply(Long source, Long) { return source; }
};

template <class Model, Ea from, Ea to>
void load_address(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 address = effective_address<from>(instruction);
    instruction.finish();
    locate<Long, to>(instruction)->write(address);
}

template <class Model, Ea first, Ea second>
void exchange(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const auto a = *locate<Long, first>(instruction);
    const auto b = *locate<Long, second>(instruction);
    const Long old_a = a.read();
    a.write(b.read());
    b.write(old_a);
    instruction.finish();
}

// MOVEP reaches every other byte, as an 8-bit device on the 16-bit bus has its registers.

template <class Model, Size T, Ea from, Ea to>
void read_peripheral(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const uint32 address = effective_address<from>(instruction);
    T value = 0;
    for (uint32 i = 0; i < sizeof(T); i++)
        value = value << 8 | mac_read8(address + 2 * i);
    instruction.finish();
    locate<T, to>(instruction)->write(value);
}

template <class Model, Size T, Ea from, Ea to>
void write_peripheral(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const T value = *load<T, from>(instruction);
    const uint32 address = effective_address<to>(instruction);
    for (uint32 i = 0; i < sizeof(T); i++)
        mac_write8(address + 2 * i, value >> 8 * (sizeof(T) - 1 - i));
    instruction.finish();  // The stores come before the prefetch here.
}

// Visits the registers of a MOVEM mask from D0 up to A7, or, for the mask of -(An), from A7 down.
template <bool downwards>
void for_each_register(Word mask, auto visit)
{
    const auto &number = downwards ? movem_index2 : movem_index1;
    for (std::size_t rest = Byte(mask); rest; rest = movem_next[rest])
        visit(downwards ? address_register(number[rest]) : data_register(number[rest]));
    for (std::size_t rest = mask >> 8; rest; rest = movem_next[rest])
        visit(downwards ? data_register(number[rest]) : address_register(number[rest]));
}

// MOVEM updates its address register last: (An)+ discards a value loaded into it, and -(An)
// stores the value that An began with, less one size on the 68020 and later.

template <class Model, Size T, Ea to>
void store_multiple(uint32 opcode)
{
    constexpr bool downwards = to.mode == Apdi;
    Instruction<Model> instruction(opcode);
    const Word mask = instruction.template take<Word>();
    uint32 address = effective_address<to>(instruction);
    if (!instruction.template check_alignment<T>(address))
        return;
    instruction.finish();
    if constexpr (downwards && Model::LOWERS_MOVEM_BASE)
        address_register(number_of<to>(instruction)) = address - sizeof(T);
    for_each_register<downwards>(mask, [&](uint32 reg) {
        address -= downwards ? sizeof(T) : 0;
        write_memory(address, T(reg));
        address += downwards ? 0 : sizeof(T);
    });
    if constexpr (downwards)
        address_register(number_of<to>(instruction)) = address;
}

template <class Model, Size T, Ea from>
void load_multiple(uint32 opcode)
{
    Instruction<Model> instruction(opcode);
    const Word mask = instruction.template take<Word>();
    uint32 address = effective_address<from>(instruction);
    if (!instruction.template check_alignment<T>(address))
        return;
    instruction.finish();
    for_each_register<false>(mask, [&](uint32 &reg) {
        reg = sign_extend(read_memory<T>(address));
        address += sizeof(T);
    });
    if constexpr (from.mode == Aipi)
        address_register(number_of<from>(instruction)) = address;
}

// MOVES. Every function code reaches the same memory here.
template <class Model, Size T, Ea ea>
void move_address_space(uint32 opcode)
{
    constexpr Word TO_MEMORY = 0x0800;
    Instruction<Model> instruction(opcode);
    if (!instruction.check_supervisor())
        return;
    const Word extension = instruction.template take<Word>();
    uint32 &reg = general_register(extension);
    const T old_value = T(reg);
    const auto memory = *locate<T, ea>(instruction);
    instruction.finish();
    if (extension & TO_MEMORY)
        memory.write(old_value);
    else if (names_address_register(extension))
        reg = sign_extend(memory.read());
    else
        store_low(reg, memory.read());
}

// MOVE16 (Ax)+,(Ay)+ copies the cache line that holds each address.
template <class Model>
void move_line(uint32 opcode)
{
    constexpr uint32 LINE_SIZE = 16;
    Instruction<Model> instruction(opcode);
    uint32 &from = address_register(instruction.field(0));
    uint32 &to = address_register(instruction.template take<Word>() >> 12 & 7);
    for (uint32 offset = 0; offset < LINE_SIZE; offset += 4)
        mac_write32((to & -LINE_SIZE) + offset, mac_read32((from & -LINE_SIZE) + offset));
    from += LINE_SIZE;
    to += LINE_SIZE;
    instruction.finish();
}

}  // namespace ops
