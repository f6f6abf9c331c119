// The floppy and hard-disk drivers, on real image files.
#include "drivers/disk.h"
#include "drivers/driver_test.h"
#include "drivers/icons.h"
#include "drivers/sony.h"
#include "host/prefs.h"
#include "support/file_size_limit.h"
#include "support/floppy_copy.h"
#include "support/program_folder.h"

#include <fstream>

namespace {

constexpr uint32 IMAGE_SIZE = 819200;

// Nothing checks the range, so start plus size must stay within the bytes.
Bytes slice(const Bytes &bytes, std::size_t start, std::size_t size)
{
    return {bytes.begin() + start, bytes.begin() + start + size};
}

class Storage : public DriverTest {
protected:
    Storage()
    {
        PrefsInit();
        choose_drive(1);
    }

    ~Storage() override
    {
        // The drivers shut down before the preferences do. The folder is a member, so it goes
        // after this body has run, when the drivers are done with its files.
        SonyExit();
        DiskExit();
        PrefsExit();
    }

    // Writes whatever image holds at that moment. A test changes image between two calls to give
    // the files different contents.
    void add_image(const char *key, const std::string &name, const char *prefix = "")
    {
        folder.write(name, image);
        PrefsAddString(key, (prefix + ProgramFolder::stick_path(name)).c_str());
    }

    // The images have to be in the preferences by now, because the drivers look for them here. The
    // floppy driver opens first, so its drives get the lower numbers.
    static void open_drivers()
    {
        SonyInit();
        DiskInit();
        EXPECT_EQ(SonyOpen(PB, DCE), 0);
        EXPECT_EQ(DiskOpen(PB, DCE), 0);
    }

    static void tick(int count)
    {
        while (count-- > 0) {
            SonyInterrupt();
            DiskInterrupt();
        }
    }

    ProgramFolder folder;
    Bytes image = patterned_bytes(IMAGE_SIZE);
};

struct ImageDriver {
    // Names the preference that adds the image and, through PrintTo, the test instance as well.
    const char *key;
    int16 (*prime)(uint32, uint32);
};

void PrintTo(const ImageDriver &driver, std::ostream *out)
{
    *out << driver.key;
}

// Each test of this class runs twice, once through the floppy driver and once through the
// hard-disk driver, and both must behave alike.
class Transfers : public Storage, public testing::WithParamInterface<ImageDriver> {
protected:
    void open_image(const char *prefix = "")
    {
        add_image(GetParam().key, "image", prefix);
        open_drivers();
    }

