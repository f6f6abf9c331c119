// The whole machine: the real executable on the check ROMs, with a scripted controller.
//
// A script is played in real time, and the 68k may be any distance behind it. So each one holds
// only what waits safely for the Mac: fewer key events than the keyboard's ring holds, no more
// motion than fits a packet, and no click that ends. Its last key makes the ROM shut down.
#include "check_rom/screenshot.h"
#include "support/bytes.h"
#include "support/emulator.h"
#include "support/floppy_copy.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

constexpr char FLOPPY[] = "floppy.dsk", HARD_DISK[] = "disk.hfv", XPRAM[] = "QuilloryII.xpram";
constexpr std::size_t FLOPPY_SIZE = 1440 * 1024, HARD_DISK_SIZE = 4 * 1024 * 1024;
constexpr std::size_t LABEL_POSITION = 1024, PATTERN_POSITION = 4096, PATTERN_SIZE = 2048;
constexpr std::size_t XPRAM_SIZE = 256, BOOT_BYTES = 0x78, START_COUNT_BYTE = 0xFF;

constexpr Screenshot::Colour WHITE = 0xFFF, RED = 0xF00, GREEN = 0x0F0, BLUE = 0x00F;
constexpr int POINTER_X = 440, POINTER_Y = 60;

// The emulator is run in a zone other than Greenwich's, since the Mac's clock keeps local time.
constexpr char TIME_ZONE[] = "EAST-5";
constexpr long long MAC_TIME_AT_UNIX_EPOCH = 2082844800LL + 5 * 3600;

enum Line { FLOPPY_LINE = 3, HARD_DISK_LINE, CLOCK_LINE, XPRAM_LINE };

constexpr char JUST_SHUT_DOWN[] = "0 START\n"
                                  "1 -\n";

// Types "Hi", moves by (-78, 100) with the stick and the d-pad, and holds the button down.
constexpr char TYPE_MOVE_AND_PRESS[] = "0 SELECT\n"
                                       "1 -\n"
                                       "2 CIRCLE\n"
                                       "3 CIRCLE+UP\n"
                                       "4 -\n"
                                       "5 SQUARE\n"
                                       "6 -\n"
                                       "7 CIRCLE\n"
                                       "8 -\n"
                                       "9 CIRCLE\n"
                                       "10 -\n"
                                       "11 SELECT\n"
                                       "12 - 0 255\n"
                                       "32 - 128 160\n"
                                       "42 RIGHT\n"
                                       "44 CROSS+START\n"
                                       "45 CROSS\n";

// A blank disk, as the ROM leaves it.
Bytes checked_disk(std::size_t size, int drive, const std::string &note)
{
    Bytes disk(size);
    std::ranges::copy("Quillory II test" + note, &disk[LABEL_POSITION]);
    for (std::size_t i = 0; i < PATTERN_SIZE; i++)
        disk[PATTERN_POSITION + i] = (drive + i) % 251;
    return disk;
}

uint32 mac_time()
{
    const auto now = std::chrono::system_clock::now();
    return uint32(std::chrono::system_clock::to_time_t(now) + MAC_TIME_AT_UNIX_EPOCH);
}

class CheckRom : public testing::Test {
protected:
    CheckRom() { setenv("TZ", TIME_ZONE, true); }

    void insert_rom(const std::string &version)
    {
        std::filesystem::copy_file(ROM_FOLDER "/" + version + ".rom", folder.path() / "mac.rom");
    }

    void insert_blank_disks()
    {
        folder.write(FLOPPY, Bytes(FLOPPY_SIZE));
        folder.write(HARD_DISK, Bytes(HARD_DISK_SIZE));
    }

    Emulator start(const std::string &script)
    {
        folder.write("pad.txt", {script.begin(), script.end()});
        start_time_ = mac_time();
        return Emulator({"--headless", "--pad", folder.path() / "pad.txt", "--screenshot",
                         folder.path() / "lcd.png", folder.path()});
    }

