#include "macos_util.h"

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
    mac_write32(SECOND + qLink, 0xDEADBEEF);
    EnqueueMac(FIRST, DrvQHdr);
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
    mac_write32(SECOND + qLink, FIRST);
    EXPECT_EQ(FindFreeDriveNumber(1), 3);
}

TEST(FileDiskLayout, FindsTheBlocksFromTheSizeAlone)
{
    constexpr struct {
        uint64 size, start, length;
    } CASES[] = {{419284, 84, 418816},
                 {838484, 84, 838144},
                 {819200, 0, 819200},
                 {819284, 84, 819200},
                 {1000, 488, 512},
                 {100, 100, 0},
                 {0, 0, 0},
                 {0x100000054, 84, 0x100000000}};
    for (const auto &expected : CASES) {
        uint64 start = 1;
        uint64 length = 1;
        FileDiskLayout(expected.size, nullptr, start, length);
        EXPECT_EQ(start, expected.start) << expected.size;
        EXPECT_EQ(length, expected.length) << expected.size;
    }
}

}  // namespace
