/*
 * Checks the declaration ROM at the end of the ROM image, in a patched machine or after
 * InstallSlotROM alone. Records are reached as the Slot Manager would reach them, by following ids
 * from the format block through slot_rom_record, so a wrong offset on the way fails a test as
 * surely as wrong contents.
 */
#include "rom/slot_rom.h"

#include "rom/patched_mac.h"

#include <bit>

namespace {

constexpr uint8 BOARD = 1;
constexpr uint8 VIDEO = 128;
constexpr uint8 CPU = 240;
constexpr uint8 ETHERNET = 241;

void expect_record(std::initializer_list<uint8> ids, const Bytes &start)
{
    EXPECT_EQ(peek(slot_rom_record(ids), start.size()), start);
}

Bytes c_string(const std::string &text)
{
    // The 1 takes in the closing zero, so that is compared too.
    return {text.c_str(), text.c_str() + text.size() + 1};
}

TEST(SlotRom, EndsTheImageWithAFormatBlockThatChecksOut)
{
    const PatchedMac mac({.rom_size = 0x80000});
    const uint32 end = machine().rom_base + ROMSize;
    // FFFFEC is -20 in 24 bits, so the directory starts 20 bytes before this block. 3E2 is 994,
    // the length that the checksum covers.
    EXPECT_EQ(peek(end - 20, 8), hex("00FFFFEC 000003E2"));
    EXPECT_EQ(peek(end - 8, 8), hex("0101 5A932BC7 000F"));

    uint32 crc = 0;
    // Rotates the sum left by one bit before adding each byte. The four bytes of the checksum
    // itself, 12 to 9 from the end, count as zero.
    for (uint32 back = 994; back > 0; back--)
        crc = std::rotl(crc, 1) + (back > 8 && back <= 12 ? 0 : mac_read8(end - back));
    EXPECT_EQ(mac_read32(end - 12), crc);
}

TEST(SlotRom, LeadsFromItsDirectoryToEveryRecord)
{
    const PatchedMac mac;
    expect_record({BOARD, 1}, hex("0001 0000 0000 0000"));
    expect_record({BOARD, 2}, c_string("Quillory II Slot ROM"));
    expect_record({BOARD, 36, 3}, c_string("V0.8"));

    expect_record({VIDEO, 1}, hex("0003 0001 0001 4232"));
    expect_record({VIDEO, 2}, c_string("Display_Video_Apple_Quillory"));
    expect_record({VIDEO, 4, 2}, hex("00000074 4C00 0000 0000 0000 0032 0036 003A 0046 006C"));
    expect_record({VIDEO, 10}, hex("A0000000"));
    expect_record({VIDEO, 11}, hex("00044000"));
    expect_record({VIDEO, 64, 128}, hex("00000126 2000"));
    expect_record({VIDEO, 128, 1},
                  hex("00000032 00000000 0400 0000 0000 0110 01E0 0000 0000 00000000"
                      "00480000 00480000 0010 0010 0003 0005 00000000 00000000"));

    expect_record({CPU, 1}, hex("000A 0003 0000 0018"));
    expect_record({CPU, 130}, hex("F0800000 F0FFFFFF"));

    expect_record({ETHERNET, 1}, hex("0004 0001 0001 4232"));
    expect_record({ETHERNET, 4, 2}, hex("0000008A 4400 0000 0000 0000 004A 004E 0052 004E 0082"));
}

TEST(SlotRom, DescribesThePixelsOfEveryDepth)
{
    const TestMachine mac;
    VideoMonitor.depth_mode = DEPTH_1BIT;
    for (const char *pixel :
         {"0000 0001 0001 0001", "0000 0002 0001 0002", "0000 0004 0001 0004",
          "0000 0008 0001 0008", "0010 0010 0003 0005", "0010 0020 0003 0008"}) {
        ASSERT_TRUE(InstallSlotROM());
        // Offset 34 holds the pixel type, bits per pixel, components and bits per component:
        // 32-bit pixels have 3 of 8 bits.
        EXPECT_EQ(peek(slot_rom_record({VIDEO, 128, 1}) + 34, 8), hex(pixel));
        const uint32 device_type = mac_read32(slot_rom_record({VIDEO, 128}) + 8);
        // The increment comes after the comparison and sets the depth for the next round.
        EXPECT_EQ(device_type, VideoMonitor.depth_mode++ < DEPTH_16BIT ? 0x04000000 : 0x04000002);
    }
}

}  // namespace
