// What scripts/fit adds to the code: the memory that the program takes as it runs, in bytes, as
// the build declares it. Run on the MIPS build, it has the PSP's sizes of pointers and records.
#include "cpu/decoder.h"
#include "cpu/dispatch.h"
#include "cpu/host_memory.h"
#include "startup/mac_memory.h"
#include "startup/threads.h"

#include <cstdio>

int main()
{
    // The dispatch table is aligned to its size, which may cost as much again.
    const unsigned long heap = MAC_BLOCK_SIZE + OPCODE_COUNT * sizeof(DecodedOpcode) +
                               SCRATCH_SIZE + 2 * OPCODE_COUNT * sizeof(OpHandler);
    std::printf("heap %lu\n", heap);
    std::printf("stacks %d\n", MAIN_STACK_SIZE + 2 * SERVICE_STACK_SIZE);
    std::printf("service_stack %d\n", SERVICE_STACK_SIZE);
}