    const Entry prime = GetParam().prime;
};

INSTANTIATE_TEST_SUITE_P(Drivers, Transfers,
                         testing::Values(ImageDriver{"floppy", SonyPrime},
                                         ImageDriver{"disk", DiskPrime}),
                         testing::PrintToStringParamName());

TEST_P(Transfers, MoveJustTheBlocksAskedForAndLeaveTheHeaderAlone)
{
    // The 84 bytes in front are a header that the driver must skip, so position 512 on the disk is
    // byte 596 of the file.
    image = patterned_bytes(84 + IMAGE_SIZE);
    open_image();

    // One byte more than the transfer moves, to show an overrun.
    poke(BUFFER, padded({}, 1025));
    EXPECT_EQ(read(prime, 512, 1024), 0);
    EXPECT_EQ(peek(BUFFER, 1025), padded(slice(image, 84 + 512, 1024), 1025));

    EXPECT_EQ(write(prime, 0, 512), 0);
    // The buffer still holds what was read from position 512, so the write copies the second block
    // of the disk over the first.
    std::ranges::copy(slice(image, 84 + 512, 512), image.begin() + 84);
    EXPECT_EQ(folder.read("image"), image);
}

TEST_P(Transfers, RefuseBadRequestsWithoutTouchingImageOrMemory)
{
    open_image();
    const uint32 last_block = machine().ram_size - 512;

    const struct {
        // In turn: a count and a position that are not whole blocks, an unmapped buffer, one that
        // runs past the end of RAM, a huge count, and a buffer whose end wraps round, as
        // 0xFFFFFE00 plus 1024 is 0x200 in 32 bits.
        uint32 position, count, buffer;
    } requests[] = {{0, 100, BUFFER},      {100, 512, BUFFER},      {0, 512, UNMAPPED},
                    {0, 1024, last_block}, {0, 0xFFFFFE00, BUFFER}, {0, 1024, 0xFFFFFE00}};
    for (const auto [position, count, buffer] : requests) {
        EXPECT_EQ(read(prime, position, count, buffer), -50) << count << " at " << buffer;
        EXPECT_EQ(write(prime, position, count, buffer), -50) << count << " at " << buffer;
    }
    // A read may not store into the ROM, although a write may take its data from there.
    EXPECT_EQ(read(prime, 0, 512, machine().rom_base), -50);
    choose_drive(2);
    EXPECT_EQ(write(prime, 0, 512), -56);

    EXPECT_EQ(folder.read("image"), image);
    // These places start out as zeros, so a refused read that stored something would show.
    for (const uint32 address : {BUFFER, last_block, machine().rom_base})
        EXPECT_EQ(peek(address, 512), Bytes(512));
}

TEST_P(Transfers, ReachTheLastByteOfRamAndMayComeFromTheRom)
{
    open_image();
    EXPECT_EQ(read(prime, 0, 512, machine().ram_size - 512), 0);
    EXPECT_EQ(peek(machine().ram_size - 512, 512), slice(image, 0, 512));
    EXPECT_EQ(write(prime, 0, 512, machine().rom_base), 0);
    // The ROM of the test machine holds zeros here, and they replace the pattern in the first
    // block.
    EXPECT_EQ(slice(folder.read("image"), 0, 512), Bytes(512));
}

TEST_P(Transfers, NeverReachPastTheLastBlock)
{
    image = patterned_bytes(64 * 512);
    open_image();
    poke(BUFFER, padded({}, 1024));

    const struct {
        uint32 first, count;
    } requests[] = {{64, 1}, {103, 1}, {63, 2}, {0, 65}, {0x7FFFFF, 1}};
    // Block 64 is the first one past the end, and two blocks from 63 straddle it. Block 0x7FFFFF
    // starts at 0xFFFFFE00, so adding its 512 bytes gives 0 in 32 bits, which a careless check of
    // the end would accept.
    for (const auto [first, count] : requests) {
        EXPECT_EQ(write(prime, first * 512, count * 512), -50) << first;
        EXPECT_EQ(read(prime, first * 512, count * 512), -50) << first;
    }
    EXPECT_EQ(peek(BUFFER, 1024), padded({}, 1024));
    EXPECT_EQ(folder.read("image"), image);

    EXPECT_EQ(read(prime, 63 * 512, 512), 0);
    EXPECT_EQ(peek(BUFFER, 512), slice(image, 63 * 512, 512));
    EXPECT_EQ(write(prime, 0, 64 * 512), 0);
    // A write that fills the whole disk must not make the file longer.
    EXPECT_EQ(folder.read("image").size(), image.size());
}

TEST_P(Transfers, FailWhenTheHostMovesLessThanAll)
{
    open_image();
    // The file shrinks after the driver has opened it. The request still fits the size the driver
    // knows, but the host returns just the first 512 bytes.
    std::filesystem::resize_file(folder.path() / "image", IMAGE_SIZE - 512);
    EXPECT_EQ(read(prime, IMAGE_SIZE - 1024, 1024), -19);
    const FileSizeLimit full_stick(512);
    // The first write can store half of its data and the second none, and both count as failures.
    EXPECT_EQ(write(prime, 0, 1024), -20);
    EXPECT_EQ(write(prime, 512, 512), -20);
}

TEST_P(Transfers, OnlyReadAnImageNamedWithAnAsterisk)
{
    open_image("*");
    // A write to a locked image gives -44, while reads go on working.
    EXPECT_EQ(write(prime, 0, 512), -44);
    EXPECT_EQ(read(prime, 0, 512), 0);
    EXPECT_EQ(folder.read("image"), image);
}

TEST_F(Storage, FindsTheImagesInTheFolderWhenNoPreferenceNamesAny)
{
    folder.write("game.dsk", image);
    folder.write("system.hfv", image);
    open_drivers();
    // The .dsk file goes to the floppy driver as drive 1 with reference number -5, and the .hfv
    // file to the hard-disk driver as drive 2 with -63.
    EXPECT_EQ(added_drives, (Numbers{0x0001FFFB, 0x0002FFC1}));
}

TEST_F(Storage, DescribesEachDriveThatOpensInItsStatusRecord)
{
    // An image that cannot be opened takes no drive number, so the locked floppy is still drive 1.
    PrefsAddString("floppy", ProgramFolder::stick_path("missing").c_str());
    add_image("floppy", "locked.dsk", "*");
    add_image("disk", "locked.hfv", "*");
    add_image("disk", "large.hfv");
    std::filesystem::resize_file(folder.path() / "large.hfv", 0x12345 * 512);
    open_drivers();

    ASSERT_EQ(block_sizes, (Numbers{30, 30, 30}));
    // The queue element starts 6 bytes into the record, and links point there: 0x00020106 lies in
    // the second block, at 0x20100. The link of the last drive is 0.
    EXPECT_EQ(peek(blocks[0], 26), hex("0000 FF 01 01 FF 00020106 0000 0001 FFFB 0000 FFFF 0000"
                                       "FFFFFF00"));
    choose_drive(2);
    expect_calls(DiskStatus,
                 {{8, "", 0, "0000 80 01 01 00 00020206 0001 0002 FFC1 0000 06400000"}});
    choose_drive(3);
    // The size counts blocks with its low word first, so 0x12345 appears as 2345 0001. The 1600
    // blocks of the drive before appear as 0640 0000.
    expect_calls(DiskStatus,
                 {{8, "", 0, "0000 00 01 01 00 00000000 0001 0003 FFC1 0000 23450001"}});
}

TEST_F(Storage, ADriveWithoutAStatusRecordIsNeitherSeenNorInTheWay)
{
    add_image("disk", "unlucky");
    image = patterned_bytes(IMAGE_SIZE, 2);
    add_image("disk", "lucky");
    // The first image loses its status record, so the second one becomes drive 1. Its different
    // pattern proves which file is read.
    allocations_to_refuse = 1;
    open_drivers();

    EXPECT_EQ(call(DiskControl, 65), 0);
    tick(121);
    EXPECT_EQ(disk_events, Numbers{1});
    EXPECT_EQ(read(DiskPrime, 0, 512), 0);
    EXPECT_EQ(peek(BUFFER, 512), slice(image, 0, 512));
    // The refused allocation returned address 0, and nothing may be written there as if it were a
    // record.
    EXPECT_EQ(peek(0, 30), Bytes(30));
}

TEST_F(Storage, PostsDisksAtAccRunAndBringsBackOnlyAnEjectedHardDisk)
{
    add_image("floppy", "a");
    add_image("disk", "b");
    open_drivers();
    tick(500);
    EXPECT_EQ(disk_events, Numbers{});

    mac_write16(DCE + 4, 0x6F04);
    // Code 65 concerns the driver and not one drive, so a drive number that does not exist must
    // not stop it.
    choose_drive(99);
    EXPECT_EQ(call(SonyControl, 65), 0);
    EXPECT_EQ(call(DiskControl, 65), 0);
    // The 0x2000 bit of the flags asks for periodic time. Once the disks are posted the driver
    // clears it and leaves the other bits alone.
    EXPECT_EQ(mac_read16(DCE + 4), 0x4F04U);
    EXPECT_EQ(disk_events, (Numbers{1, 2}));

    choose_drive(1);
    expect_calls(SonyControl, {{7, "", 0}, {5, "", -84}, {6, "", -65}, {0x5343, "", -65}});
    choose_drive(2);
    expect_calls(DiskControl, {{7, "", 0}, {5, "", -65}, {6, "", -65}, {24, "", -65}});
    // An ejected hard disk stays away for 120 ticks and returns on the next one, which posts a
    // second event for drive 2. The floppy is still out after 500 more.
    tick(120);
    EXPECT_EQ(read(DiskPrime, 0, 512), -65);
    tick(1);
    EXPECT_EQ(read(DiskPrime, 0, 512), 0);
    tick(500);
    EXPECT_EQ(disk_events, (Numbers{1, 2, 2}));
    choose_drive(1);
    EXPECT_EQ(read(SonyPrime, 0, 512), -65);
}

TEST_F(Storage, MountsAnEjectedFloppyAgainAfterARestart)
{
    add_image("floppy", "a");
    open_drivers();
    call(SonyControl, 65);
    call(SonyControl, 7);

    // The driver is opened a second time without SonyExit, as happens when the Mac restarts while
    // the emulator keeps running. The ejected floppy returns with the next code 65, and ticks
    // alone do not post it.
    poke(0x308, Bytes(10));  // An empty drive queue.
    SonyOpen(PB, DCE);
    tick(500);
    EXPECT_EQ(disk_events, Numbers{1});
    call(SonyControl, 65);
    EXPECT_EQ(disk_events, (Numbers{1, 1}));
    EXPECT_EQ(read(SonyPrime, 0, 512), 0);
}

TEST_F(Storage, HardDiskTakesPositionsBeyondFourGigabytes)
{
    add_image("disk", "huge");
    // Writing one block at 4 GB plus 512 makes the file 0x100000400 bytes long, and the gap before
    // it reads as zeros.
    std::fstream(folder.path() / "huge")
        .seekp(0x100000200)
        .write(std::string(512, 'x').data(), 512);
    open_drivers();

    // The 0x0100 bit of the mode at +44 says that a 64-bit position follows at +46. It replaces
    // the 1024 in the device control entry, though the entry must still move on by the count.
    poke(PB + 44, hex("0100 00000001 00000200"));
    EXPECT_EQ(read(DiskPrime, 1024, 512), 0);
    EXPECT_EQ(peek(BUFFER, 512), Bytes(512, 'x'));
    poke(PB + 44, hex("0100 00000000 00000001"));
    EXPECT_EQ(read(DiskPrime, 0, 512), -50);

    // A memory stick has no sparse files: a terabyte would fill it.
    for (const char *position : {"0100 00000100 00000000", "0100 FFFFFFFF FFFFFE00"}) {
        poke(PB + 44, hex(position));
        EXPECT_EQ(write(DiskPrime, 0, 512), -50) << position;
    }
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "huge"), 0x100000400U);
}

