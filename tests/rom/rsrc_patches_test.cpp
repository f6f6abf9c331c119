/*
 * Checks how CheckLoad patches resources as they are loaded. The first tests call it directly on
 * byte arrays with a stated size; the LoadedResource tests run the glue in a patched ROM, which
 * calls a loader and then has the block behind the returned handle patched. There the size comes
 * from the block's header, so wild sizes and missing blocks are tried too.
 */
#include "rom/rsrc_patches.h"

#include "byte_order.h"
#include "drivers/audio.h"
#include "rom/emul_op.h"
#include "rom/patched_mac.h"

#include <algorithm>

namespace {

constexpr const char *BOOT_STACK = "2200 E489 9081 2240";

// An empty pattern means that the edits count from the start of the resource.
struct Case {
    const char type[5];
    int16 id;
    const char *pattern;
    std::vector<std::pair<uint32, const char *>> edits;  // Counted from the pattern.
};

const Case CASES[] = {
    {"boot", 3, BOOT_STACK, {{6, "7108"}}},
    {"PTCH", 630, "303C 0058 A247", {{4, "4E71"}, {14, "4E71"}, {24, "4E71"}}},
    {"PTCH", 630, "7058 A247", {{2, "4E71"}, {10, "4E71"}, {18, "4E71"}}},
    {"ptch", 26, "4083 3610", {{0, "0043 3610"}}},
    {"ptch", 34, "2278 01D4 1011 0200 0030", {{14, "4E71"}}},
    {"ptch", 34, "21C0 05F0", {{0, "4E71 4E71"}}},
    {"gpch", 750, "A08D 0C81 0000 0C00 6506 4E71 F4F8", {{8, "4E71"}}},
    {"lpch", 24, "7059 A247", {{2, "4E71"}, {10, "4E71"}, {26, "4E71"}}},
    {"lpch", 31, "2078 01D4 08D0 0007 4E75", {{0, "4E75"}}},
    {"lpch", 31, "0C6F 000E 0004 660C", {{0, "7128 2E49 4ED0"}}},
    {"inst", -19069, "303C A193 A247", {{4, "4E71"}}},
    {"DRVR", -20066, "2878 01D8 48C7 200C D087 2040 1C10", {{12, "7A00"}}},
    {"thng", -16563, "", {{12, "1234 5678"}}},
    {"ltlk", 0, "", {{0, "4ED0 7000 4E75"}}},
    {"sift",
     -16563,
     "",
     {{0, "4E56 0000 48E7 8018 266E 000C 286E 0008 712C 2D40 0010 4CDF 1801 4E5E 4E74 0008"}}},
};

Bytes with(Bytes bytes, uint32 offset, const char *words)
{
    std::ranges::copy(hex(words), &bytes[offset]);
    return bytes;
}

// What CheckLoad makes of the bytes, when it is told of only so many.
Bytes loaded(uint32 type, int16 id, Bytes bytes, uint32 size)
{
    CheckLoad(type, id, std::span(bytes).first(size));
    return bytes;
}

TEST(CheckLoad, MakesEachPatchWholeOrNotAtAll)
{
    const TestMachine mac(CLASSIC_MAC);
    audio_component_flags = 0x12345678;
    for (const auto &[name, id, pattern, edits] : CASES) {
        SCOPED_TRACE(std::string(name) + " " + pattern);
        const uint32 type = fourcc(name);
        // Not 0, because a match at the very start is not taken.
        const uint32 start = *pattern ? 10 : 0;
        const Bytes before = with(Bytes(64, 0xCC), start, pattern);
        Bytes after = before;
        for (const auto &[offset, words] : edits)
            after = with(after, start + offset, words);

        // A match must be followed by at least one byte.
        const uint32 needed =
            start +
            std::max(hex(pattern).size() + 1, edits.back().first + hex(edits.back().second).size());
        // For "7058 A247" the pattern needs 4 + 1 bytes but the last edit ends at 18 + 2, so 10 +
        // 20 = 30 bytes are needed. With 29, even the edits that would fit must not be made. A
        // second pass over patched bytes must change nothing.
        EXPECT_EQ(loaded(type, id, before, needed), after);
        EXPECT_EQ(loaded(type, id, before, needed - 1), before);
        EXPECT_EQ(loaded(type, id, after, 64), after);
        EXPECT_EQ(loaded(type, id + 1, before, 64), before);
        EXPECT_EQ(loaded(type + 1, id, before, 64), before);
    }
    audio_component_flags = 0;
}

TEST(CheckLoad, MakesBothPatchesOfAResourceThatHasTwo)
{
    // The two patterns stand here in the opposite order to CASES, so neither patch may depend on
    // the other's place.
    EXPECT_EQ(loaded(fourcc("lpch"), 31, hex("00 0C6F000E0004660C 207801D408D000074E75 00"), 20),
              hex("00 71282E494ED0660C 4E7501D408D000074E75 00"));
}

TEST(CheckLoad, TakesAMatchAtTheVeryStartForNone)
{
    const Bytes bytes = with(Bytes(16), 0, BOOT_STACK);
    EXPECT_EQ(loaded(fourcc("boot"), 3, bytes, 16), bytes);
}

// Through the glue in the ROM, behind a loader that gives back the handle that it finds in A1.
class LoadedResource : public testing::Test {
protected:
    static constexpr uint32 HANDLE = 0xB000;

