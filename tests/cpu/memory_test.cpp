// The two memory maps, the frame buffer's layouts, and ranges for native code.
#include "cpu/memory.h"

#include "support/bytes.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One past the last byte of the frame buffer, which takes up five banks.
constexpr uint32 FRAME_END = MAC_FRAME_BASE + 5 * BANK_SIZE;

TEST(Memory, MapOfA32BitMac)
{
    const TestMachine mac;
    ROMBaseHost[0xFFFFF] = 0x5A;
    // An odd address, so the bytes must land in big-endian order whatever the alignment; the word
    // read one byte further on then gives 0203.
    mac_write32(0xDFFFF9, 0x01020304);

    EXPECT_EQ(Bytes(RAMBaseHost + 0xDFFFF9, RAMBaseHost + 0xDFFFFD), hex("01020304"));
    EXPECT_EQ(mac_read16(0xDFFFFA), 0x0203U);
    EXPECT_EQ(mac_read8(0x408FFFFF), 0x5AU);

    // Most of these lie just outside an area. 1DFFFF9 would reach the long written above if the
    // top byte were ignored, and 40800000 is the ROM's first byte, where a write must have no
    // effect. The three reads are joined with OR, so one stray bit in any of them fails the check.
    for (const uint32 address : {0xE00000U, 0x1DFFFF9U, 0x407FFFFCU, 0x40800000U, 0x40900000U,
                                 MAC_FRAME_BASE - 4, FRAME_END, 0xFFFFFFFFU}) {
        mac_write32(address, 0x11111111);
        mac_write16(address, 0x2222);
        mac_write8(address, 0x33);
        EXPECT_EQ(mac_read32(address) | mac_read16(address) | mac_read8(address), 0U)
            << std::hex << address;
    }
}

TEST(Memory, MapOfA24BitMacRepeats)
{
    const TestMachine mac(CLASSIC_MAC);
    ROMBaseHost[0] = 0x5A;
    for (const uint32 copy : {0U, 0x01000000U, 0xFF000000U}) {
        SCOPED_TRACE(copy);
        // The value differs for each copy, so the read at the lowest address proves that this very
        // write arrived there.
        mac_write32(copy + 0x3FFFFC, copy + 1);
        EXPECT_EQ(mac_read32(0x3FFFFC), copy + 1);
        mac_write8(copy + 0x400000, 1);
        EXPECT_EQ(mac_read8(copy + 0x400000), 0x5AU);
        EXPECT_EQ(mac_to_host(copy + 0x47FFFF), ROMBaseHost + 0x7FFFF);
        EXPECT_FALSE(mac_span(copy + 0x480000, 1));
    }

    // The frame buffer hides part of one copy of RAM.
    EXPECT_EQ(mac_to_host(FRAME_END - 1), MacFrameBaseHost + 0x4FFFF);
    // The address just past the frame buffer falls back to the repeating map, at the RAM offset
    // given by its low 24 bits.
    EXPECT_EQ(mac_to_host(FRAME_END), RAMBaseHost + 0x50000);
}