TEST_F(Storage, HardDiskAnswersControlAndStatusCalls)
{
    add_image("disk", "a");
    add_image("disk", "locked", "*");
    open_drivers();
    DiskIconAddr = 0x40801234;

    // Code 6 is format, which reports success but leaves the image as it was. Code 24 answers with
    // the size, 0x640 or 1600 blocks.
    expect_calls(DiskControl, {{5, "", 0},
                               {6, "", 0},
                               {21, "", 0, "40801234"},
                               {22, "", 0, "40801234"},
                               {23, "", 0, "00000201"},
                               {24, "", 0, "00000640"},
                               {25, "", -17}});
    expect_calls(DiskStatus, {{43, "696E7466", 0, "696E7466 7175696C"},  // 'intf'
                              {43, "76657273", 0, "76657273 01008000"},  // 'vers'
                              {43, "766D6F70", 0, "766D6F70 00000000"},  // 'vmop'
                              {43, "70757267", 0, "70757267 00000000"},  // 'purg'
                              {43, "77696465", 0, "77696465 0100"},      // 'wide'
                              {43, "626F6F74", 0, "626F6F74 0001FFC1"},  // 'boot'
                              {43, "64657674", 0, "64657674 7264736B"},  // 'devt'
                              {43, "73796E63", 0, "73796E63 01000000"},  // 'sync'
                              {43, "656A6563", 0, "656A6563 00030003"},  // 'ejec'
                              {43, "666C7573", 0, "666C7573 0000"},      // 'flus'
                              {43, "3F3F3F3F", -18},
                              {9, "", -18}});
    EXPECT_EQ(folder.read("a"), image);

    choose_drive(2);
    expect_calls(DiskControl, {{6, "", -44}});
    // There is no drive 3, so calls that need a disk give -56. The general ones still answer, but
    // 'boot' then has drive number 0 and 'devt' gives 'disk' in place of 'rdsk'.
    choose_drive(3);
    expect_calls(DiskControl, {{1, "", 0}, {5, "", -56}});
    expect_calls(DiskStatus, {{8, "", -56},
                              {43, "626F6F74", 0, "626F6F74 0000FFC1"},
                              {43, "64657674", 0, "64657674 6469736B"}});
}