    static void load_boot_3(uint32 handle)
    {
        constexpr uint32 LOADER = 0xB100;
        constexpr uint32 ID = 0xB200;
        // MOVEQ #0,D3 wipes out the type that the caller passes in D3, so the patch is made only
        // if the glue has saved it before the call.
        TestMachine::write_words(LOADER, {0x2049 /* MOVEA.L A1,A0 */, moveq(0, 3), RTS});
        mac_write32(0x07F0, LOADER);
        mac_write16(ID, 3);
        M68kRegisters r{{0, 0, 0, fourcc("boot")}, {0, handle, ID}, 0};
        Execute68k(machine().rom_base + sony_offset + 0x300, &r);
    }

    // Makes a block of 16 bytes, whose header may say otherwise.
    static bool is_patched(uint32 data, uint32 header, uint32 handle = HANDLE)
    {
        const auto block = *mac_span(data - 8, 24);
        // The block starts with 8 bytes of header, so offset 12 is 4 bytes into the data, and the
        // word that changes, 6 bytes into the pattern, is at data + 10.
        std::ranges::copy(with(Bytes(24), 12, BOOT_STACK), block.begin());
        store_be32(block.data(), header);
        mac_write32(HANDLE, data);
        load_boot_3(handle);
        return mac_read16(data + 10) == EOP_BOOT_STACK;
    }
};

TEST_F(LoadedResource, IsPatchedWhereverItLiesAndHoweverFarItsSizeReaches)
{
    const PatchedMac mac;
    // The size counts a 12-byte header in 32-bit mode, so 28 stands for the 16 bytes of data. In
    // 24-bit mode the header takes 8, which makes it 24, or 0x18.
    EXPECT_TRUE(is_patched(0x20000, 28));
    EXPECT_TRUE(is_patched(0x20000, 0xFFFFFF));
    EXPECT_TRUE(is_patched(machine().ram_size - 16, 28));
    EXPECT_TRUE(is_patched(machine().rom_base + 0x20000, 28));
    EXPECT_TRUE(is_patched(machine().rom_base + ROMSize - 16, 0xFFFFFF));
    EXPECT_FALSE(is_patched(0x20000, 0x8000000C));  // The top byte is not part of the size.
}

TEST_F(LoadedResource, MayHaveFlagsInA24BitMasterPointer)
{
    const PatchedMac mac(CLASSIC_MAC);
    // The address is 0x020000; the E0 above it holds flags.
    EXPECT_TRUE(is_patched(0xE0020000, 0x80000018));
}

TEST_F(LoadedResource, IsLeftAloneIfItIsNotThere)
{
    const PatchedMac mac;
    // Makes address 0 look like a good master pointer, so a nil handle that was followed would
    // lead to the block and get it patched.
    mac_write32(0, 0x20000);
    EXPECT_FALSE(is_patched(0x20000, 28, 0));

    // Just past the end of RAM, so that its header is real and its data is not.
    mac_write32(machine().ram_size - 8, 0xFFFFFF);
    mac_write32(HANDLE, machine().ram_size);
    // Nothing is compared: the test passes if the call returns without touching memory past the
    // end of RAM.
    load_boot_3(HANDLE);
}

}  // namespace
