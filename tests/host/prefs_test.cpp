/*
 * Checks the preferences by adding, finding, replacing and removing items, and by comparing the
 * text that they are saved as. The list is shared by the whole process, so the fixture sets it up
 * with the defaults before each test and clears it afterwards. Memory streams stand in for files.
 */
#include "host/prefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Prefs : public testing::Test {
protected:
    Prefs() { PrefsInit(); }
    ~Prefs() override { PrefsExit(); }

    static void load(std::string text)
    {
        std::FILE *stream = fmemopen(text.data(), text.size(), "r");
        LoadPrefsFromStream(stream);
        std::fclose(stream);
    }

    static std::string saved()
    {
        // One byte more than is ever filled has to stay zero, as the result is read as a C string.
        char text[1024] = {};
        std::FILE *stream = fmemopen(text, sizeof text, "w");
        SavePrefsToStream(stream);
        std::fclose(stream);
        return text;
    }
};

TEST_F(Prefs, CommonDefaultsHideThePlatformsOwn)
{
    EXPECT_EQ(saved(), "extfs ms0:/\nbootdrive 0\nbootdriver 0\nramsize 8388608\nframeskip 6\n"
                       "modelid 5\ncpu 3\nfpu false\nnocdrom false\nnosound false\nnogui false\n");
    // The common item is a bool, so a search for an integer passes it by and finds the platform's.
    EXPECT_EQ(PrefsFindInt32("fpu"), 1);
}

TEST_F(Prefs, ItemsAreFoundByExactNameAndType)
{
    PrefsAddInt16("x", -1);
    PrefsAddInt16("x", 2);
    EXPECT_EQ(PrefsFindInt16("x"), -1);
    EXPECT_EQ(PrefsFindInt16("X"), 0);
    EXPECT_EQ(PrefsFindInt32("x"), 0);
    EXPECT_FALSE(PrefsFindBool("x"));
    EXPECT_EQ(PrefsFindString("x"), nullptr);
}

TEST_F(Prefs, StringsAreCopiedAndKeepTheirOrder)
{
    PrefsAddString("floppy", std::string("a").c_str());
    PrefsAddString("floppy", "b");
    PrefsReplaceString("floppy", "a longer name", 1);
    // An index past the end appends, so this becomes item 2.
    PrefsReplaceString("floppy", "c", 5);
    // The argument is the stored string itself, so it must be copied before the old one is freed.
    PrefsReplaceString("floppy", PrefsFindString("floppy"));

    EXPECT_STREQ(PrefsFindString("floppy", 0), "a");
    EXPECT_STREQ(PrefsFindString("floppy", 1), "a longer name");
    EXPECT_STREQ(PrefsFindString("floppy", 2), "c");
    EXPECT_EQ(PrefsFindString("floppy", 3), nullptr);
}

TEST_F(Prefs, RemovalTakesOneItemOfAnyType)
{
    const std::string before = saved();
    PrefsRemoveItem("bootdriver");  // The head of the list, and 0 like a missing item.
    PrefsRemoveItem("missing");
    // The index counts items of either type: 0 is the common bool, 1 the platform's integer.
    PrefsRemoveItem("fpu", 1);
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(PrefsFindInt32("fpu"), 0);

    PrefsRemoveItem("modelid");
    EXPECT_EQ(PrefsFindInt32("modelid"), 20);
}

TEST_F(Prefs, StreamIsReadLineByLine)
{
    // Each cpu line is malformed or a comment, so cpu must stay 3. A repeated floppy is kept
    // twice, but a second rom replaces the first. The last line has no newline.
    load("floppy one\n"
         "floppy one\n"
         "disk \t two words\r\n"
         "rom old\n"
         "rom new\n"
         "\n"
         "#cpu 1\n"
         ";cpu 1\n"
         " cpu 1\n"
         "cpu\n"
         "cpu \n"
         "colour blue\n"
         "nocdrom true\n"
         "nogui True\n"
         "bootdrive -2\n"
         "ramsize 123");
    EXPECT_EQ(saved(), "disk two words\nfloppy one\nfloppy one\nextfs ms0:/\nrom new\n"
                       "bootdrive -2\nbootdriver 0\nramsize 123\nframeskip 6\nmodelid 5\ncpu 3\n"
                       "fpu false\nnocdrom true\nnosound false\nnogui false\n");
}

}  // namespace