TEST_F(Storage, AFixedDiskIsMountedAgainAsSoonAsItIsEjected)
{
    add_image("disk", "device:0");
    open_drivers();
    // Code 5 right after the eject finds the disk present, with no tick in between. The one event
    // comes from the eject itself, as code 65 is never sent.
    expect_calls(DiskControl, {{7, "", 0}, {5, "", 0}, {23, "", 0, "00000601"}});
    expect_calls(DiskStatus, {{43, "64657674", 0, "64657674 6469736B"}});
    EXPECT_EQ(disk_events, Numbers{1});
}

TEST_F(Storage, FloppyKeepsTheGlobalsOfTheDriverThatItReplaces)
{
    add_image("floppy", "a");
    mac_write32(0x11C, 0xB000);
    mac_write32(0xB010, 0x12345678);
    mac_write16(0x142, 0xFFFF);
    mac_write16(DCE + 6, 0xABCD);
    open_drivers();
    // 0x11C points to the unit table, which has four bytes for each driver. The entry at +16
    // belongs to reference number -5 and is copied to +4, the entry of -2.
    EXPECT_EQ(mac_read32(0xB004), 0x12345678U);
    EXPECT_EQ(mac_read32(0x134), 0xDEADBEEFU);
    EXPECT_EQ(mac_read16(0x142), 0U);
    // The driver sets the low byte to 3 and must keep the high byte.
    EXPECT_EQ(mac_read16(DCE + 6), 0xAB03U);

    poke(0x2FA, padded({}, 14));
    EXPECT_EQ(write(SonyPrime, 0, 512), 0);
    EXPECT_EQ(peek(0x2FA, 14), padded({}, 14));
    EXPECT_EQ(read(SonyPrime, 0, 512), 0);
    // A read clears the twelve tag bytes at 0x2FC, and the two bytes before them stay. The write
    // above touched none of them.
    EXPECT_EQ(peek(0x2FA, 14), hex("EEEE 00000000 00000000 00000000"));
    // This byte of the status record is 1 when the drive is added and becomes 2 once the disk has
    // been used.
    EXPECT_EQ(mac_read8(blocks[0] + 3), 2U);
}

