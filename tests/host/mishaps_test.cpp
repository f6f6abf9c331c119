// What may go wrong with a disk image, as the Mac in the real executable sees it. The 68k side is
// disk_writer.S.
#include "byte_order.h"
#include "mac_os.h"
#include "machine.h"
#include "support/emulator.h"
#include "support/file_size_limit.h"
#include "support/program_folder.h"
#include "support/rom_image.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr char IMAGE[] = "disk.hfv", XPRAM[] = "QuilloryII.xpram";
// The emulator prints this once for each write that succeeded, so the tests both count it and wait
// for it.
constexpr char WRITTEN[] = "Illegal instruction";
constexpr uint32 CHUNK_SIZE = 0x1000, CHUNKS = 16, IMAGE_SIZE = CHUNKS * CHUNK_SIZE;
constexpr uint32 RESULT_BYTE = 0x10;

// The entry at 0x2A gets a six-byte jump, the opcode and then a 32-bit address. The jump needs the
// absolute address of the program, but the image takes offsets, so the program is put at its
// address less ROM_BASE.
Bytes disk_writer_rom()
{
    constexpr uint32 RESET_ENTRY = 0x2A, ROM_BASE = 0x400000;
    std::ifstream program(DISK_WRITER_FILE, std::ios::binary);
    RomImage rom(ROM_VERSION_CLASSIC, 0x80000);
    rom.put(RESET_ENTRY, hex("4EF9"));  // JMP
    rom.put_long(RESET_ENTRY + 2, DISK_WRITER_ADDRESS);
    rom.put(DISK_WRITER_ADDRESS - ROM_BASE, {std::istreambuf_iterator<char>(program), {}});
    return rom.bytes;
}

// The writes that the Mac was told had succeeded.
uint32 writes_in(const Outcome &outcome)
{
    uint32 count = 0;
    // Stepping one past each match keeps find from returning the same one again.
    for (std::size_t at = 0; (at = outcome.errors.find(WRITTEN, at)) != std::string::npos; at++)
        count++;
    return count;
}

class Mishaps : public testing::Test {
protected:
    Mishaps()
    {
        folder.write("mac.rom", disk_writer_rom());
        folder.write(IMAGE, Bytes(IMAGE_SIZE));
    }

    // This body runs before the folder member is destroyed, so the folder is writable again by
    // then, whatever a test did to it.
    ~Mishaps() override { fs::permissions(folder.path(), fs::perms::owner_all); }

    Emulator start() const { return Emulator({"--headless", folder.path()}); }

    // The result on which the Mac gave up.
    int16 result_of(const Outcome &outcome) const
    {
        EXPECT_EQ(outcome.status, 0);
        // The result is kept as one signed byte, so 0xEC is read back as -20, which is writErr.
        return int8(folder.read(XPRAM).at(RESULT_BYTE));
    }

    // Each chunk holds the last write to it that succeeded, but for the one under way at the end.
    void expect_writes_in_image(uint32 writes) const
    {
        const Bytes image = folder.read(IMAGE);
        // Write n fills chunk (n - 1) % 16 with the number n. After 20 writes, n runs from 20 down
        // to 6: write 5 lies in chunk 4, which write 21 may already be changing. The sum on the
        // left keeps the unsigned arithmetic from wrapping when there are few writes.
        for (uint32 n = writes; n > 0 && n + CHUNKS > writes + 1; n--) {
            const uint32 start = (n - 1) % CHUNKS * CHUNK_SIZE;
            ASSERT_GE(image.size(), start + CHUNK_SIZE);
            for (uint32 offset = start; offset < start + CHUNK_SIZE; offset += 4)
                ASSERT_EQ(load_be32(&image[offset]), n) << "at byte " << offset;
        }
    }

    // False if the programs that we start could write to it all the same.
    static bool make_read_only(const fs::path &path)
    {
        // A folder needs the execute bit, or the files in it could not be reached at all.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);  // For when we are root.
        // Dropping the capability from the bounding set takes effect when a program is executed,
        // so a child has to be asked, not this process.
        return std::system(("test ! -w '" + path.string() + "'").c_str()) == 0;
    }

    const ProgramFolder folder;
};

