/*
 * Builds a ROM image in memory and copies it to ROMBaseHost on load. The patchable image starts as
 * filler, gets fragments of code at fixed offsets, and then a set of traps and resources, which
 * write_tables encodes into the trap table and a linked list. The tables do not follow later
 * changes to traps or resources: write_tables has to run again before load.
 */
#include "support/rom_image.h"

#include "cpu/host_memory.h"
#include "mac_os.h"
#include "machine.h"

#include <algorithm>

namespace {

struct Landmark {
    uint32 offset;
    const char *code;
};

// The first row is 16 bytes long, so the second, 0x10 further on, follows it without a gap.
constexpr Landmark LANDMARKS[] = {
    {RomImage::UNIVERSAL_INFO, "0000 0040 0000 0000 0000 0000 FFFF FF00"},  // Slots lie below it.
    {RomImage::UNIVERSAL_INFO + 0x10, "DC00 0505 3FFF 0100 1111 2222 3333 4444"},
    {0x226, "41F9"},
    {0x232, "41F9"},
    {0x2EE, "41F9"},
    {0xA10, "0838 0001 0DD1 6704"},
    {0xAC0, "429A 360A 66FA"},
    {0x4100, "2668 0030 1200 EB01"},
    {0x4234, "50F1 A101"},
    {0x4300, "45F9 5FFF FFFC 2012"},
    {0x5100, "45FA 000A 42A7 1011"},
    {0xA100, "2078 0CEC 117C 0090"},
    {0xE100, "D5FC 0001 0000 B5FC 00E0 0000"},
    {0xE200, "0C38 0004 012F 6D54 48E7 F860"},
    {0x40100, "264E 41F9 50F0 0000 0890 0002"},
    {0x40200, "264E 0892 0002 EA59 0201 0007 0001 00B8"},
    {0x40300, "207C 5FFF FFFC 7207 C290"},
    {0x40400, "2078 0CEC 117C 0090 0013 4E75"},
    {0x4C010, "2230 81E2 0DDC FFBA D2B0 81E2 0DDC FFEC 21C1 1EF8"},
    {0x4F110, "303C A89F A746 303C A05C A247"},
    {0x81000, "48E7 E060 0201 0070 0C01 0020"},
    {0x87100, "A08D 0C81 0000 0C00 6D06 4E71 F4F8"},
    {0x8C100, "2278 0DD8 D3E9 0008"},
    {0xB1000, "40C2 007C 0700 4842"},

    // The MMU set-up of a small ROM, and that of a large one.
    {0x8100, "0C47 0003 6200 FE"},
    {0x8120, "0806 000D 67"},
    {0x8140, "0C2E 0001 FFE6 660C 4CED 0387 FFE8"},
    {0x80100, "0C47 0004 6200 FD"},
    {0x80120, "0806 000D 67"},
    {0x80140, "0C2E 0001 FFE6 660C 4CED 0387 FFE8"},
};

}  // namespace

RomImage::RomImage(uint16 version, uint32 size) : bytes(size, FILLER)
{
    put(8, {uint8(version >> 8), uint8(version)});
}

RomImage RomImage::patchable(uint32 size)
{
    RomImage image(ROM_VERSION_32, size);
    for (const auto &[offset, code] : LANDMARKS)
        image.put(offset, hex(code));

    image.traps = {{0xA02E, 0x9000}, {0xA053, 0x9040}, {0xA058, 0x9080},
                   {0xA059, 0x90C0}, {0xA05A, 0x9100}, {0xA05B, 0x9140},
                   {0xA07C, 0x9180}, {0xA815, 0x91C0}, {0xA9FE, 0x9200}};
    image.resources = {{fourcc("DRVR"), 51, 0xE000},
                       {fourcc("SERD"), 0, 0xD000},
                       {fourcc("DRVR"), 4, 0xC000},
                       {fourcc("PACK"), 4, 0xE800}};
    image.write_tables();
    return image;
}

void RomImage::put(uint32 offset, const Bytes &data)
{
    // Data past the end of the image is dropped, which lets one list of landmarks serve every
    // size. In an image of 0x80000 bytes, the row at 0x81000 leaves no trace.
    for (std::size_t i = 0; i < data.size() && offset + i < bytes.size(); i++)
        bytes[offset + i] = data[i];
}

void RomImage::put_long(uint32 offset, uint32 value)
{
    put(offset, {uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), uint8(value)});
}

void RomImage::write_tables()
{
    put_long(0x22, TRAP_TABLE);
    uint32 cursor = TRAP_TABLE;
    for (const uint16 base : {0xA800, 0xA000}) {
        for (uint16 trap = base; trap < base + 1024; trap++) {
            const bool implemented = traps.contains(trap);
            // An implemented trap takes five bytes, 0xFF and its offset, and any other takes the
            // single byte 0x80. The place of an entry thus depends on all those before it: with
            // the two traps that patchable sets from 0xA800 up, the entry of 0xA000 lies 1032
            // bytes into the table.
            bytes[cursor++] = implemented ? 0xFF : 0x80;
            if (implemented) {
                put_long(cursor, traps[trap]);
                cursor += 4;
            }
        }
    }

    put_long(0x1A, RESOURCE_HEADER);
    // This is where the offset of the next entry goes: first the header, then the long at 8 in
    // each entry. The last such place gets zero, which ends the list, and with no resources that
    // is the header itself.
    uint32 link = RESOURCE_HEADER;
    for (uint32 i = 0; i < resources.size(); i++) {
        const uint32 entry = resource_entry(i);
        put_long(link, entry);
        put_long(entry + 12, resources[i].data);
        put_long(entry + 16, resources[i].type);
        // The ID fills the upper half of the long, so 51 is stored as 0x00330000.
        put_long(entry + 20, uint32(resources[i].id) << 16);
        link = entry + 8;
    }
    put_long(link, 0);
}

void RomImage::load() const
{
    std::ranges::copy(bytes, ROMBaseHost);
}
