/*
 * Checks the helpers for Mac OS queues, drive numbers and disk image files. The queue tests build
 * driver queue elements in emulated memory, at FIRST and SECOND, and read the links back. The disk
 * tests need no machine: they pass in a file size and header, or a few words to sum.
 */
#include "macos_util.h"

#include "byte_order.h"
#include "cpu/memory.h"
#include "mac_os.h"
#include "support/bytes.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32 FIRST = 0x2000;
constexpr uint32 SECOND = 0x3000;

TEST(EnqueueMac, AppendsToEmptyAndOtherQueues)
{
    const TestMachine mac;
    // The new last element must have its link cleared, or a walk through the queue would run on
    // into this garbage.
    mac_write32(SECOND + qLink, 0xDEADBEEF);
    EnqueueMac(FIRST, DrvQHdr);
    // The header is a 16-bit flags word, then the addresses of the first and last elements.
    EXPECT_EQ(peek(DrvQHdr, 10), hex("0000 00002000 00002000"));
    EnqueueMac(SECOND, DrvQHdr);
    EXPECT_EQ(peek(DrvQHdr, 10), hex("0000 00002000 00003000"));
    EXPECT_EQ(mac_read32(FIRST + qLink), SECOND);
    EXPECT_EQ(mac_read32(SECOND + qLink), 0);
}

TEST(FindFreeDriveNumber, GivesTheLowestGapEvenInAQueueWithoutEnd)
{
    const TestMachine mac;
    EXPECT_EQ(FindFreeDriveNumber(1), 1);

    EnqueueMac(FIRST, DrvQHdr);
    EnqueueMac(SECOND, DrvQHdr);
    mac_write16(FIRST + dQDrive, 3);
    mac_write16(SECOND + dQDrive, 1);
    EXPECT_EQ(FindFreeDriveNumber(1), 2);
    EXPECT_EQ(FindFreeDriveNumber(3), 4);

    mac_write16(FIRST + dQDrive, 2);
    // The second element now links back to the first. With drives 2 and 1 taken, the search must
    // still stop, and give 3.
    mac_write32(SECOND + qLink, FIRST);
    EXPECT_EQ(FindFreeDriveNumber(1), 3);
}

TEST(FileDiskLayout, FindsTheBlocksFromTheSizeAndAFloppyCopysHeader)
{
    // A header is believed when 84 bytes, data and tags add up to the file size, as in 84 + 409600
    // + 9600 = 419284, and the other conditions hold. Otherwise the checksum offset is 0 and the
    // length is cut to whole blocks: 838484 - 84 leaves 1637 blocks of 512, or 838144 bytes. For
    // 1000 bytes without such a header, the odd 488 are skipped and one block remains.
    constexpr struct {
        uint64 size;
        uint32 data_size, tag_size;  // In the header.
        uint64 start, length;
        uint32 checksum_offset;
    } CASES[] = {{419284, 409600, 9600, 84, 409600, 0x48},
                 {838484, 819200, 19200, 84, 819200, 0x48},
                 {737364, 737280, 0, 84, 737280, 0x48},
                 {1474644, 1474560, 0, 84, 1474560, 0x48},
                 {1000, 512, 404, 84, 512, 0x48},
                 {838484, 819200, 0, 84, 838144, 0},      // The sizes do not add up,
                 {838484, 819712, 19200, 84, 838144, 0},  // though the blocks fit,
                 {838484, 409600, 9600, 84, 838144, 0},   // or are a 400K floppy's.
                 {838484, 838656, 0, 84, 838144, 0},      // Larger than the file.
                 {838484, 819000, 19400, 84, 838144, 0},  // Not whole blocks.
                 {838484, 0, 838400, 84, 838144, 0},
                 {1474644, 1474560, 12, 84, 1474560, 0},
                 {1474644, 1474048, 0, 84, 1474560, 0},
                 {1474644, 0xFFFFFE00, 0x168200, 84, 1474560, 0},  // A sum that wraps in 32 bits.
                 {819200, 819200, 0, 0, 819200, 0},
                 {819284, 819200, 19200, 84, 819200, 0},
                 {1000, 0, 0, 488, 512, 0},
                 {100, 0, 0, 100, 0, 0},
                 {0, 0, 0, 0, 0, 0},
                 {0x100000054, 0, 0, 84, 0x100000000, 0}};
    for (const auto &expected : CASES) {
        uint8 header[84] = {};
        store_be32(&header[0x40], expected.data_size);
        store_be32(&header[0x44], expected.tag_size);
        const DiskLayout layout = FileDiskLayout(expected.size, header);
        EXPECT_EQ(layout.start, expected.start) << expected.size << " " << expected.data_size;
        EXPECT_EQ(layout.length, expected.length) << expected.size << " " << expected.data_size;
        EXPECT_EQ(layout.checksum_offset, expected.checksum_offset)
            << expected.size << " " << expected.data_size;
    }
}

// Each word is added, and the sum rotated right by one bit.
TEST(FileDiskLayout, SumsAFloppyCopysBlocksByWords)
{
    // Adding 1 and rotating gives 0x80000000. Adding 2 gives 0x80000002, rotated 0x40000001.
    // Adding 0x8000 gives 0x40008001, rotated 0xA0004000.
    const uint8 words[] = {0x00, 0x01, 0x00, 0x02, 0x80, 0x00};
    EXPECT_EQ(add_to_disk_checksum(0, words, 2), 0x80000000U);
    EXPECT_EQ(add_to_disk_checksum(0, words, 4), 0x40000001U);
    EXPECT_EQ(add_to_disk_checksum(0, words, 6), 0xA0004000U);
    // A sum can be carried on from an earlier result, so a disk may be read in pieces of whole
    // words.
    EXPECT_EQ(add_to_disk_checksum(add_to_disk_checksum(0, words, 2), words + 2, 4), 0xA0004000U);
}

}  // namespace