TEST_F(Storage, FloppyAnswersControlAndStatusCalls)
{
    add_image("floppy", "a");
    add_image("floppy", "locked", "*");
    open_drivers();
    SonyDriveIconAddr = 0x40801111;
    SonyDiskIconAddr = 0x40802222;

    expect_calls(SonyControl, {{5, "", 0},
                               {6, "", -20},
                               {8, "00001000", 0},
                               {21, "", 0, "40801111"},
                               {22, "", 0, "40802222"},
                               {23, "", 0, "00000004"},
                               {24, "", -17}});
    // Code 6 takes the room for formats and then a buffer. No room or an unmapped buffer gives
    // -50, and otherwise the first word returns the number of formats written.
    expect_calls(SonyStatus, {{6, "0000 00100000", -50},
                              {6, "0004 70000000", -50},
                              {6, "0004 00100000", 0, "0001"},
                              {10, "", 0, "FFFFFFFE"},
                              {0x4456, "", 0, "0410"},
                              {0x5343, "", 0, "22"},
                              {43, "76657273", -18}});
    // The one format is that of a 1440K disk: 0xB40 or 2880 blocks, which is 80 tracks of 18
    // sectors on two sides.
    EXPECT_EQ(peek(BUFFER, 8), hex("00000B40 D2 12 0050"));

    choose_drive(2);
    expect_calls(SonyControl,
                 {{23, "", 0, "00000104"}, {6, "", -44}, {0x5343, "0000 00100000", -44}});
    choose_drive(3);
    expect_calls(SonyControl, {{1, "", -1}, {9, "", 0}, {5, "", -56}});
    expect_calls(SonyStatus, {{0x4456, "", -56}});
}

TEST_F(Storage, CopyingAWholeFloppyNeedsADiskThatHoldsIt)
{
    add_image("floppy", "small");
    // From here on image is a 1440K disk. The file small already has the 800K pattern, which the
    // last check builds again.
    image = patterned_bytes(1474560, 3);
    add_image("floppy", "large");
    open_drivers();
    const Bytes disk = patterned_bytes(1474560, 2);
    poke(BUFFER, disk);

    choose_drive(2);
    // A refused copy must not have written its first part, so the file is compared as well.
    expect_calls(SonyControl, {{0x5343, "0000 00D00000", -50}});  // Runs past the end of RAM.
    EXPECT_EQ(folder.read("large"), image);
    expect_calls(SonyControl, {{0x5343, "0000 00100000", 0}});
    EXPECT_EQ(folder.read("large"), disk);

    choose_drive(1);
    expect_calls(SonyControl, {{0x5343, "0000 00100000", -50}});
    EXPECT_EQ(folder.read("small"), patterned_bytes(IMAGE_SIZE));
}

