/*
 * Runs the CD-ROM driver through its Open, Control, Status and Prime calls against a drive made of
 * two parts: a disc image in a real file, and a global record that the replaced Sys functions read
 * and write. A test shapes the disc, the preferences or the drive first and then calls open(),
 * which writes the image and starts the driver. Audio calls are checked by the text of the orders
 * that reach the drive, and disc changes by the events that are posted after enough interrupts.
 */
#include "byte_order.h"
#include "drivers/cdrom.h"
#include "drivers/driver_test.h"
#include "drivers/icons.h"
#include "host/prefs.h"
#include "host/sys.h"
#include "support/program_folder.h"

namespace {

// The data comes from a real file. The rest of the drive is here.
struct Drive {
    // Noted whenever the driver asks for a disc, so that a test can name the drive in
    // CDROMMountVolume.
    void *handle = nullptr;
    bool has_disc = true;
    bool works = true;
    bool locked = false;
    // The status codes are those of SCSI: 0x11 is playing and 0x12 paused.
    uint8 audio_status = 0x11;
    Bytes volume{0, 0};
    std::string orders;

    // Tracks 9 to 11, at 0:02:00, 12:34:56 and 30:00:74. The lead-out is at 45:10:20.
    Bytes toc = hex("0022 09 0B  00 14 09 00 00 000200  00 10 0A 00 00 0C2238"
                    "            00 12 0B 00 00 1E004A  00 10 AA 00 00 2D0A14");

    bool obey(const char *order, const Bytes &arguments = {})
    {
        // Noted even if the drive then fails, as in "play 1 0 74 45 10 20;".
        orders += order;
        for (const uint8 argument : arguments)
            orders += " " + std::to_string(argument);
        orders += ";";
        return works;
    }
} drive;

}  // namespace

// clang-format off
bool SysIsDiskInserted(void *fh) { drive.handle = fh; return drive.has_disc; }
bool SysFormat(void *) { return false; }
// A locked disc stays in, so the driver has to allow removal before it ejects.
void SysEject(void *) { drive.has_disc = drive.locked; }
void SysPreventRemoval(void *) { drive.locked = true; }
void SysAllowRemoval(void *) { drive.locked = false; }
// Copies the whole table, up to 804 bytes in these tests, so the caller's buffer must have room
// for that.
bool SysCDReadTOC(void *, uint8 *toc) { std::ranges::copy(drive.toc, toc); return true; }
bool SysCDPause(void *) { return drive.obey("pause"); }
bool SysCDResume(void *) { return drive.obey("resume"); }
bool SysCDStop(void *, uint8 m, uint8 s, uint8 f) { return drive.obey("stop", {m, s, f}); }
void SysCDSetVolume(void *, uint8 left, uint8 right) { drive.volume = {left, right}; }
// clang-format on

void SysCDGetVolume(void *, uint8 &left, uint8 &right)
{
    left = drive.volume[0];
    right = drive.volume[1];
}

bool SysCDPlay(void *, uint8 m, uint8 s, uint8 f, uint8 end_m, uint8 end_s, uint8 end_f)
{
    return drive.obey("play", {m, s, f, end_m, end_s, end_f});
}

bool SysCDScan(void *, uint8 m, uint8 s, uint8 f, bool reverse)
{
    return drive.obey(reverse ? "rewind" : "scan", {m, s, f});
}

// Track 10, index 1, at 13:45:60, which is 1:11:04 into the track.
bool SysCDGetPosition(void *, uint8 *position)
{
    std::ranges::copy(hex("00 00 000C 01 12 0A 01 00 0D2D3C 00 010B04"), position);
    // After the copy, which would otherwise overwrite it.
    position[1] = drive.audio_status;
    return drive.works;
}

namespace {

class CDROM : public DriverTest {
protected:
    CDROM()
    {
        drive = {};
        PrefsInit();
        PrefsAddString("cdrom", ProgramFolder::stick_path("disc").c_str());
        choose_drive(1);
    }

    ~CDROM() override
    {
        // The driver must let go of the disc on exit, so the lock is checked after this call.
        CDROMExit();
        EXPECT_FALSE(drive.locked);
        PrefsExit();
    }

    void open()
    {
        // The file must be there before the driver starts, so changes made to the image later need
        // another write.
        folder.write("disc", disc);
        CDROMInit();
        EXPECT_EQ(CDROMOpen(PB, DCE), 0);
    }

