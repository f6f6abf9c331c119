/*
 * Loads made-up ROM images into a test machine, runs PatchROM on them and compares the whole ROM
 * area with a copy taken before patching, into which the expected edits are written. Tables of
 * edits are added together to suit the model and the size of the image. PatchROM changes the
 * loaded bytes in place, so patch() loads the image afresh. The refusal tests damage a sound image
 * in one place at a time.
 */
#include "rom/rom_patches.h"

#include "drivers/icons.h"
#include "rom/patched_mac.h"

#include <algorithm>

namespace {

constexpr uint32 SMALL = 0x80000;
constexpr uint32 LARGE = 0x100000;

struct Edit {
    uint32 offset;
    std::string words;
};
using Edits = std::vector<Edit>;

Edits operator+(Edits first, const Edits &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string nops(int count)
{
    return count > 0 ? "4E71" + nops(count - 1) : "";
}

// Saves the status register and masks interrupts with ORI #$0700 before emulator operation 7123,
// and restores it before the RTS. If the long at 4(A3) is zero, the BEQ skips the call through A1
// and lands on 70FF, which leaves -1 in D0 instead of 0.
const std::string ADB_OP = "40E7 007C 0700 7123 48E7 70F0 2648 4AAB 0004 6700 0018 2053 226B 0004"
                           "246B 0008 2678 0CF8 4E91 7000 6000 0004 70FF 4CDF 0F0E 46DF 4E75";
const std::string RMV_TIME = "40E7 007C 0700 7125 46DF 4E75";
// The second routine, 7127 4E75, starts twelve bytes in, so microseconds_offset must be 12 past
// this edit: 0x1A984 + 12 = 0x1A990, and 0x9100 + 12 = 0x910C.
const std::string PRIME_TIME = "40E7 007C 0700 7126 46DF 4E75 7127 4E75";
// D3 is pushed before the call to the routine whose address is at 0x07F0 and popped into D1, so
// operation 712B gets it even if that routine changes D3.
const std::string CHECK_LOAD = "2F03 2078 07F0 4E90 221F 712B 4E75";

// 4EF9 is a JMP to an absolute address, with this ROM at 0x400000: the one at 0xE740 goes to
// 0x434980, which is CHECK_LOAD at offset 0x34980.
const Edits CLASSIC = {
    {0x50, nops(2)},
    {0x6A, nops(2)},
    {0x11E, nops(2)},
    {0xD5A, "601E"},
    {0x1C40, "601E"},
    {0x1C6C, "7C00"},
    {0x2B3A, "5888 5888" + nops(7)},
    {0x2BE8, "7129 4A80 67F4"},
    {0x3364, nops(1)},
    {0x3880, ADB_OP},
    {0xA2C0, "7104 4ED5"},
    {0xE740, "4EF9 0043 4980"},
    {0x1A206, "7128 2E49 4ED0"},
    {0x1A95C, "7124 4E75"},
    {0x1A96A, RMV_TIME},
    {0x1A984, PRIME_TIME},
    {0x31BBA, "710B 4E75"},
    {0x34980, CHECK_LOAD},
    {0x35280, "712A 4EF9 0041 2794"},
    {0x3F82A, "710A" + nops(3)},
};

// What every 32-bit ROM gets, at the places that RomImage::patchable chooses.
const Edits ALWAYS = {
    {0x8C, "7103 4EF9 4080 00BA"},
    {0xC2, nops(17)},
    {0x10E, "7107 4E71"},
    {0x190, nops(2)},
    {0x226, nops(5)},
    {0x2EE, nops(5)},
    {0x490, "2038 010C D0B8 02A6 E288 0880 0000 0440 0400 2040 7109 4E75"},
    {0x800, "31FC 0064 0D00 31FC 0064 0D02 31FC 0064 0B24 31FC 0064 0CEA 4E75"},
    {0x9A0, "4E75"},
    {0x9C0, "4E75"},
    {0xA10, "4E75"},
    {0x1142, "710A" + nops(4)},
    {0x1150, nops(1)},
    {0x3400, "03 080808 08080808 08080808 08080808"},
    {0x3512, "0E"},
    {0x5B78, "4E71 4E71 2401 605E"},
    {0x9000, "712F 7000 4E75"},
    {0x9080, "7124 4E75"},
    {0x90C0, RMV_TIME},
    {0x9100, PRIME_TIME},
    {0x9140, "7102"},
    {0x9180, ADB_OP},
    {0x91C0, "7128 2E49 4ED0"},
    {0x9BC4, "7002" + nops(4)},
    {0x9F4C, "4E75"},
    {0xA104, "4E75"},
    {0xA29A, "7129 4A80 67F4"},
    {0xB0E2, "4CDF 1F3F 4E75"},
    {0xC300, CHECK_LOAD},
    {0xCC00, "712A 4EF9 4080 9200"},
    {0xD00C, "710B 4E75"},
    {0x1B8F4, "4EF9 4080 C300"},
};

const Edits MC68030_WITHOUT_FPU = {{0x7C0, "7E03 4E75"}, {0x3516, "04"}};
const Edits USUAL_REVISION = {
    {0x232, nops(5)},  {0x9040, "7104 4ED5"}, {0xA662, nops(5)},
    {0xA670, nops(2)}, {0xA8A8, nops(3)},
};
// The same three edits as in LARGE_MMU, but 0x78000 lower: 0x80100 - 0x78000 = 0x8100.
const Edits SMALL_MMU = {{0x8100, nops(4)}, {0x810A, "7000 4E71"}, {0x8146, nops(1)}};
const Edits LARGE_MMU = {{0x80100, nops(4)}, {0x8010A, "7000 4E71"}, {0x80146, nops(1)}};

const Edits OPTIONAL = {
    {0xAC2, nops(2)},   {0x4100, "4ED6"},      {0x4232, nops(5)},      {0x4306, "7000 B040 4ED6"},
    {0x5106, nops(3)},  {0xE108, "0000 0000"}, {0x40100, "7105 4ED6"}, {0x40200, "7105 4ED6"},
    {0x40308, nops(4)}, {0x40404, "4E75"},     {0x4C020, nops(2)},     {0x4F11A, nops(1)},
};
const Edits OPTIONAL_IF_SMALL = {{0x8124, "60"}};
const Edits OPTIONAL_IF_LARGE = {
    {0xE208, "4E71 F4F8 4E71 7000 4E75"},
    {0x80124, "60"},
    {0x81000, "7106 4E75"},
    {0x87108, nops(1)},
    {0x8C100, "2401 4E75"},
};

bool patch(const RomImage &image)
{
    image.load();
    return PatchROM();
}

// Patching must make these edits and no others. The drivers, their icons and the declaration ROM
// have tests of their own, so only their extent counts here.
void expect_edits(const MachineModel &model, const RomImage &image, const Edits &edits)
{
    const TestMachine mac(model);
    image.load();
    // Covers the whole area and not just the image, so that a stray write past the end of a small
    // image shows too.
    Bytes expected(ROMBaseHost, ROMBaseHost + ROM_AREA_SIZE);
    ASSERT_TRUE(patch(image));

    for (const Edit &edit : edits)
        std::ranges::copy(hex(edit.words), &expected[edit.offset]);
    // Copies what patching really wrote into the expected bytes, so these extents cannot cause a
    // mismatch. It has to run after patch(), both for those bytes and for the values of
    // sony_offset and serd_offset.
    const auto allow = [&](uint32 offset, uint32 size) {
        std::copy_n(ROMBaseHost + offset, size, &expected[offset]);
    };
    using Extent = std::pair<uint32, uint32>;
    for (const auto &[offset, size] : {Extent{0, 86}, {0x100, 86}, {0x200, 90}})
        allow(sony_offset + offset, size);
    for (const auto &[offset, size] : {Extent{0x100, 98}, {0x200, 100}, {0x300, 98}, {0x400, 100}})
        allow(serd_offset + offset, size);
    for (const uint32 offset : {0x400, 0x600, 0x800, 0xA00})
        allow(sony_offset + offset, 258);
    if (model.rom_version == ROM_VERSION_32)
        allow(ROMSize - 994, 994);

    // Without a difference, mismatch stops at the end of the area, which gives ROM_AREA_SIZE;
    // otherwise this is the offset of the first wrong byte.
    const auto offset = std::mismatch(expected.begin(), expected.end(), ROMBaseHost).second;
    EXPECT_EQ(offset - ROMBaseHost, ROM_AREA_SIZE) << "at " << std::hex << offset - ROMBaseHost;
}

TEST(PatchClassicRom, MakesItsEditsWhateverTheSizeOfTheImage)
{
    for (uint32 size = 0x10000; size <= LARGE; size *= 2) {
        expect_edits({CPU_68000, false, ROM_VERSION_CLASSIC, size}, {ROM_VERSION_CLASSIC, size},
                     CLASSIC);
        EXPECT_EQ(sony_offset, 0x34680);
        EXPECT_EQ(serd_offset, 0x31BAE);
        EXPECT_EQ(microseconds_offset, 0x1A990);
        EXPECT_EQ(PutScrapPatch, 0x435280);
    }
}

TEST(PatchRom32, MakesEveryEditThatTheSizeOfTheImageCallsFor)
{
    for (uint32 size = 0x10000; size <= LARGE; size *= 2) {
        Edits optional = OPTIONAL;
        // At size 0x40000 this drops the six edits from 0x40100 up; at 0x80000 it drops none.
        std::erase_if(optional, [&](const Edit &edit) { return edit.offset >= size; });
        expect_edits(
            {.rom_size = size}, RomImage::patchable(size),
            ALWAYS + MC68030_WITHOUT_FPU + USUAL_REVISION + optional +
                (size == LARGE ? LARGE_MMU + OPTIONAL_IF_LARGE : SMALL_MMU + OPTIONAL_IF_SMALL));
        EXPECT_EQ(UniversalInfo, RomImage::UNIVERSAL_INFO);
        EXPECT_EQ(microseconds_offset, 0x910C);
        EXPECT_EQ(PutScrapPatch, 0x4080CC00);
    }
}

TEST(PatchRom32, TakesTheOtherWayAtEveryChoice)
{
    RomImage image = RomImage::patchable(LARGE);
    for (const uint32 optional :
         {0xAC0, 0x4100, 0x4234, 0x4300, 0x5100, 0xE100, 0xE200, 0x40100, 0x40200, 0x40300, 0x40400,
          0x4C010, 0x4F110, 0x80120, 0x81000, 0x87100, 0x8C100})
        image.put(optional, {0});
    // A BSR.W two bytes before the usual place must move the five NOPs from 0x232 to 0x230.
    image.put(0x230, hex("6100 1234"));
    // 4ED5 is JMP (A5). A clock routine that is no more than this stub stays as it is, and the
    // edit is expected at 0xB1000 instead.
    image.put(0x9040, hex("4ED5"));
    image.put(0xA8A8, hex("0000"));

    expect_edits({.cpu = CPU_68040}, image,
                 ALWAYS + LARGE_MMU +
                     Edits{{0x230, nops(5)},
                           {0x7C0, "7E04 4E75"},
                           {0xB1000, "7104 4ED5"},
                           {0xB2C6A, nops(3)},
                           {0xB2D2E, nops(12)},
                           {0xB2D4A, nops(2)}});
}

TEST(PatchRom, CopiesTheIconsToTheAddressesThatTheDriversGiveOut)
{
    const PatchedMac mac;
    // The ROM base 0x40800000 plus 0xC400. Steps of 0x200 leave room for the 258 bytes that
    // expect_edits allows each icon.
    uint32 expected_address = 0x4080C400;
    for (const auto &[address, icon] : {std::pair{SonyDiskIconAddr, SonyDiskIcon},
                                        {SonyDriveIconAddr, SonyDriveIcon},
                                        {DiskIconAddr, DiskIcon},
                                        {CDROMIconAddr, CDROMIcon}}) {
        EXPECT_EQ(address, expected_address);
        EXPECT_EQ(peek(address, icon.size()), Bytes(icon.begin(), icon.end()));
        expected_address += 0x200;
    }
}

class RefusedRom : public testing::Test {
protected:
    template <class Damage>
    bool is_refused(Damage damage) const
    {
        // Damage is done to a copy, so one case cannot affect the next.
        RomImage image = sound;
        damage(image);
        return !patch(image);
    }

    bool is_refused_with_trap_at(uint16 trap, uint32 code) const
    {
        return is_refused([&](RomImage &image) {
            image.traps[trap] = code;
            image.write_tables();
        });
    }

    bool is_refused_with_long(uint32 offset, uint32 value) const
    {
        return is_refused([&](RomImage &image) { image.put_long(offset, value); });
    }

    const TestMachine mac{{.rom_size = SMALL}};
    const RomImage sound = RomImage::patchable(SMALL);
};

TEST_F(RefusedRom, LacksSomethingThatIsRequired)
{
    for (const uint32 pattern : {0x226, 0x232, 0x2EE, 0xA10, 0x3510, 0x8100, 0x8140, 0xA100})
        EXPECT_TRUE(is_refused_with_long(pattern, 0)) << std::hex << pattern;
    for (const auto &[trap, code] : sound.traps)
        EXPECT_TRUE(is_refused_with_trap_at(trap, 0)) << std::hex << trap;
    for (const uint32 index : {0, 1, 2, 3}) {
        // Only a resource with id 51 may be missing.
        const bool required = sound.resources[index].id != 51;
        EXPECT_EQ(is_refused_with_long(RomImage::resource_entry(index) + 16, 0), required) << index;
    }

    // The clock trap is a stub, and a small ROM has no routine to take in its place.
    EXPECT_TRUE(is_refused_with_long(sound.traps.at(0xA053), 0x4ED50000));
}

TEST_F(RefusedRom, WouldBePatchedOutsideItsArea)
{
    // The patch for this trap takes six bytes: at ROM_AREA_SIZE - 6 it just fits, and one byte
    // further on it would end outside the area.
    EXPECT_FALSE(is_refused_with_trap_at(0xA02E, ROM_AREA_SIZE - 6));
    EXPECT_TRUE(is_refused_with_trap_at(0xA02E, ROM_AREA_SIZE - 5));

    const uint32 slot_table = RomImage::UNIVERSAL_INFO + 12;
    const uint32 serial_area = RomImage::resource_entry(1) + 12;
    const uint32 floppy_area = RomImage::resource_entry(2) + 12;
    // The last byte of the area, an offset with the top bit set, and one that wraps: 0xFFFFFFFA +
    // 6 is 0 in 32 bits, which would pass a plain check of the end.
    for (const uint32 wild : {ROM_AREA_SIZE - 1, uint32{0x80000000}, uint32{0xFFFFFFFA}}) {
        EXPECT_TRUE(is_refused_with_trap_at(0xA07C, wild));
        EXPECT_TRUE(is_refused_with_trap_at(0xA053, wild));
        // This field counts from UNIVERSAL_INFO, so subtracting that makes the sum come out at
        // wild.
        EXPECT_TRUE(is_refused_with_long(slot_table, wild - RomImage::UNIVERSAL_INFO));
        for (const uint32 field : {serial_area, floppy_area, uint32{0x1A}, uint32{0x22}})
            EXPECT_TRUE(is_refused_with_long(field, wild)) << std::hex << field << " " << wild;
    }
}

TEST_F(RefusedRom, HasAResourceListWithoutEnd)
{
    // The fourth entry leads back to the second. All four can still be found, so it is the endless
    // list alone that must cause the refusal.
    EXPECT_TRUE(is_refused_with_long(RomImage::resource_entry(3) + 8, RomImage::resource_entry(1)));
}

}  // namespace
