// Images of floppy copies, built from the format: a header of 84 bytes, the blocks, and then 12
// bytes of tags for each block of a 400K or 800K floppy, or of one of no standard size. Copies of
// 720K and 1440K floppies have no tags.
#pragma once

#include "support/bytes.h"

constexpr std::size_t FLOPPY_COPY_HEADER = 84, TAG_SIZE = 12;

// The header's sum of the blocks: each big-endian word is added, and the sum rotated right by a
// bit.
uint32 floppy_copy_checksum(const Bytes &blocks);

// Of these blocks, with their sum, a name, the format that their size gives and patterned tags.
Bytes floppy_copy(const Bytes &blocks);

struct FloppyCopy {
    Bytes header, blocks, tags;
    uint32 checksum;  // As the header gives it.
};

// The parts of a file that floppy_copy made.
FloppyCopy parts_of_floppy_copy(const Bytes &file);