TEST(Memory, FrameLayouts)
{
    // The 565 layout widens green by a zero bit and loses the top bit of each pixel: 9234 is
    // stored as 2454, low byte first, and reads back as 1234. In the 888 layout a long is reversed
    // but a word is stored as it is.
    const struct {
        uint32 layout;
        const char *host_bytes;  // After the long 0x9234FFFF and then the word 0x7FE0.
        uint32 long_read;
    } cases[] = {
        {FRAME_DIRECT, "9234ffff 7fe0", 0x9234FFFF},
        {FRAME_HOST_555, "3492ffff e07f", 0x9234FFFF},
        {FRAME_HOST_565, "5424dfff c0ff", 0x12347FFF},
        {FRAME_HOST_888, "ffff3492 7fe0", 0x9234FFFF},
    };
    const TestMachine mac;
    for (const auto &c : cases) {
        MacFrameLayout = c.layout;
        // The map is built from MacFrameLayout, so it has to be set up again after each change of
        // layout.
        memory_init();
        for (uint32 offset = 0; offset < 4; offset++) {
            SCOPED_TRACE(testing::Message() << "layout " << c.layout << ", offset " << offset);
            const uint32 address = MAC_FRAME_BASE + offset;
            mac_write32(address, 0x9234FFFF);
            mac_write16(address + 4, 0x7FE0);
            EXPECT_EQ(Bytes(MacFrameBaseHost + offset, MacFrameBaseHost + offset + 6),
                      hex(c.host_bytes));
            // Unlike the mac_read functions, peek returns the host's bytes without converting
            // them.
            EXPECT_EQ(peek(address, 6), hex(c.host_bytes));
            EXPECT_EQ(mac_read32(address), c.long_read);
            EXPECT_EQ(mac_read16(address + 4), 0x7FE0U);
        }
    }

    // With layout 0 the frame buffer is not mapped at all.
    MacFrameLayout = 0;
    memory_init();
    EXPECT_FALSE(mac_span(MAC_FRAME_BASE, 1));
}

TEST(Memory, SpanLiesWithinOneArea)
{
    // A span must fit in one area to its last byte. 10 + fffffff8 wraps round to 8, so a check of
    // the end address alone would accept it.
    const TestMachine mac;
    const struct {
        uint32 address;
        uint32 size;
        uint8 *host;
    } cases[] = {
        {0, MAC_RAM_SIZE, RAMBaseHost},
        {MAC_RAM_SIZE - 1, 1, RAMBaseHost + MAC_RAM_SIZE - 1},
        {MAC_RAM_SIZE - 1, 2, nullptr},
        {MAC_RAM_SIZE, 1, nullptr},
        {0x10, 0xFFFFFFF8, nullptr},
        {0xFFFFFFFF, 2, nullptr},
        {machine().rom_base, ROMSize, ROMBaseHost},
        {machine().rom_base + 1, ROMSize, nullptr},
        {FRAME_END - 4, 4, MacFrameBaseHost + 0x4FFFC},
        {FRAME_END - 4, 5, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address << " + " << c.size);
        const auto span = mac_span(c.address, c.size);
        EXPECT_EQ(span ? span->data() : nullptr, c.host);
        // Without a span this compares the size with itself, leaving the check to the line before.
        EXPECT_EQ(span ? span->size() : c.size, c.size);
        EXPECT_EQ(bool(mac_writable_span(c.address, c.size)), c.host && c.host != ROMBaseHost);
    }
    // An empty span is granted even where nothing is mapped.
    EXPECT_TRUE(mac_span(0x50000000, 0));
}

TEST(Memory, SpanOfA24BitMacStopsAtTheRom)
{
    const TestMachine mac(CLASSIC_MAC);
    EXPECT_TRUE(mac_writable_span(0x803FFFFF, 1));
    // The next byte is the ROM's, so two bytes from here would cross from one area into another.
    EXPECT_FALSE(mac_span(0x803FFFFF, 2));
    EXPECT_TRUE(mac_span(0x80400000, 1));
    EXPECT_FALSE(mac_writable_span(0x80400000, 1));
}

TEST(Memory, ReadPastRamSeesTheRomButAWriteDoesNotChangeIt)
{
    const TestMachine mac;
    std::ranges::copy(hex("a1a2a3"), ROMBaseHost);
    memory_init();

    mac_write8(MAC_RAM_SIZE - 1, 0x11);
    // The first byte comes from the end of RAM and the other three from the start of the ROM.
    EXPECT_EQ(mac_read32(MAC_RAM_SIZE - 1), 0x11A1A2A3U);
    mac_write32(MAC_RAM_SIZE - 1, 0x22222222);
    EXPECT_EQ(peek(machine().rom_base, 3), hex("a1a2a3"));
}

}  // namespace
