// Kept apart from macos_util.cpp, so that host file access can be linked without a Mac.
#include "macos_util.h"

#include "byte_order.h"
#include "mac_os.h"

#include <bit>

namespace {

// Copies of 400K and 800K floppies have a header in front of their blocks, and tag bytes behind.
constexpr uint64 FLOPPY_COPY_400K = 419284;
constexpr uint64 FLOPPY_COPY_800K = 838484;
constexpr uint64 FLOPPY_COPY_HEADER = 84;

// In the header, the size of the blocks, and their checksum.
constexpr uint32 DATA_SIZE = 0x40;
constexpr uint32 DATA_CHECKSUM = 0x48;

}  // namespace

DiskLayout FileDiskLayout(uint64 size, const uint8 *header)
{
    if (size != FLOPPY_COPY_400K && size != FLOPPY_COPY_800K) {
        const uint64 start = size % BLOCK_SIZE;
        return {start, size - start, 0};
    }

    // The tags lie beyond the disk, where no transfer reaches. Should the header give a size that
    // the file cannot hold, all that follows it is the disk.
    const uint64 data_size = load_be32(header + DATA_SIZE);
    if (data_size != 0 && data_size % BLOCK_SIZE == 0 && data_size <= size - FLOPPY_COPY_HEADER)
        return {FLOPPY_COPY_HEADER, data_size, DATA_CHECKSUM};
    return {FLOPPY_COPY_HEADER, (size - FLOPPY_COPY_HEADER) / BLOCK_SIZE * BLOCK_SIZE, 0};
}

// Each big-endian word is added, and the sum turned right by a bit.
uint32 add_to_disk_checksum(uint32 sum, const uint8 *data, uint32 size)
{
    for (uint32 i = 0; i + 1 < size; i += 2)
        sum = std::rotr(sum + load_be16(data + i), 1);
    return sum;
}
