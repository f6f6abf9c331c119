// Exception processing: the stack frames of each CPU model, and interrupts.
#pragma once

#include "types.h"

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

// What an address error leaves for the 68000's frame.
extern uint32 last_fault_for_exception_3;
extern uint16 last_op_for_exception_3;
extern uint32 last_addr_for_exception_3;

// Stacks current_pc as it stands and continues at the vector. oldpc is the address of the
// instruction that trapped, for the frames that record it, and otherwise 0.
void Exception(int nr, uint32 oldpc);

void Interrupt(int level);
