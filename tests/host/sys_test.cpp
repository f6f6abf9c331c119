/*
 * Exercises the host's image files: finding them by name, opening them, and moving blocks at
 * offsets that do not count a header. Most tests write a file into a temporary folder, open it by
 * its path there, and compare the file with a copy changed in the same way. The handles close
 * themselves, which matters where closing a file changes it. Messages to the user are captured
 * from stderr and compared in full.
 */
#include "host/sys.h"

#include "host/prefs.h"
#include "support/file_size_limit.h"
#include "support/floppy_copy.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Bytes = ProgramFolder::Bytes;
using Names = std::vector<std::string>;
using Handle = std::unique_ptr<void, decltype(&Sys_close)>;

class Images : public testing::Test {
protected:
    Images() { PrefsInit(); }

    // A failed open gives an empty handle, for which unique_ptr does not call Sys_close.
    static Handle open(const std::string &name, bool read_only = false)
    {
        return {Sys_open(ProgramFolder::stick_path(name).c_str(), read_only), Sys_close};
    }

    // Each must also open.
    static Names found(const char *key)
    {
        Names names;
        for (int index = 0; const char *path = PrefsFindString(key, index); ++index) {
            // Cuts off the folder's prefix, so that the tests can compare bare names.
            names.emplace_back(path + ProgramFolder::stick_path("").size());
            EXPECT_TRUE(Handle(Sys_open(path, false), Sys_close)) << path;
        }
        return names;
    }

    ProgramFolder folder;
    Bytes block = Bytes(512, 0xA5);
};

TEST_F(Images, ScanFindsThemByAnyPartOfTheName)
{
    // This name has 227 characters and its path just fits; the Z put before it below makes the
    // path one too long.
    const std::string longest = std::string(223, 'Z') + ".DSK";
    const Names files{"game.dsk",    "A.DSK.OLD", "x.dsk.hfv", "System~1.hfv",
                      "{\xE4|}.Hfv", "disk.img",  longest,     "Z" + longest};
    for (const std::string &name : files)
        folder.write(name, block);

    // Both scans are captured together, so the message about the long path must come only once.
    testing::internal::CaptureStderr();
    SysAddFloppyPrefs();
    SysAddDiskPrefs();
    // Two drivers writing one file would corrupt it, so a name with both is a hard disk alone.
    EXPECT_EQ(found("floppy"), (Names{"A.DSK.OLD", "game.dsk", longest}));
    // The order ignores case, and a match may be in either case too. The file disk.img is in
    // neither list.
    EXPECT_EQ(found("disk"), (Names{"System~1.hfv", "x.dsk.hfv", "{\xE4|}.Hfv"}));

    // With one more character, the path does not fit in 256 bytes.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot open " + ProgramFolder::stick_path("Z" + longest) +
                  ": the path is longer than 255 characters.\n");
}

TEST_F(Images, OffsetsStartAfterTheHeader)
{
    // Normally the header is what is left over from whole blocks: 4196 bytes are 8 blocks and 100
    // bytes. The second size would leave 340, but its header is 84 bytes; the other 838400 hold
    // 1637 whole blocks, or 838144 bytes, and the last 256 are not counted.
    const struct {
        std::size_t file_size, header_size, data_size;
    } cases[] = {{1474560, 0, 1474560}, {838484, 84, 838144}, {4096 + 100, 100, 4096}};

    for (const auto &[file_size, header_size, data_size] : cases) {
        SCOPED_TRACE(file_size);
        Bytes file = patterned_bytes(file_size);
        folder.write("a.dsk", file);
        const Handle image = open("a.dsk");
        EXPECT_EQ(SysGetFileSize(image.get()), data_size);
        EXPECT_FALSE(SysIsReadOnly(image.get()) || SysIsFixedDisk(image.get()));

        ASSERT_EQ(Sys_read(image.get(), block.data(), 512, 512), 512);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), &file[header_size + 512]));

        // A write is in the file at once, not when the image is closed.
        ASSERT_EQ(Sys_write(image.get(), block.data(), 2048, 512), 512);
        // The same change is made to the copy, and the whole file is compared while the image is
        // still open, so a stray write anywhere would show.
        std::ranges::copy(block, &file[header_size + 2048]);
        EXPECT_TRUE(folder.read("a.dsk") == file);
    }
}

TEST_F(Images, AFloppyCopysSumIsTrueOnceItIsClosed)
{
    for (const std::size_t size : {409600, 819200}) {
        SCOPED_TRACE(size);
        Bytes blocks = patterned_bytes(size, 2);
        const Bytes file = floppy_copy(blocks);
        folder.write("copy.dsk", file);
        {
            // The inner scope closes the image before the file is read back, as the sum need not
            // be true until then.
            const Handle image = open("copy.dsk");
            ASSERT_EQ(SysGetFileSize(image.get()), size);
            ASSERT_EQ(Sys_read(image.get(), block.data(), size - 512, 512), 512);
            ASSERT_EQ(Sys_write(image.get(), block.data(), size - 1024, 512), 512);
        }
        // Repeats on the copy what was done to the image: the last block now also stands in the
        // one before it.
        std::ranges::copy(blocks.end() - 512, blocks.end(), blocks.end() - 1024);
        const FloppyCopy copy = parts_of_floppy_copy(folder.read("copy.dsk"));
        EXPECT_TRUE(copy.blocks == blocks);
        EXPECT_EQ(copy.checksum, floppy_copy_checksum(blocks));
        EXPECT_TRUE(copy.tags == parts_of_floppy_copy(file).tags);
    }

    // One that is only read is left as it was, even with a false sum.
    Bytes file = floppy_copy(Bytes(409600));
    file[0x48] ^= 1;
    folder.write("copy.dsk", file);
    // The temporary handle is closed at the end of this statement, so the next line sees the file
    // after closing.
    ASSERT_EQ(Sys_read(open("copy.dsk").get(), block.data(), 0, 512), 512);
    EXPECT_TRUE(folder.read("copy.dsk") == file);
}

