/*
 * Sets and clears bits in one atomic mask shared between threads.
 */
#include "host/interrupts.h"

std::atomic<uint32> InterruptFlags;

void SetInterruptFlag(uint32 mask)
{
    InterruptFlags |= mask;
}

void ClearInterruptFlag(uint32 mask)
{
    InterruptFlags &= ~mask;
}
