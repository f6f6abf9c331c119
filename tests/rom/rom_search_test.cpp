/*
 * Checks the searches that find bytes, trap routines and resources in a ROM image, most of all at
 * the edges of their ranges and on broken tables. The searches read the loaded ROM, so a change to
 * the image counts only after load(), and a change to its resources needs write_tables() first.
 */
#include "rom/rom_search.h"

#include "mac_os.h"
#include "support/rom_image.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32 SIZE = 0x10000;

class RomSearch : public testing::Test {
protected:
    void load_trap_table(uint32 offset, const Bytes &entries)
    {
        image.put_long(0x22, offset);
        image.put(offset, entries);
        image.load();
    }

    TestMachine mac{{.rom_size = SIZE}};
    RomImage image{ROM_VERSION_32, SIZE};
};

TEST_F(RomSearch, ReadsTheVersionAsABigEndianWord)
{
    for (const uint16 version : {0x0276, 0x067C, 0x0075, 0x7C06}) {
        RomImage(version, SIZE).load();
        EXPECT_EQ(rom_version(), version);
    }
}

TEST_F(RomSearch, FindsTheFirstMatchThatStartsInRangeAndEndsInTheImage)
{
    for (const uint32 offset : {uint32{0x3500}, uint32{0x3600}, SIZE - 3})
        image.put(offset, hex("12 34 56"));
    image.load();
    // Lies just past the image: a search that read on would complete 1234 5678 from SIZE - 3, or
    // find 1234 56 at SIZE + 1.
    std::ranges::copy(hex("78 12 34 56"), ROMBaseHost + SIZE);

    EXPECT_EQ(find_rom_data(0x3400, 0x3C00, "1234 56"), 0x3500);
    EXPECT_EQ(find_rom_data(0x3501, 0x3601, "1234 56"), 0x3600);
    EXPECT_EQ(find_rom_data(0x3501, 0x3600, "1234 56"), 0);
    EXPECT_EQ(find_rom_data(0x3601, 0xFFFFFFFF, "1234 56"), SIZE - 3);
    EXPECT_EQ(find_rom_data(SIZE - 2, 0xFFFFFFFF, "1234 56"), 0);
    EXPECT_EQ(find_rom_data(0, 0xFFFFFFFF, "1234 5678"), 0);
}

TEST_F(RomSearch, DecodesEveryFormOfTrapEntry)
{
    // FF brings a full offset, 0x1234. 82 adds 2 * 2 to it, and 80 means no routine and leaves the
    // running offset alone. The word 0010 adds 0x20, and 7FFF is -1 in 15 bits, so it takes off 2.
    // 0000 ends the table, so the last 82 is not read.
    load_trap_table(0x100, hex("FF00001234 82 80 0010 7FFF 0000 82"));
    uint16 trap = 0xA800;
    for (const uint32 code : {0x1234, 0x1238, 0, 0x1258, 0x1256, 0, 0})
        EXPECT_EQ(find_rom_trap(trap++), code);
}

TEST_F(RomSearch, OsTrapsCarryOnFromToolboxTraps)
{
    load_trap_table(0x100, Bytes(3000, 0x81));
    EXPECT_EQ(find_rom_trap(0xABFF), 2 * 1024);
    // OS trap 0x53 is entry 0x54 after the 1024 Toolbox traps, and each entry adds 2.
    EXPECT_EQ(find_rom_trap(0xA053), 2 * (1024 + 0x54));
    EXPECT_EQ(find_rom_trap(0xA400), 0);
    EXPECT_EQ(find_rom_trap(0xAC00), 0);
}

TEST_F(RomSearch, TheTrapTableEndsWithTheImage)
{
    // FF needs four bytes after it, and the image ends after three.
    load_trap_table(SIZE - 5, hex("82 FF000012"));
    EXPECT_EQ(find_rom_trap(0xA800), 4);
    EXPECT_EQ(find_rom_trap(0xA801), 0);
    load_trap_table(0xFFFFFFFF, {});
    EXPECT_EQ(find_rom_trap(0xA800), 0);
}

TEST_F(RomSearch, FindsResourcesOneAfterAnother)
{
    constexpr uint32 DRVR = fourcc("DRVR");
    image.resources = {
        {DRVR, 3, 0x100}, {fourcc("PACK"), -4, 0x200}, {DRVR, -4, 0x300}, {DRVR, -4, 0x400}};
    image.write_tables();
    image.load();

    EXPECT_EQ(find_rom_resource(DRVR, -4), 0x300);
    EXPECT_EQ(rsrc_ptr, RomImage::resource_entry(2));
    EXPECT_EQ(find_rom_resource(DRVR, -4, true), 0x400);
    EXPECT_EQ(find_rom_resource(DRVR, -4, true), 0);
    EXPECT_EQ(rsrc_ptr, 0);
}

TEST_F(RomSearch, ASearchOfABrokenResourceListEnds)
{
    image.resources = {{fourcc("DRVR"), 3, 0x100}};
    image.write_tables();
    const uint32 entry = RomImage::resource_entry(0);
    // An entry that leads to itself, one just past the image, and one where adding 8 wraps to 0.
    // Only the first makes a list without end.
    for (const uint32 next : {entry, SIZE, uint32{0xFFFFFFF8}}) {
        image.put_long(entry + 8, next);
        image.load();
        EXPECT_EQ(find_rom_resource(fourcc("DRVR"), 4), 0);
        EXPECT_EQ(rom_resource_list_ends(), next != entry);
    }
}

}  // namespace
