// Ordinary C, compiled both for the 68k and for the host.
#pragma once

#include <stdint.h>

enum Workload { SORTING, CHECKSUMS, POINTER_CHASING, CALLS, MULTIPLIES, WORKLOAD_COUNT };

// The size of each workload, in eighths of the largest. A smaller one is for counting under a
// slow tracer; its mix of instructions is much the same.
#define FULL_SIZE 8

// Gives a number that depends on all of the work.
uint32_t run_workload(uint32_t workload, uint32_t seed, uint32_t size);

// The same for the FPU, on code compiled for the 68881.
uint32_t run_floating(uint32_t seed, uint32_t size);
