/*
 * Checks how the 256 bytes of parameter RAM travel between XPRAM and their file in the program
 * folder. XPRAMInit loads them, SaveXPRAM and XPRAMExit write them, and ZapPRAM removes the file.
 * Each case works in a ProgramFolder of its own and compares both the bytes and what the folder
 * holds afterwards.
 */
#include "host/xpram.h"

#include "support/file_size_limit.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bytes = ProgramFolder::Bytes;
using Names = std::vector<std::string>;

constexpr char FILE_NAME[] = "QuilloryII.xpram";

TEST(ParameterRam, AFileOfAnyLengthIsLoadedAndSavedAs256Bytes)
{
    for (const std::size_t size : {256, 10, 300, 0}) {
        SCOPED_TRACE(size);
        const ProgramFolder folder;
        Bytes bytes = patterned_bytes(size);
        if (size)
            folder.write(FILE_NAME, bytes);

        XPRAMInit();
        // This gives the expected contents: 10 bytes are filled up with zeros, 300 are cut to 256,
        // and without a file all are zero.
        bytes.resize(256);
        EXPECT_EQ(Bytes(XPRAM.begin(), XPRAM.end()), bytes);

        XPRAM[255] = ++bytes[255];
        XPRAMExit();
        EXPECT_EQ(folder.read(FILE_NAME), bytes);

        ZapPRAM();
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

// Out of room at the start or in the middle, a save leaves the older file whole, or none where
// there was none, and nothing beside it.
TEST(ParameterRam, AFailedSaveLeavesTheOlderFileOrNone)
{
    for (const bool older : {true, false}) {
        for (const rlim_t room : {0, 100}) {
            SCOPED_TRACE(testing::Message() << "older " << older << ", room " << room);
            const ProgramFolder folder;
            if (older)
                folder.write(FILE_NAME, patterned_bytes(256));
            XPRAMInit();
            // A second pattern tells the new contents from the older file's, so a partial
            // overwrite would show.
            std::ranges::copy(patterned_bytes(256, 2), XPRAM.begin());
            bool saved;
            {
                // The block ends the limit's lifetime before the results are checked.
                const FileSizeLimit full(room);
                saved = SaveXPRAM();
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(folder.names(), older ? Names{FILE_NAME} : Names{});
            EXPECT_EQ(folder.read(FILE_NAME), older ? patterned_bytes(256) : Bytes{});
        }
    }
}

// It is taken as missing, and stays as it is.
TEST(ParameterRam, ALinkIsSaidOnceToBeOne)
{
    const ProgramFolder folder;
    folder.write("elsewhere", patterned_bytes(256));
    std::filesystem::create_symlink("elsewhere", folder.path() / FILE_NAME);

    testing::internal::CaptureStderr();
    XPRAMInit();
    EXPECT_EQ(Bytes(XPRAM.begin(), XPRAM.end()), Bytes(256));
    EXPECT_FALSE(SaveXPRAM());
    // Leaving tries to save again, yet each of the two messages below is expected a single time.
    XPRAMExit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quillory: QuilloryII.xpram: symbolic links are not followed\n"
              "Cannot save parameter RAM in " +
                  ProgramFolder::stick_path(FILE_NAME) + ".\n");

    // Saving must neither replace the link with a plain file nor write through it to its target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / FILE_NAME));
    EXPECT_EQ(folder.names(), (Names{FILE_NAME, "elsewhere"}));
    EXPECT_EQ(folder.read("elsewhere"), patterned_bytes(256));
}

}  // namespace
