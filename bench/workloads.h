// Ordinary C, compiled both for the 68k and for the host.
#pragma once

#include <stdint.h>

enum Workload { SORTING, CHECKSUMS, POINTER_CHASING, CALLS, MULTIPLIES, WORKLOAD_COUNT };

// Gives a number that depends on all of the work.
uint32_t run_workload(uint32_t workload, uint32_t seed);
