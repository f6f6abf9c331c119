// The input and output of a compiled program. Both use only shifts, additions and exclusive or, so
// that a fault in anything harder shows in the part that tests it, and not in all of them.
#pragma once

#include <stdint.h>

#define COUNT(array) (int)(sizeof(array) / sizeof *(array))

// Keeps a call a call, with its arguments and saved registers on the stack.
#define CALLED static __attribute__((noinline))

static uint32_t random_state;
static uint32_t digest;

static void begin(uint32_t seed)
{
    random_state = seed;
    digest = 0;
}

CALLED uint32_t random32(void)
{
    random_state ^= random_state << 13;
    random_state ^= random_state >> 17;
    random_state ^= random_state << 5;
    return random_state;
}

CALLED void note(uint32_t value)
{
    digest += value;
    digest += digest << 10;
    digest ^= digest >> 6;
}

static void note64(uint64_t value)
{
    note((uint32_t)(value >> 32));
    note((uint32_t)value);
}