    Screenshot finish(Emulator &&emulator)
    {
        const Outcome outcome = emulator.wait_for_end();
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, "");
        return Screenshot(folder.path() / "lcd.png");
    }

    // The text on the screen, with the clock's reading checked and replaced by "N".
    Lines text_of(const Screenshot &screen) const
    {
        Lines lines = screen.lines();
        std::string &line = lines.at(CLOCK_LINE);
        const std::size_t first = line.find_first_of("0123456789");
        std::size_t length;
        const uint32 seconds = std::stoul(line.substr(first), &length);
        EXPECT_GE(seconds, start_time_);
        EXPECT_LE(seconds, mac_time());
        line.replace(first, length, "N");
        return lines;
    }

    // Says where the two differ, in place of printing megabytes.
    void expect_file(const char *name, const Bytes &expected) const
    {
        const Bytes bytes = folder.read(name);
        EXPECT_TRUE(bytes == expected)
            << name << " differs from byte "
            << std::ranges::mismatch(bytes, expected).in1 - bytes.begin();
    }

    void expect_traces_of_typing_and_moving(const Screenshot &screen) const
    {
        EXPECT_EQ(screen.pointer(), (Screenshot::Pointer{POINTER_X - 78, POINTER_Y + 100, RED}));
        EXPECT_EQ(
            (std::vector{screen.pixel(430, 15), screen.pixel(442, 15), screen.pixel(454, 15)}),
            (std::vector{RED, GREEN, BLUE}));

        expect_file(FLOPPY, checked_disk(FLOPPY_SIZE, 1, "Hi"));
        expect_file(HARD_DISK, checked_disk(HARD_DISK_SIZE, 2, "Hi"));
        Bytes xpram(XPRAM_SIZE);
        xpram[START_COUNT_BYTE] = 1;
        expect_file(XPRAM, xpram);
    }

    const ProgramFolder folder;

private:
    uint32 start_time_ = 0;
};

TEST_F(CheckRom, The32BitMachinePassesEveryCheckAndPowersOff)
{
    insert_rom("067c");
    insert_blank_disks();
    const Screenshot screen = finish(start(TYPE_MOVE_AND_PRESS));

    const Lines expected{
        "Start-up           ok       68030, 14 MB, 32-bit addresses",
        "Drivers            ok       .Sony, .Disk, .AppleCD",
        "Video card         ok       480 x 272, 16 bits a pixel",
        "Floppy disk        ok       drive 1, written and read",
        "Hard disk          ok       drive 2, 8192 blocks, written and read",
        "Clock              ok       N seconds since 1904",
        "Parameter RAM      ok       start number 1",
        "60 Hz interrupt    ok       ticking, with VBL tasks",
        "Time Manager       ok       a task after 50 ms",
        "Desktop Bus        ok       keyboard and mouse",
        "Typed   Hi_",
        "It is now safe to quit.",
    };
    EXPECT_EQ(text_of(screen), expected);
    expect_traces_of_typing_and_moving(screen);
}

