/*
 * Builds an image by joining a header, the blocks and the tags, and cuts such an image apart again
 * at the same boundaries. The size of the blocks picks a row of FORMATS, which decides the format
 * bytes and whether there are tags.
 */
#include "support/floppy_copy.h"

#include "byte_order.h"
#include "support/program_folder.h"

#include <algorithm>

namespace {

constexpr std::size_t NAME = 0, DATA_SIZE = 0x40, TAG_BYTES = 0x44, DATA_CHECKSUM = 0x48;
constexpr std::size_t TAG_CHECKSUM = 0x4C, FORMAT = 0x50, FORMAT_BYTE = 0x51, PRIVATE = 0x52;

// The floppies that Disk Copy knows. Only the two that are written in GCR have tags.
struct Format {
    std::size_t blocks_size;
    uint8 format, format_byte;
    bool has_tags;
};

constexpr Format FORMATS[] = {{409600, 0, 0x12, true},
                              {819200, 1, 0x22, true},
                              {737280, 2, 0x22, false},
                              {1474560, 3, 0x22, false}};

}  // namespace

uint32 floppy_copy_checksum(const Bytes &blocks)
{
    uint32 sum = 0;
    // A first word of 0x0001 makes the sum 0x80000000 after the rotation. A second one makes it
    // 0x80000001, then 0xC0000000.
    for (std::size_t i = 0; i + 1 < blocks.size(); i += 2) {
        sum += uint32(blocks[i]) << 8 | blocks[i + 1];
        sum = sum >> 1 | sum << 31;
    }
    return sum;
}

Bytes floppy_copy(const Bytes &blocks)
{
    const auto format = std::ranges::find(FORMATS, blocks.size(), &Format::blocks_size);
    // A size that is not in the table gets tags too, but its two format bytes stay zero.
    const bool has_tags = format == std::end(FORMATS) || format->has_tags;
    // For 409600 bytes there are 800 blocks, and so 9600 bytes of tags.
    const Bytes tags = patterned_bytes(has_tags ? blocks.size() / 512 * TAG_SIZE : 0, 7);

    Bytes header(FLOPPY_COPY_HEADER);
    // The name starts with its length, 4. The null that ends the literal is not copied.
    constexpr char name[] = "\x04Test";
    std::copy_n(name, sizeof name - 1, &header[NAME]);
    store_be32(&header[DATA_SIZE], uint32(blocks.size()));
    store_be32(&header[TAG_BYTES], uint32(tags.size()));
    store_be32(&header[DATA_CHECKSUM], floppy_copy_checksum(blocks));
    store_be32(&header[TAG_CHECKSUM], has_tags ? 0x7A67 : 0);
    if (format != std::end(FORMATS)) {
        header[FORMAT] = format->format;
        header[FORMAT_BYTE] = format->format_byte;
    }
    store_be16(&header[PRIVATE], 0x0100);

    Bytes file = header;
    file.insert(file.end(), blocks.begin(), blocks.end());
    file.insert(file.end(), tags.begin(), tags.end());
    return file;
}

FloppyCopy parts_of_floppy_copy(const Bytes &file)
{
    const uint32 data_size = load_be32(&file.at(DATA_SIZE));
    const auto blocks = file.begin() + FLOPPY_COPY_HEADER;
    // Whatever follows the blocks counts as tags, so their size in the header is not needed.
    return {{file.begin(), blocks},
            {blocks, blocks + data_size},
            {blocks + data_size, file.end()},
            load_be32(&file[DATA_CHECKSUM])};
}
