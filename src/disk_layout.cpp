// Kept apart from macos_util.cpp, so that host file access can be linked without a Mac.
#include "macos_util.h"

#include "byte_order.h"
#include "mac_os.h"

#include <bit>

namespace {

// A floppy copy has a header in front of its blocks, and their tags, if the floppy has any, behind
// them. At the size of a copy of a 400K or 800K floppy, a file whose header is damaged is still
// taken to have one.
constexpr uint64 FLOPPY_COPY_400K = 419284;
constexpr uint64 FLOPPY_COPY_800K = 838484;
constexpr uint64 FLOPPY_COPY_HEADER = 84;

// In the header, the size of the blocks and of the tags, and the blocks' checksum.
constexpr uint32 DATA_SIZE = 0x40;
constexpr uint32 TAG_SIZE = 0x44;
constexpr uint32 DATA_CHECKSUM = 0x48;

bool is_copy_size(uint64 size)
{
    return size == FLOPPY_COPY_400K || size == FLOPPY_COPY_800K;
}

// Whatever the floppy's size, the header says how much of the file is blocks and how much tags. A
// sum is kept only where that is the whole file: over any other part it would be wrong.
bool has_sound_header(uint64 size, const uint8 *header)
{
    if (size < FLOPPY_COPY_HEADER)
        return false;
    const uint64 data_size = load_be32(header + DATA_SIZE);
    const uint64 tag_size = load_be32(header + TAG_SIZE);
    return data_size != 0 && data_size % BLOCK_SIZE == 0 &&
           FLOPPY_COPY_HEADER + data_size + tag_size == size;
}

}  // namespace

DiskLayout FileDiskLayout(uint64 size, const uint8 *header)
{
    // The tags lie beyond the disk, where no transfer reaches.
    if (has_sound_header(size, header))
        return {FLOPPY_COPY_HEADER, load_be32(header + DATA_SIZE), DATA_CHECKSUM};

    // All that follows a damaged header is the disk, and no sum is kept that might be wrong.
    if (is_copy_size(size))
        return {FLOPPY_COPY_HEADER, (size - FLOPPY_COPY_HEADER) / BLOCK_SIZE * BLOCK_SIZE, 0};
    const uint64 start = size % BLOCK_SIZE;
    return {start, size - start, 0};
}

// Each big-endian word is added, and the sum turned right by a bit.
uint32 add_to_disk_checksum(uint32 sum, const uint8 *data, uint32 size)
{
    for (uint32 i = 0; i + 1 < size; i += 2)
        sum = std::rotr(sum + load_be16(data + i), 1);
    return sum;
}