TEST_F(CheckRom, The24BitMachinePassesItsChecksAndIsLeftThroughHome)
{
    insert_rom("0276");
    insert_blank_disks();
    Emulator emulator = start(TYPE_MOVE_AND_PRESS);

    // It has no power switch. The note on the hard disk is the last thing that the ROM writes.
    const std::size_t note = LABEL_POSITION + 16;
    while (emulator.is_running() && folder.read(HARD_DISK).at(note) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(emulator.is_running());
    emulator.press_ctrl_c();
    const Screenshot screen = finish(std::move(emulator));

    const Lines expected{
        "Start-up           ok       68000, 4 MB, 24-bit addresses",
        "Drivers            ok       .Sony, .Disk, .AppleCD",
        "Video card         skipped  this machine has no slots",
        "Floppy disk        ok       drive 1, written and read",
        "Hard disk          ok       drive 2, 8192 blocks, written and read",
        "Clock              ok       N seconds since 1904",
        "Parameter RAM      ok       start number 1",
        "60 Hz interrupt    ok       ticking",
        "Time Manager       ok       a task after 50 ms",
        "Desktop Bus        ok       keyboard and mouse",
        "Typed   Hi_",
        "It is now safe to quit.",
    };
    EXPECT_EQ(text_of(screen), expected);
    expect_traces_of_typing_and_moving(screen);
}

TEST_F(CheckRom, ASecondRunFindsWhatTheFirstLeft)
{
    insert_rom("067c");
    folder.write(HARD_DISK, Bytes(HARD_DISK_SIZE));
    finish(start(TYPE_MOVE_AND_PRESS));
    const Screenshot screen = finish(start(JUST_SHUT_DOWN));

    const Lines lines = text_of(screen);
    EXPECT_EQ(lines.at(FLOPPY_LINE), "Floppy disk        skipped  no image");
    EXPECT_EQ(lines.at(XPRAM_LINE), "Parameter RAM      ok       start number 2");
    EXPECT_EQ(screen.pointer(), (Screenshot::Pointer{POINTER_X, POINTER_Y, WHITE}));
    expect_file(HARD_DISK, checked_disk(HARD_DISK_SIZE, 1, ""));
}

// Both ways out, power-off and HOME, leave the header's sum true for the tools that check it.
TEST_F(CheckRom, AFloppyCopyIsStillOneHoweverTheProgramEnds)
{
    constexpr std::size_t BLOCKS_SIZE = 800 * 1024;
    constexpr std::size_t NOTE = FLOPPY_COPY_HEADER + LABEL_POSITION + 16;
    for (const auto &[version, through_home] : {std::pair{"067c", false}, {"0276", true}}) {
        SCOPED_TRACE(version);
        std::filesystem::remove(folder.path() / "mac.rom");
        insert_rom(version);
        const Bytes before = floppy_copy(Bytes(BLOCKS_SIZE));
        folder.write(FLOPPY, before);

        // The 68000 machine has no power switch, and the note is the last thing that it writes.
        Emulator emulator = start(TYPE_MOVE_AND_PRESS);
        while (through_home && emulator.is_running() && folder.read(FLOPPY).at(NOTE) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (through_home)
            emulator.press_ctrl_c();
        const Lines lines = text_of(finish(std::move(emulator)));
        EXPECT_EQ(lines.at(FLOPPY_LINE), "Floppy disk        ok       drive 1, written and read");

        const FloppyCopy copy = parts_of_floppy_copy(folder.read(FLOPPY));
        const Bytes blocks = checked_disk(BLOCKS_SIZE, 1, "Hi");
        EXPECT_TRUE(copy.blocks == blocks);
        EXPECT_EQ(copy.checksum, floppy_copy_checksum(blocks));
        EXPECT_TRUE(copy.tags == parts_of_floppy_copy(before).tags);
    }
}

TEST_F(CheckRom, SomeonesOwnDisksAndSettingsAreLeftAlone)
{
    const Bytes floppy = patterned_bytes(FLOPPY_SIZE);
    Bytes hard_disk(HARD_DISK_SIZE), xpram = patterned_bytes(XPRAM_SIZE);
    hard_disk[0xFFFF] = 1;
    insert_rom("067c");
    folder.write(FLOPPY, floppy);
    folder.write(HARD_DISK, hard_disk);
    folder.write(XPRAM, xpram);

    const Lines lines = text_of(finish(start(JUST_SHUT_DOWN)));
    EXPECT_EQ(lines.at(FLOPPY_LINE), "Floppy disk        ok       drive 1, in use: only read");
    EXPECT_EQ(lines.at(HARD_DISK_LINE),
              "Hard disk          ok       drive 2, 8192 blocks, in use: only read");
    expect_file(FLOPPY, floppy);
    expect_file(HARD_DISK, hard_disk);

    // Start-up itself sets the boot drive and driver.
    std::fill_n(&xpram[BOOT_BYTES], 4, 0);
    xpram[START_COUNT_BYTE]++;
    expect_file(XPRAM, xpram);
}

}  // namespace
