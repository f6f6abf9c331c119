// Kept apart from macos_util.cpp, so that host file access can be linked without a Mac.
#include "macos_util.h"

#include "mac_os.h"

namespace {

// Copies of 400K and 800K floppies have a header in front of their blocks, and tag bytes behind.
constexpr uint64 FLOPPY_COPY_400K = 419284;
constexpr uint64 FLOPPY_COPY_800K = 838484;
constexpr uint64 FLOPPY_COPY_HEADER = 84;

}  // namespace

void FileDiskLayout(uint64 size, uint8 * /*header*/, uint64 &start, uint64 &length)
{
    const bool floppy_copy = size == FLOPPY_COPY_400K || size == FLOPPY_COPY_800K;
    start = floppy_copy ? FLOPPY_COPY_HEADER : size % BLOCK_SIZE;
    length = (size - start) / BLOCK_SIZE * BLOCK_SIZE;
}