    void add_partition(int block, const std::string &type, uint32 first_block)
    {
        const auto entry = disc.begin() + 512 * block;
        // The image is full of a pattern, so the fields of the entry are set explicitly: the
        // signature, the first block at 8 and the type at 48. The type is copied with its
        // terminator, or the pattern would run on from the name.
        std::ranges::copy(Bytes{'P', 'M', 0, 0, 0, 0, 0, 0}, entry);
        store_be32(&entry[8], first_block);
        std::copy_n(type.c_str(), type.size() + 1, entry + 48);
    }

    Bytes disc_block(int n) const { return {disc.begin() + 512 * n, disc.begin() + 512 * (n + 1)}; }

    static void poll()
    {
        // Enough interrupts for the driver to look at the drive again.
        for (int i = 0; i < 121; i++)
            CDROMInterrupt();
    }

    ProgramFolder folder;
    Bytes disc = patterned_bytes(128 * 512);
};

TEST_F(CDROM, ShowsTheHFSPartitionAsTheWholeDisc)
{
    // A longer name that begins with the right one must not match.
    add_partition(1, "Apple_HFSX", 8);
    add_partition(2, "Apple_HFS", 65);
    open();
    EXPECT_EQ(added_drives, Numbers{0x0001FFC2});
    // Refused until something has been read.
    expect_calls(CDROMStatus, {{95, "", -18}});

    EXPECT_EQ(read(CDROMPrime, 512, 512), 0);
    // Block 1 of the partition is block 65 + 1 of the disc.
    EXPECT_EQ(peek(BUFFER, 512), disc_block(66));
    expect_calls(CDROMStatus, {{95, "", 0, "0400"}});
    EXPECT_EQ(write(CDROMPrime, 0, 512), -44);
    // The ROM is no place to read into.
    EXPECT_EQ(read(CDROMPrime, 0, 512, machine().rom_base), -50);

    // The disc ends at block 127, 62 blocks into the partition.
    poke(BUFFER, padded({}, 1024));
    EXPECT_EQ(read(CDROMPrime, 62 * 512, 1024), -50);
    EXPECT_EQ(peek(BUFFER, 1024), padded({}, 1024));
    EXPECT_EQ(read(CDROMPrime, 62 * 512, 512), 0);
    EXPECT_EQ(peek(BUFFER, 512), disc_block(127));
}

// The disc has 128 blocks. In 32 bits, the first partition would begin at block 16.
TEST_F(CDROM, PassesOverAnHFSPartitionThatBeginsPastTheDisc)
{
    add_partition(1, "Apple_HFS", 0x00800010);
    // Block 128 is the first one past the end, as the blocks run from 0 to 127.
    add_partition(2, "Apple_HFS", 128);
    add_partition(3, "Apple_HFS", 40);
    open();
    EXPECT_EQ(read(CDROMPrime, 0, 512), 0);
    EXPECT_EQ(peek(BUFFER, 512), disc_block(40));

    // Nor is a disc taken for an HFS one for such a partition alone.
    disc = patterned_bytes(128 * 512);
    add_partition(1, "Apple_HFS", 0x00800010);
    folder.write("disc", disc);
    // Call 76 with 0 asks for HFS discs only. The event that follows is for the first disc, whose
    // partition at block 40 was good.
    expect_calls(CDROMControl, {{76, "0000", 0}, {65, "", 0}});
    EXPECT_EQ(disk_events, Numbers{1});
    EXPECT_TRUE(CDROMMountVolume(drive.handle));
    poll();
    EXPECT_EQ(disk_events, Numbers{1});
    // With no usable partition, positions count from the start of the disc.
    EXPECT_EQ(read(CDROMPrime, 0, 512), 0);
    EXPECT_EQ(peek(BUFFER, 512), disc_block(0));
}

TEST_F(CDROM, TransfersAreInBlocksOfTheChosenSize)
{
    open();
    // 0x800 is 2048 bytes, and the refused 0x400 leaves it in force. A transfer must then begin
    // and end on a multiple of 2048.
    expect_calls(CDROMControl, {{79, "0800", 0}, {79, "0400", -50}});
    expect_calls(CDROMStatus, {{98, "", 0, "0800"}});
    EXPECT_EQ(read(CDROMPrime, 0, 512), -50);
    EXPECT_EQ(read(CDROMPrime, 512, 2048), -50);
    EXPECT_EQ(read(CDROMPrime, 2048, 2048), 0);
    EXPECT_EQ(peek(BUFFER, 512), disc_block(4));
}

TEST_F(CDROM, AnUnreadableMasterDirectoryBlockReadsAsZeros)
{
    // A device, whose end only the host knows. This one has nothing to give.
    PrefsReplaceString("cdrom", ProgramFolder::stick_path("cd:0").c_str());
    folder.write("cd:0", {});
    disc.clear();
    open();
    poke(BUFFER, padded({}, 513));
    // Only a read of exactly this one block, at 1024, is answered with zeros. A longer read from
    // there and a read of the block before it both fail.
    EXPECT_EQ(read(CDROMPrime, 1024, 512), 0);
    EXPECT_EQ(peek(BUFFER, 513), padded(Bytes(512), 513));
    EXPECT_EQ(read(CDROMPrime, 1024, 1024), -19);
    EXPECT_EQ(read(CDROMPrime, 512, 512), -19);
    EXPECT_EQ(read(CDROMPrime, 1024, 512, UNMAPPED), -50);
}

TEST_F(CDROM, CallsButNotTransfersFallBackOnTheFirstDrive)
{
    open();
    // There is no drive 9.
    choose_drive(9);
    // A value that can be recognised in the answer to call 21.
    CDROMIconAddr = 0x40803333;
    EXPECT_EQ(read(CDROMPrime, 0, 512), -56);
    // The order matters: 112 reads back the volume that 109 sets, and status call 70 below shows
    // the 03 that the refused 04 has not replaced.
    expect_calls(CDROMControl, {{5, "", 0},
                                {6, "", -20},
                                {21, "", 0, "40803333"},
                                {23, "", 0, "00000B01"},
                                {70, "03", 0},
                                {70, "04", -50},
                                {109, "40C0", 0},
                                {112, "", 0, "40C0"},
                                {113, "", 0, "00FF"},
                                {114, "", 0},
                                {126, "", 0, "0000"},
                                {102, "", -17}});
    expect_calls(CDROMStatus, {{8, "", 0, "0000 80 01 01 01 00000000 0000 0001 FFC2 0000 00000000"},
                               {70, "", 0, "0300"},
                               {96, "", 0, "0003"},
                               {120, "", 0, "00000000"},
                               {121, "", 0, "0300"},
                               {97, "", -18},
                               {43, "76657273", 0, "76657273 05208000"},    // 'vers'
                               {43, "77696465", 0, "77696465 0000"},        // 'wide'
                               {43, "626F6F74", 0, "626F6F74 0000FFC2"}});  // 'boot'
}

TEST_F(CDROM, EjectsADiscAndFindsTheNext)
{
    open();
    EXPECT_TRUE(drive.locked);
    call(CDROMControl, 80, hex("0001"));
    EXPECT_FALSE(drive.locked);
    call(CDROMControl, 80, hex("0000"));
    EXPECT_TRUE(drive.locked);

    // The eject can only work if the driver unlocks the disc first, since it was locked again just
    // above.
    expect_calls(CDROMControl, {{65, "", 0}, {7, "", 0}, {101, "", -65, "00000000 00000000 0000"}});
    poll();
    for (const uint16 code : {5, 80, 100, 103, 104, 105, 106, 107, 108})
        EXPECT_EQ(call(CDROMControl, code), -65) << code;
    EXPECT_EQ(read(CDROMPrime, 0, 512), -65);

    drive.has_disc = true;
    poll();
    EXPECT_EQ(disk_events, (Numbers{1, 1}));
    EXPECT_TRUE(drive.locked);
}

TEST_F(CDROM, CanBeToldToMountOnlyHFSDiscs)
{
    drive.has_disc = false;
    open();
    expect_calls(CDROMControl, {{76, "0000", 0}, {65, "", 0}});
    drive.has_disc = true;
    poll();
    EXPECT_EQ(disk_events, Numbers{});

    // The entry is in block 63, after blocks that hold only the pattern, so the search must not
    // give up at the first block that is no entry.
    add_partition(63, "Apple_HFS", 64);
    folder.write("disc", disc);
    // Not the handle that the driver was given, so it is not the driver's drive.
    EXPECT_FALSE(CDROMMountVolume(&drive));
    EXPECT_TRUE(CDROMMountVolume(drive.handle));
    poll();
    EXPECT_EQ(disk_events, Numbers{1});
}

TEST_F(CDROM, GivesTheTableOfContentsInBCD)
{
    open();
    expect_calls(CDROMControl, {{100, "0001", 0, "09 11 0000"},
                                {100, "0002", 0, "451020 00"},
                                {100, "0005", 0, "0001 0001 0009 04 000200"},
                                {100, "0004", -50},
                                {100, "0003 70000000 0028 09", -50}});

    // Each entry takes four bytes, the control bits and then the time in BCD, and the lead-out
    // comes last. Room for 7 bytes gives one whole entry. The track is in BCD too, so 10 is the
    // tenth, 12 is past the last, and 0A is no number.
    const std::pair<std::string, const char *> lists[] = {
        {"0028 09", "04000200 00123456 02300074 00451020"},
        {"0008 10", "00123456 02300074"},
        {"0007 10", "00123456"},
        {"0000 09", ""},
        {"0028 12", ""},
        {"0028 0A", ""},
    };
    for (const auto &[room_and_track, list] : lists) {
        poke(BUFFER, padded({}, 40));
        EXPECT_EQ(call(CDROMControl, 100, hex("0003 00100000" + room_and_track)), 0);
        EXPECT_EQ(peek(BUFFER, 40), padded(hex(list), 40)) << room_and_track;
    }
}

TEST_F(CDROM, ATableWithoutALeadOutEndsAtItsLastDescriptor)
{
    // A header of 4 bytes and 100 descriptors of 8, none of them for the lead-out track, AA. The
    // search must stop there: the list has 100 entries, 400 bytes, although the room given is
    // larger.
    drive.toc = Bytes(804, 1);
    open();
    poke(BUFFER, padded({}, 404));
    expect_calls(CDROMControl,
                 {{100, "0003 00100000 FFFC 01", 0}, {104, "0002 00000005 0000", -50}});
    EXPECT_EQ(peek(BUFFER, 404), padded(Bytes(400, 1), 404));
}

TEST_F(CDROM, TurnsAudioCallsIntoOrdersToTheDrive)
{
    open();
    // The position is a block number, a BCD time or a BCD track, by the first word. 0x11DE is 4574
    // frames, at 75 a second 1:00:74. A row that gives no order sets the stop for the next play:
    // after track 10 is where track 11 begins, 30:00:74. The digit A in 1A is no BCD and becomes
    // 255.
    const struct {
        uint16 code;
        const char *param;
        int16 result;
        const char *orders;
    } cases[] = {
        {104, "0000 000011DE 0000", 0, "play 1 0 74 45 10 20;"},
        {103, "0001 00123456 0001", 0, "play 12 34 56 45 10 20;"},
        {104, "0002 00000010 0001", 0, ""},  // Stop after track 10.
        {103, "0002 00000009 0000", 0, "play 0 2 0 30 0 74;pause;"},
        {106, "0002 00000011", 0, ""},  // Stop after the last track.
        {104, "0002 00000010 0000", 0, "play 12 34 56 45 10 20;"},
        {105, "00000001", 0, "pause;"},
        {105, "00000000", 0, "resume;"},
        {108, "0000 0000004B 0000", 0, "scan 0 1 0;"},
        {108, "0001 00011A02 0001", 0, "rewind 1 255 2;"},
        {106, "0000 00000000", 0, "stop 45 10 20;"},
        {105, "00000002", -50, ""},
        {103, "0003", -50, ""},
        {106, "0003", -50, ""},
        {108, "0003", -50, ""},
    };
    for (const auto &[code, param, result, orders] : cases) {
        drive.orders.clear();
        drive.works = true;
        EXPECT_EQ(call(CDROMControl, code, hex(param)), result) << param;
        EXPECT_EQ(drive.orders, orders) << param;

        drive.works = false;
        // A failing drive shows only in calls that give it an order.
        EXPECT_EQ(call(CDROMControl, code, hex(param)), *orders ? -50 : result) << param;
    }
}

TEST_F(CDROM, ReportsWhereAndHowItIsPlaying)
{
    open();
    // The drive's binary times come back in BCD, the one within the track before the one on the
    // disc. Of the play mode F5, only the low four bits are kept.
    expect_calls(CDROMControl, {{101, "", 0, "02 10 01 011104 134560 00"},
                                {107, "", 0, "00 09 02 134560"},
                                {104, "0000 00000000 0000 00F5", 0},
                                {107, "", 0, "00 05 02 134560"}});

    for (const auto &[status, code] : {std::pair{0x12, 1U}, {0x13, 3U}, {0x14, 4U}, {0x15, 5U}}) {
        drive.audio_status = status;
        call(CDROMControl, 107);
        EXPECT_EQ(mac_read8(PARAM), code);
    }
    drive.works = false;
    expect_calls(CDROMControl, {{101, "", -36}, {107, "", -50}});
}

}  // namespace