// Copies of every floppy that Disk Copy makes: 400K and 800K ones have tags, 720K and 1440K ones
// none.
TEST_F(Storage, AFloppyCopyIsItsBlocksAndStaysACopy)
{
    // The order of the sizes is also that of the drive numbers, which the loop below counts up
    // from 1.
    constexpr uint32 SIZES[] = {400 * 1024, 800 * 1024, 720 * 1024, 1440 * 1024};
    const auto name_of = [](uint32 size) { return "copy" + std::to_string(size / 1024); };
    for (const uint32 size : SIZES) {
        image = floppy_copy(patterned_bytes(size, 4));
        add_image("floppy", name_of(size));
    }
    open_drivers();

    for (uint16 drive = 1; const uint32 size : SIZES) {
        SCOPED_TRACE(size / 1024);
        const std::string name = name_of(size);
        choose_drive(drive++);
        const Bytes file = folder.read(name);
        const FloppyCopy before = parts_of_floppy_copy(file);
        Bytes disk = before.blocks;

        const uint32 end = size / 512;
        EXPECT_EQ(read(SonyPrime, (end - 1) * 512, 512), 0);
        EXPECT_EQ(peek(BUFFER, 512), slice(disk, (end - 1) * 512, 512));
        // Tags take 12 bytes a block. On an 800K disk that is 19200 bytes, or 37.5 blocks, so end
        // + 36 still lies within the file and must be refused as firmly as end + 40, which does
        // not.
        for (const uint32 block : {end, end + 36, end + 40}) {
            EXPECT_EQ(read(SonyPrime, block * 512, 512), -50) << block;  // The tags, and beyond.
            EXPECT_EQ(write(SonyPrime, block * 512, 512), -50) << block;
        }
        EXPECT_TRUE(folder.read(name) == file);

        // The copy of a whole disk works on 1440K ones alone. It replaces all the blocks, so the
        // expected disk starts afresh before the smaller write.
        if (size == 1440 * 1024) {
            disk = patterned_bytes(size, 6);
            poke(BUFFER, disk);
            expect_calls(SonyControl, {{0x5343, "0000 00100000", 0}});
        }
        const Bytes data = patterned_bytes(1024, 5);
        poke(BUFFER, data);
        EXPECT_EQ(write(SonyPrime, 512, 1024), 0);
        std::ranges::copy(data, disk.begin() + 512);
        expect_calls(SonyControl, {{7, "", 0}});  // Eject.

        // The file is read after the eject, by which time the checksum in its header must match
        // the new blocks.
        const FloppyCopy after = parts_of_floppy_copy(folder.read(name));
        EXPECT_TRUE(after.blocks == disk);
        EXPECT_EQ(after.checksum, floppy_copy_checksum(disk));
        // Shows that the writes did change the checksum, as an equal one would prove nothing.
        EXPECT_NE(after.checksum, before.checksum);
        EXPECT_TRUE(after.tags == before.tags);
        // The four bytes at 0x48 are the checksum of the blocks. The rest of the 84-byte header,
        // before and behind them, must stay the same.
        EXPECT_EQ(slice(after.header, 0, 0x48), slice(before.header, 0, 0x48));
        EXPECT_EQ(slice(after.header, 0x4C, 8), slice(before.header, 0x4C, 8));
    }
}

// Otherwise the Finder would leave specks behind when it draws one over another.
TEST(Icons, HaveNoBlackOutsideTheirMasks)
{
    for (const DriveIcon &icon : {SonyDriveIcon, SonyDiskIcon, DiskIcon, CDROMIcon}) {
        // An icon has 128 bytes of picture, 32 rows of 32 bits, and then 128 bytes of mask. An
        // empty picture would pass the mask check below, so it is ruled out first.
        EXPECT_NE(Bytes(&icon[0], &icon[128]), Bytes(128));
        for (int i = 0; i < 128; i++)
            EXPECT_EQ(icon[i] & ~icon[128 + i], 0);
        EXPECT_EQ(icon[256], 0);
    }
}

}  // namespace
