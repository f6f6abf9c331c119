// Exception processing: the stack frames of each CPU model, and interrupts.
#pragma once

#include "types.h"

#include <initializer_list>
#include <optional>

enum Vector : int {
    VECTOR_BUS_ERROR = 2,
    VECTOR_ADDRESS_ERROR = 3,
    VECTOR_ILLEGAL = 4,
    VECTOR_ZERO_DIVIDE = 5,
    VECTOR_CHK = 6,
    VECTOR_TRAPV = 7,  // Also TRAPcc and FTRAPcc.
    VECTOR_PRIVILEGE = 8,
    VECTOR_TRACE = 9,
    VECTOR_LINE_A = 10,
    VECTOR_LINE_F = 11,
    VECTOR_FORMAT_ERROR = 14,
    VECTOR_AUTOVECTOR = 24,  // Plus the interrupt level.
    VECTOR_TRAP = 32,        // Plus the trap number.
};

// Some of the exceptions below the interrupts.
class Vectors {
public:
    constexpr Vectors(std::initializer_list<Vector> vectors)
    {
        for (const Vector vector : vectors)
            bits_ |= 1U << vector;
    }

    constexpr bool contains(int nr) const { return nr < VECTOR_AUTOVECTOR && (bits_ >> nr & 1); }

    constexpr bool operator==(const Vectors &) const = default;

private:
    uint32 bits_ = 0;
};

// The frames of the 68010 and later, by the top four bits of their fourth word.
enum FrameFormat : uint32 {
    FORMAT_FOUR_WORD = 0x0,
    FORMAT_THROWAWAY = 0x1,
    FORMAT_SIX_WORD = 0x2,
    FORMAT_FPU_POST_INSTRUCTION = 0x3,
    FORMAT_68040_ACCESS_ERROR = 0x7,
    FORMAT_68010_BUS_FAULT = 0x8,
    FORMAT_COPROCESSOR = 0x9,
    FORMAT_SHORT_BUS_FAULT = 0xA,
    FORMAT_LONG_BUS_FAULT = 0xB,
};

// The bytes of a frame after its first four words, or nothing if there is no such format.
constexpr std::optional<int> frame_tail_size(uint32 format)
{
    switch (format) {
    case FORMAT_FOUR_WORD:
    case FORMAT_THROWAWAY: return 0;
    case FORMAT_SIX_WORD:
    case FORMAT_FPU_POST_INSTRUCTION: return 4;
    case FORMAT_68040_ACCESS_ERROR: return 52;
    case FORMAT_68010_BUS_FAULT: return 50;
    case FORMAT_COPROCESSOR: return 12;
    case FORMAT_SHORT_BUS_FAULT: return 24;
    case FORMAT_LONG_BUS_FAULT: return 84;
    default: return std::nullopt;
    }
}

// What an address error leaves for the 68000's frame.
extern uint32 last_fault_for_exception_3;
extern uint16 last_op_for_exception_3;
extern uint32 last_addr_for_exception_3;

// Stacks current_pc as it stands and continues at the vector. oldpc is the address of the
// instruction that trapped, for the frames that record it, and otherwise 0.
void Exception(int nr, uint32 oldpc);

void Interrupt(int level);

// Records an odd address, met when so many bytes past the fetch pointer had been read, and raises
// the exception.
[[gnu::cold]] void raise_address_error(uint32 opcode, uint32 address, uint32 bytes_read);
