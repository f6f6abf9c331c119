// The workloads' numbers: the same sequence on the 68k and on the host, from the seed that each
// workload sets. Each program that includes this has a sequence of its own.
#pragma once

#include <stdint.h>

static uint32_t random_state;

static uint32_t random_number(void)
{
    random_state ^= random_state << 13;
    random_state ^= random_state >> 17;
    random_state ^= random_state << 5;
    return random_state;
}
