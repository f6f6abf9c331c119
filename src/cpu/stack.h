// Pushing and popping on the 68k's active stack.
#pragma once

#include "cpu/memory.h"
#include "cpu/registers.h"

inline void push_word(uint32 value)
{
    mac_write16(stack_pointer() -= 2, value);
}

inline void push_long(uint32 value)
{
    mac_write32(stack_pointer() -= 4, value);
}

inline uint32 pop_word()
{
    return mac_read16((stack_pointer() += 2) - 2);
}

inline uint32 pop_long()
{
    return mac_read32((stack_pointer() += 4) - 4);
}
