#include "support/program_folder.h"

#include <gtest/gtest.h>
#include <pspiofilemgr.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

using Bytes = ProgramFolder::Bytes;

class MemoryStick : public testing::Test {
protected:
    static SceUID open(const std::string &name, int flags)
    {
        return sceIoOpen(ProgramFolder::stick_path(name).c_str(), flags, 0777);
    }

    ProgramFolder folder;
};

TEST_F(MemoryStick, AFileKeepsItsNameWhateverCaseItIsAskedForIn)
{
    folder.write("Saved.Bin", {1, 2, 3});
    const SceUID file = sceIoOpen("MS0:/psp/game/quilloryiipsp/SAVED.bin",
                                  PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
    EXPECT_EQ(sceIoWrite(file, "\x09", 1), 1);
    sceIoClose(file);
    EXPECT_EQ(folder.read("Saved.Bin"), Bytes{9});

    EXPECT_EQ(sceIoRemove(ProgramFolder::stick_path("saved.BIN").c_str()), 0);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(MemoryStick, NoPathLeavesTheFolder)
{
    folder.write("file", {1});
    fs::create_directory_symlink(folder.path(), folder.path() / "way");
    fs::create_symlink(folder.path() / "file", folder.path() / "link");
    fs::create_symlink(folder.path() / "new", folder.path() / "dangling");

    const std::string out_and_back = ".." / folder.path().filename() / "file";
    const std::string names[] = {"..",       out_and_back, folder.path() / "file",
                                 "way/file", "link",       "DANGLING"};
    for (const std::string &name : names) {
        EXPECT_LT(open(name, PSP_O_RDONLY), 0) << name;
        EXPECT_LT(open(name, PSP_O_WRONLY | PSP_O_CREAT), 0) << name;
    }
    EXPECT_LT(sceIoOpen((folder.path() / "file").c_str(), PSP_O_RDONLY, 0), 0);
    EXPECT_LT(sceIoRemove(ProgramFolder::stick_path(out_and_back).c_str()), 0);
    EXPECT_LT(sceIoDopen(ProgramFolder::stick_path("..").c_str()), 0);
    EXPECT_FALSE(fs::exists(folder.path() / "new"));
}

TEST_F(MemoryStick, OnlyFilesOpen)
{
    fs::create_directory(folder.path() / "folder");
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    for (const char *name : {"folder", "fifo", "missing"}) {
        for (const int flags : {PSP_O_RDONLY, PSP_O_WRONLY, PSP_O_RDWR})
            EXPECT_LT(open(name, flags), 0) << name << ' ' << flags;
    }
}

TEST_F(MemoryStick, AListingIsAlphabeticalAndNamesEachFileOnce)
{
    for (const char *name : {"c", "B", "twin", "a", "Twin"})
        folder.write(name, {});

    std::string names;
    const SceUID listing = sceIoDopen(ProgramFolder::stick_path("").c_str());
    for (SceIoDirent entry; sceIoDread(listing, &entry) > 0;)
        names += entry.d_name + std::string(" ");
    EXPECT_EQ(sceIoDclose(listing), 0);
    EXPECT_EQ(names, "a B c Twin ");
}

}  // namespace
