// The whole way from a driver's 68k code in the patched ROM to the bytes of an image file.
#include "drivers/disk.h"
#include "drivers/sony.h"
#include "host/prefs.h"
#include "rom/patched_mac.h"
#include "support/program_folder.h"

#include <algorithm>

namespace {

constexpr uint32 BUFFER = 0x100000;
constexpr uint16 READ = 0xA002;
constexpr uint16 WRITE = 0xA003;

struct Drive {
    const char *name;
    MachineModel model;
    uint32 driver_offset;
    const char *file;
    uint32 file_size;
    uint32 header_size;
};

constexpr Drive DRIVES[] = {
    {"Floppy", {}, 0, "a.dsk", 819200, 0},
    {"FloppyWithHeader", CLASSIC_MAC, 0, "a.dsk", 838484, 84},
    {"HardDisk", CLASSIC_MAC, 0x100, "a.hfv", 0x40000, 0},
    {"HardDiskWithHeader", {}, 0x100, "a.hfv", 0x40000 + 300, 300},
};

class PlantedDriver : public testing::TestWithParam<Drive> {
protected:
    PlantedDriver()
    {
        folder.write(GetParam().file, contents);
        PrefsInit();
        SonyInit();
        DiskInit();
        // Stands in for the Mac's memory allocator, in case the open routine asks for a block; any
        // other trap returns with its registers unchanged.
        TestMachine::on_trap([](uint16 trap, M68kRegisters &r) {
            if (trap == trapNewPtrSysClear)
                r.addr_regs[0] = 0x20000;
        });
        EXPECT_EQ(PatchedMac::call(driver, drvrOpen, 0).d0, noErr);
        mac_write16(PatchedMac::PB + ioVRefNum, 1);
    }

    ~PlantedDriver() override
    {
        SonyExit();
        DiskExit();
    }

    // Sets no position: the request starts at the DCE's dCtlPosition, which lets a test chain one
    // request to the next.
    Completion transfer(uint16 trap, uint32 count, uint32 buffer = BUFFER) const
    {
        mac_write32(PatchedMac::PB + ioBuffer, buffer);
        mac_write32(PatchedMac::PB + ioReqCount, count);
        return PatchedMac::call(driver, drvrPrime, trap);
    }

    // For FloppyWithHeader, block 3 starts at byte 84 + 3 * 512 = 1620 of the file.
    Bytes::iterator block(uint32 number)
    {
        return contents.begin() + GetParam().header_size + number * 512;
    }

    const ProgramFolder folder;
    const PatchedMac mac{GetParam().model};
    // Needs the machine, so it is declared after mac: members are built in the order of their
    // declaration.
    const uint32 driver = machine().rom_base + sony_offset + GetParam().driver_offset;
    Bytes contents = patterned_bytes(GetParam().file_size);
};

TEST_P(PlantedDriver, ReadsAndWritesItsImageQueuedAndImmediately)
{
    // A queued request leaves its result for the Device Manager to store, while an immediate one
    // has to store it itself.
    constexpr Completion QUEUED_OK = {noErr, PatchedMac::NOT_STORED, true};
    constexpr Completion IMMEDIATE_OK = {noErr, noErr, false};

    // Each request goes on from where the last one ended.
    mac_write32(PatchedMac::DCE + dCtlPosition, 3 * 512);
    EXPECT_EQ(transfer(READ, 1024), QUEUED_OK);
    EXPECT_EQ(transfer(READ | PatchedMac::IMMEDIATE, 512, BUFFER + 1024), IMMEDIATE_OK);
    EXPECT_EQ(peek(BUFFER, 1536), Bytes(block(3), block(6)));

    // The position is now 3072, the start of block 6, and the buffer still holds blocks 3 to 5.
    EXPECT_EQ(transfer(WRITE | PatchedMac::IMMEDIATE, 512), IMMEDIATE_OK);
    EXPECT_EQ(transfer(WRITE, 1024, BUFFER + 512), QUEUED_OK);
    EXPECT_EQ(mac_read32(PatchedMac::PB + ioActCount), 1024);
    // Makes the same change to the expected bytes, so that comparing the whole file also catches a
    // stray write.
    std::copy(block(3), block(6), block(6));
    EXPECT_TRUE(folder.read(GetParam().file) == contents);
}

TEST_P(PlantedDriver, ReportsABadBufferAndLeavesItsImageAlone)
{
    // Just half of this request fits below the end of RAM, and it must fail without writing that
    // half.
    EXPECT_EQ(transfer(WRITE, 1024, machine().ram_size - 512),
              (Completion{paramErr, PatchedMac::NOT_STORED, true}));
    // The driver's own address lies in ROM, so it cannot take the data of a read.
    EXPECT_EQ(transfer(READ | PatchedMac::IMMEDIATE, 512, driver),
              (Completion{paramErr, paramErr, false}));
    EXPECT_TRUE(folder.read(GetParam().file) == contents);
}

INSTANTIATE_TEST_SUITE_P(, PlantedDriver, testing::ValuesIn(DRIVES),
                         [](const auto &drive) { return drive.param.name; });

}  // namespace
