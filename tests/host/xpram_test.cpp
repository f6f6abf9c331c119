#include "host/xpram.h"

#include "support/file_size_limit.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = ProgramFolder::Bytes;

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
        bytes.resize(256);
        EXPECT_EQ(Bytes(XPRAM.begin(), XPRAM.end()), bytes);

        XPRAM[255] = ++bytes[255];
        XPRAMExit();
        EXPECT_EQ(folder.read(FILE_NAME), bytes);

        ZapPRAM();
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST(ParameterRam, AFailedSaveKeepsTheOldFile)
{
    const ProgramFolder folder;
    folder.write(FILE_NAME, patterned_bytes(256));
    XPRAMInit();
    XPRAM[0] = ~XPRAM[0];
    {
        const FileSizeLimit full(0);
        SaveXPRAM();
    }
    EXPECT_EQ(folder.read(FILE_NAME), patterned_bytes(256));
}

}  // namespace
