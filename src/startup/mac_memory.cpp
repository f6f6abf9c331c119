/*
 * Allocates the host memory for the Mac, loads the ROM into it and releases it again. RAM and ROM
 * share one block, so allocate_mac_memory must come before load_rom, and only RAMBaseHost is ever
 * freed.
 */
#include "startup/mac_memory.h"

#include "cpu/host_memory.h"
#include "host/file.h"
#include "host/user_strings.h"

#include <bit>
#include <cstdlib>

uint8 *ScratchMem;

namespace {

constexpr int SMALLEST_ROM_SIZE = 0x10000;

uint8 *allocate_zeroed(uint32 size)
{
    return static_cast<uint8 *>(std::calloc(size, 1));
}

}  // namespace

// What was allocated before a failure stays until free_mac_memory.
bool allocate_mac_memory()
{
    uint8 *scratch = allocate_zeroed(SCRATCH_SIZE);
    if (!scratch)
        return fail_with(MSG_NO_MEMORY);
    ScratchMem = scratch + SCRATCH_SIZE / 2;

    RAMBaseHost = allocate_zeroed(MAC_BLOCK_SIZE);
    if (!RAMBaseHost)
        return fail_with(MSG_NO_MEMORY);
    ROMBaseHost = RAMBaseHost + ROM_AREA_OFFSET;
    return true;
}

bool load_rom()
{
    File file(PROGRAM_FOLDER "mac.rom", PSP_O_RDONLY);
    if (!file.is_open())
        return fail_with(MSG_CANNOT_OPEN_ROM);

    // Of a longer file, the first megabyte is the ROM.
    const int size = file.read(ROMBaseHost, ROM_AREA_SIZE);
    // The minimum also turns away a negative result of the read. 0x80000 passes, while 0x90000 has
    // two bits set and fails.
    if (size < SMALLEST_ROM_SIZE || !std::has_single_bit(uint32(size)))
        return fail_with(MSG_INVALID_ROM_SIZE);
    ROMSize = size;
    return true;
}

void free_mac_memory()
{
    std::free(RAMBaseHost);
    RAMBaseHost = ROMBaseHost = nullptr;
    // Subtracting from a null pointer would hand free an address that calloc never gave.
    if (ScratchMem)
        std::free(ScratchMem - SCRATCH_SIZE / 2);
    ScratchMem = nullptr;
}