TEST_F(Mishaps, ATransferThatRunsPastTheEndOfASmallImageIsRefused)
{
    // Three chunks fit. The fourth would run from 12288 to 16384 in a file of 13312 bytes, and it
    // must neither be cut short nor make the file longer.
    constexpr uint32 SIZE = 3 * CHUNK_SIZE + 1024;
    folder.write(IMAGE, Bytes(SIZE));
    const Outcome outcome = start().wait_for_end();
    EXPECT_EQ(result_of(outcome), paramErr);
    EXPECT_EQ(writes_in(outcome), 3U);
    expect_writes_in_image(3);
    EXPECT_EQ(folder.read(IMAGE).size(), SIZE);
}

TEST_F(Mishaps, AnImageTooShortForABlockIsNamedAndLeftOut)
{
    for (const uint32 size : {0U, 1U, 511U}) {
        SCOPED_TRACE(size);
        folder.write(IMAGE, Bytes(size));
        const Outcome outcome = start().wait_for_end();
        EXPECT_EQ(result_of(outcome), nsDrvErr);
        EXPECT_NE(outcome.errors.find(ProgramFolder::stick_path(IMAGE) +
                                      " as a disk: it is shorter than one block"),
                  std::string::npos)
            << outcome.errors;
        EXPECT_EQ(folder.read(IMAGE).size(), size);
    }
}

TEST_F(Mishaps, AnImageThatVanishesTakesNoMoreWrites)
{
    Emulator emulator = start();
    ASSERT_TRUE(emulator.wait_for_error(WRITTEN));
    // Linux lets writes to an open file succeed after its name is removed, so the Mac gets an
    // error only if the emulator looks for this.
    fs::remove(folder.path() / IMAGE);
    EXPECT_EQ(result_of(emulator.wait_for_end()), writErr);
}

TEST_F(Mishaps, AWriteForWhichThereIsNoRoomFails)
{
    // The sixth write starts at 20480, where there is room for nothing or for one block of its
    // eight. Both must count as a failure.
    for (const uint32 room : {5 * CHUNK_SIZE, 5 * CHUNK_SIZE + 512}) {
        std::optional<FileSizeLimit> full(room);
        Emulator emulator = start();
        // The emulator was started under the limit and keeps it; only this process is freed.
        full.reset();
        const Outcome outcome = emulator.wait_for_end();
        EXPECT_EQ(result_of(outcome), writErr);
        EXPECT_EQ(writes_in(outcome), 5U);
        expect_writes_in_image(5);
    }
}

TEST_F(Mishaps, CtrlCLosesNoWriteThatSucceeded)
{
    for (int attempt = 0; attempt < 5; attempt++) {
        // A blank image each time, so that numbers left by the last attempt cannot pass for new
        // writes. The signal lands at a different moment in each attempt.
        folder.write(IMAGE, Bytes(IMAGE_SIZE));
        Emulator emulator = start();
        ASSERT_TRUE(emulator.wait_for_error(WRITTEN));
        emulator.press_ctrl_c();
        const Outcome outcome = emulator.wait_for_end();
        EXPECT_EQ(result_of(outcome), noErr);
        expect_writes_in_image(writes_in(outcome));
    }
}

TEST_F(Mishaps, AReadOnlyImageIsNamedAndLeftOut)
{
    if (!make_read_only(folder.path() / IMAGE))
        GTEST_SKIP() << "Permissions do not bind this user.";
    const Outcome outcome = start().wait_for_end();
    EXPECT_EQ(result_of(outcome), nsDrvErr);
    // The whole output is compared, so no second message may appear.
    EXPECT_EQ(outcome.errors, "Cannot use " + ProgramFolder::stick_path(IMAGE) +
                                  " as a disk: it is read-only, and a disk must be writable.\n");
}

TEST_F(Mishaps, AReadOnlyFolderCostsOnlyParameterRam)
{
    // Two chunks end the run soon, as the third write is refused. Existing files in a read-only
    // folder can still be written, but parameter RAM needs a new one.
    folder.write(IMAGE, Bytes(2 * CHUNK_SIZE));
    if (!make_read_only(folder.path()))
        GTEST_SKIP() << "Permissions do not bind this user.";
    const Outcome outcome = start().wait_for_end();
    // The status is checked here because result_of expects 0 and reads the file that could not be
    // saved.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("Cannot save parameter RAM"), std::string::npos);
    EXPECT_EQ(writes_in(outcome), 2U);
    expect_writes_in_image(2);
}

}  // namespace
