/*
 * Checks the PSP's file calls against a real folder on the desktop. The fixture's ProgramFolder
 * reaches that folder directly through write, read and names, while stick_path gives the path by
 * which the sceIo calls reach the same files. A test prepares files on one side, acts through the
 * other, and then looks at the first again. The cases are letter case, paths that lead outside,
 * links, things that are not regular files, and listings.
 */
#include "desktop/memory_stick.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>
#include <pspiofilemgr.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

using Bytes = ProgramFolder::Bytes;
using Names = std::vector<std::string>;

class MemoryStick : public testing::Test {
protected:
    static SceUID open(const std::string &name, int flags)
    {
        return sceIoOpen(ProgramFolder::stick_path(name).c_str(), flags, 0777);
    }

    static int rename(const std::string &from, const std::string &to)
    {
        return sceIoRename(ProgramFolder::stick_path(from).c_str(),
                           ProgramFolder::stick_path(to).c_str());
    }

    // GoogleTest makes a new fixture for each test, so no test sees another's files.
    ProgramFolder folder;
};

TEST_F(MemoryStick, AFileKeepsItsNameWhateverCaseItIsAskedForIn)
{
    folder.write("Saved.Bin", {1, 2, 3});
    // Despite PSP_O_CREAT, this must find Saved.Bin and not make a second file. PSP_O_TRUNC drops
    // the three old bytes, so only the 9 is left.
    const SceUID file = sceIoOpen("MS0:/psp/game/quilloryiipsp/SAVED.bin",
                                  PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
    EXPECT_EQ(sceIoWrite(file, "\x09", 1), 1);
    sceIoClose(file);
    EXPECT_EQ(folder.read("Saved.Bin"), Bytes{9});

    folder.write("New", {4, 5});
    // Renaming over an existing file keeps that file's spelling, whereas a free name, as with
    // Other below, is taken as it is given.
    EXPECT_EQ(rename("NEW", "saved.bin"), 0);
    EXPECT_EQ(folder.names(), Names{"Saved.Bin"});
    EXPECT_EQ(folder.read("Saved.Bin"), (Bytes{4, 5}));
    EXPECT_EQ(rename("SAVED.BIN", "Other"), 0);
    EXPECT_EQ(folder.names(), Names{"Other"});

    EXPECT_EQ(sceIoRemove(ProgramFolder::stick_path("other").c_str()), 0);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(MemoryStick, NoPathLeavesTheFolder)
{
    folder.write("file", {1});
    // All three links point into the folder, so they have to be refused for being links and not
    // for where they lead. If the dangling one were followed, creating a file through it would
    // make "new".
    fs::create_directory_symlink(folder.path(), folder.path() / "way");
    fs::create_symlink(folder.path() / "file", folder.path() / "link");
    fs::create_symlink(folder.path() / "new", folder.path() / "dangling");

    // Goes up and comes back to a file that may be opened, so it is the way there that has to be
    // refused.
    const std::string out_and_back = ".." / folder.path().filename() / "file";
    const std::string names[] = {"..",       out_and_back, folder.path() / "file",
                                 "way/file", "link",       "DANGLING"};
    for (const std::string &name : names) {
        EXPECT_LT(open(name, PSP_O_RDONLY), 0) << name;
        EXPECT_LT(open(name, PSP_O_WRONLY | PSP_O_CREAT), 0) << name;
        EXPECT_LT(rename(name, "moved"), 0) << name;
        EXPECT_LT(rename("file", name), 0) << name;
    }
    // The desktop's own path is tried as it stands, without stick_path.
    EXPECT_LT(sceIoOpen((folder.path() / "file").c_str(), PSP_O_RDONLY, 0), 0);
    EXPECT_LT(sceIoRemove(ProgramFolder::stick_path(out_and_back).c_str()), 0);
    EXPECT_LT(sceIoDopen(ProgramFolder::stick_path("..").c_str()), 0);
    EXPECT_FALSE(fs::exists(folder.path() / "new"));
    // Neither "moved" nor a new file may have appeared.
    EXPECT_EQ(folder.names(), (Names{"dangling", "file", "link", "way"}));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link") &&
                fs::is_symlink(folder.path() / "dangling"));
    EXPECT_EQ(folder.read("file"), Bytes{1});
}

TEST_F(MemoryStick, OnlyFilesOpen)
{
    fs::create_directory(folder.path() / "folder");
    // Nothing holds the fifo's other end, so an ordinary open for reading or for writing would
    // block. An error is expected instead.
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    folder.write("file", {1});
    for (const char *name : {"folder", "fifo", "missing"}) {
        for (const int flags : {PSP_O_RDONLY, PSP_O_WRONLY, PSP_O_RDWR})
            EXPECT_LT(open(name, flags), 0) << name << ' ' << flags;
        EXPECT_LT(rename(name, "moved"), 0) << name;
    }
    // "missing" is left out here because renaming to a free name is allowed.
    for (const char *name : {"folder", "fifo"})
        EXPECT_LT(rename("file", name), 0) << name;
    EXPECT_EQ(folder.names(), (Names{"fifo", "file", "folder"}));
    EXPECT_EQ(folder.read("file"), Bytes{1});
}

// However often it is opened or renamed over, until another folder is mounted.
TEST_F(MemoryStick, ALinkIsSaidOnceToBeOne)
{
    folder.write("file", {1});
    fs::create_symlink("file", folder.path() / "link");
    fs::create_symlink("file", folder.path() / "other");
    const std::string said = "quillory: link: symbolic links are not followed\n";

    testing::internal::CaptureStderr();
    // Six calls meet the link, under two spellings, and together they give one line. The other
    // link gets a line of its own.
    for (int time = 0; time < 2; time++) {
        EXPECT_LT(open("link", PSP_O_RDONLY), 0);
        EXPECT_LT(open("LINK", PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC), 0);
        EXPECT_LT(rename("file", "link"), 0);
    }
    EXPECT_LT(open("other", PSP_O_RDONLY), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              said + "quillory: other: symbolic links are not followed\n");

    // The same folder is mounted again, and that alone makes the link be reported anew.
    ASSERT_TRUE(mount_program_folder(folder.path().c_str()));
    testing::internal::CaptureStderr();
    EXPECT_LT(open("link", PSP_O_RDONLY), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
}

TEST_F(MemoryStick, AListingIsAlphabeticalAndNamesEachFileOnce)
{
    // Where the file system tells case apart, twin and Twin are two files, but the stick can show
    // only one. Sorting a before B also shows that case is ignored, since plain byte order puts B
    // first.
    for (const char *name : {"c", "B", "twin", "a", "Twin"})
        folder.write(name, {});

    std::string names;
    const SceUID listing = sceIoDopen(ProgramFolder::stick_path("").c_str());
    // Dot entries would show up in the names too, so the text expected below also proves that they
    // are left out.
    for (SceIoDirent entry; sceIoDread(listing, &entry) > 0;)
        names += entry.d_name + std::string(" ");
    EXPECT_EQ(sceIoDclose(listing), 0);
    EXPECT_EQ(names, "a B c Twin ");
}

}  // namespace
