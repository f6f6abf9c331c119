// The 68k instruction words that native code often writes into Mac memory.
#pragma once

#include "types.h"

constexpr uint16 NOP = 0x4E71;
constexpr uint16 RTS = 0x4E75;
constexpr uint16 JMP_A0 = 0x4ED0;  // JMP (A0)
constexpr uint16 JMP_A5 = 0x4ED5;
constexpr uint16 JMP_A6 = 0x4ED6;
constexpr uint16 JMP_ABS = 0x4EF9;  // A 32-bit address follows.

// The low byte of a short branch is its distance from the word after it.
constexpr uint16 BRA_S = 0x6000;
constexpr uint16 BNE_S = 0x6600;
constexpr uint16 BEQ_S = 0x6700;
constexpr uint16 BLE_S = 0x6F00;

constexpr uint16 moveq(int8 value, int data_register)
{
    return 0x7000 | data_register << 9 | uint8(value);
}

// The two halves of a 32-bit operand.

constexpr uint16 high_word(uint32 value)
{
    return uint16(value >> 16);
}

constexpr uint16 low_word(uint32 value)
{
    return uint16(value);
}