TEST_F(Images, OffsetsHave64Bits)
{
    constexpr uint64 FAR = 5ull << 30;
    folder.write("big.hfv", {});
    // Makes the file long without writing its blocks, so they read as zeros.
    std::filesystem::resize_file(folder.path() / "big.hfv", FAR + 512);
    const Handle image = open("big.hfv");
    EXPECT_EQ(SysGetFileSize(image.get()), FAR + 512);
    ASSERT_EQ(Sys_write(image.get(), block.data(), FAR, 512), 512);

    Bytes back(512);
    // Cut to 32 bits, 5 GiB becomes 1 GiB. Had the write lost its upper bits, it would have landed
    // there, so these bytes must still be zero.
    ASSERT_EQ(Sys_read(image.get(), back.data(), uint32(FAR), 512), 512);
    EXPECT_EQ(back, Bytes(512));
    ASSERT_EQ(Sys_read(image.get(), back.data(), FAR, 512), 512);
    EXPECT_EQ(back, block);
}

TEST_F(Images, FailedTransfersGiveAShortCountOrAnError)
{
    folder.write("a.dsk", Bytes(1024));
    const Handle image = open("a.dsk");
    const Handle locked = open("a.dsk", true);

    EXPECT_TRUE(SysIsReadOnly(locked.get()));
    EXPECT_LT(Sys_write(locked.get(), block.data(), 0, 512), 0);
    // As an unsigned offset this is 512 short of 2^64, so adding a length or a header to it can
    // wrap round to the start of the file.
    EXPECT_LT(Sys_write(image.get(), block.data(), uint64(-512), 512), 0);
    EXPECT_EQ(folder.read("a.dsk"), Bytes(1024));
    // Only 24 of the 1024 bytes lie past offset 1000.
    EXPECT_EQ(Sys_read(image.get(), block.data(), 1000, 512), 24);

    int straddling, beyond;
    {
        // The first write has room for 88 bytes of its 512, the second for none. The results are
        // checked after the limit is lifted, as it could also cut off what a failed check prints.
        const FileSizeLimit full(600);
        straddling = Sys_write(image.get(), block.data(), 512, 512);
        beyond = Sys_write(image.get(), block.data(), 1024, 512);
    }
    EXPECT_LT(straddling, 512);
    EXPECT_LT(beyond, 0);

    std::filesystem::remove(folder.path() / "a.dsk");
    // The open handle alone would still take the write, so the missing name has to be noticed.
    EXPECT_LT(Sys_write(image.get(), block.data(), 0, 512), 0);
}

TEST_F(Images, OneThatCannotBeUsedIsNamedWithTheReason)
{
    std::filesystem::create_directory(folder.path() / "Old.dsk");
    folder.write("empty.hfv", {});
    folder.write("Short.hfv", Bytes(511));
    folder.write("real.img", Bytes(512));
    // The target is a good image of one block, so the link itself is the only reason to refuse it.
    std::filesystem::create_symlink("real.img", folder.path() / "Link.hfv");
    const std::pair<std::string, std::string> cases[] = {
        {"Link.hfv", "quillory: Link.hfv: symbolic links are not followed\n"},
        {"missing.dsk", "Cannot open %s for reading and writing.\n"},
        {"Old.dsk", "Cannot use %s as a disk: it is a folder.\n"},
        {"empty.hfv", "Cannot use %s as a disk: it is shorter than one block of 512 bytes.\n"},
        {"Short.hfv", "Cannot use %s as a disk: it is shorter than one block of 512 bytes.\n"},
    };
    for (const auto &[name, message] : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(open(name));
        std::string expected = message;
        // The message about the link has no placeholder, as it gives the bare name.
        if (const std::size_t path = expected.find("%s"); path != expected.npos)
            expected.replace(path, 2, ProgramFolder::stick_path(name));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    }
    // One byte more makes a whole block, the smallest image that opens.
    folder.write("Short.hfv", Bytes(512));
    EXPECT_TRUE(open("Short.hfv"));
}

TEST_F(Images, DevicesAndNullHandlesAreFixedAndLocked)
{
    const Handle device = open("", true);
    ASSERT_TRUE(device);
    EXPECT_EQ(SysGetFileSize(device.get()), 0u);
    // Without a handle the size is 1, not the 0 of a device.
    EXPECT_EQ(SysGetFileSize(nullptr), 1u);
    for (void *handle : {device.get(), static_cast<void *>(nullptr)})
        EXPECT_TRUE(SysIsReadOnly(handle) && SysIsFixedDisk(handle));

    // Transfers without a handle move nothing, but they are not errors, which would be negative.
    EXPECT_EQ(Sys_read(nullptr, block.data(), 0, 512), 0);
    EXPECT_EQ(Sys_write(nullptr, block.data(), 0, 512), 0);
    // Called directly, since a Handle would never pass null to it.
    Sys_close(nullptr);
}

}  // namespace
