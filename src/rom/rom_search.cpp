#include "rom/rom_search.h"

#include "byte_order.h"
#include "cpu/host_memory.h"
#include "machine.h"

#include <pspdebug.h>

#include <algorithm>

uint32 rsrc_ptr;

namespace {

// Fields of the ROM's header.
constexpr uint32 VERSION_WORD = 0x08;
constexpr uint32 RESOURCE_HEADER = 0x1A;
constexpr uint32 TRAP_TABLE = 0x22;

// Fields of an entry in the resource list.
constexpr uint32 ENTRY_NEXT = 8;
constexpr uint32 ENTRY_DATA = 12;
constexpr uint32 ENTRY_TYPE = 16;
constexpr uint32 ENTRY_ID = 20;

// The trap table lists the Toolbox traps and then the OS traps. Most entries are a step, in words,
// from the code of the trap before.
constexpr uint16 TRAP_GROUPS[] = {0xA800, 0xA000};
constexpr uint32 TRAPS_PER_GROUP = 1024;
constexpr uint8 UNIMPLEMENTED = 0x80;  // Below it, a signed step of 15 bits; above it, one of 7.
constexpr uint8 ABSOLUTE = 0xFF;       // The offset itself follows.

struct WholeRom {
    uint16 version;
    uint32 smallest_size;
    const char *sizes;
};

constexpr WholeRom WHOLE_ROMS[] = {
    {ROM_VERSION_CLASSIC, 0x80000, "512 KB"},
    {ROM_VERSION_32, 0x80000, "512 KB or 1 MB"},
};

bool in_image(uint32 offset, uint32 size)
{
    return offset <= ROMSize && size <= ROMSize - offset;
}

// Decodes the entry at the cursor into the running offset. False where the table ends.
bool next_trap(uint32 &cursor, uint32 &code, bool &implemented)
{
    if (!in_image(cursor, 1))
        return false;
    const uint8 first = ROMBaseHost[cursor];
    const uint32 length = first == ABSOLUTE ? 5 : first < UNIMPLEMENTED ? 2 : 1;
    if (!in_image(cursor, length))
        return false;

    if (first == ABSOLUTE) {
        code = rom_long(cursor + 1);
    } else if (first >= UNIMPLEMENTED) {
        code += (first - UNIMPLEMENTED) * 2;
    } else {
        const auto step = int16(rom_word(cursor) * 2);
        if (step == 0)
            return false;
        code += step;
    }
    implemented = first != UNIMPLEMENTED;
    cursor += length;
    return true;
}

uint32 first_resource()
{
    return rom_long(rom_long(RESOURCE_HEADER));
}

// Follows the resource list to the first entry that is wanted, or to its end, where the entry
// becomes 0. False if there are more entries than the image has places for one.
template <class Wanted>
bool walk_resources(uint32 &entry, Wanted wanted)
{
    for (uint32 seen = 0; seen < ROMSize; seen++) {
        if (entry >= ROMSize)
            entry = 0;
        if (entry == 0 || wanted(entry))
            return true;
        entry = rom_long(entry + ENTRY_NEXT);
    }
    entry = 0;
    return false;
}

}  // namespace

uint16 rom_version()
{
    return rom_word(VERSION_WORD);
}

bool rom_is_whole()
{
    const uint16 version = rom_version();
    for (const WholeRom &rom : WHOLE_ROMS) {
        if (rom.version == version && ROMSize < rom.smallest_size) {
            pspDebugScreenPrintf("The ROM is cut short: one of version $%04X has %s, and mac.rom "
                                 "has %u KB.\n",
                                 unsigned(version), rom.sizes, unsigned(ROMSize / 1024));
            return false;
        }
    }
    return true;
}

uint16 rom_word(uint32 offset)
{
    return in_image(offset, 2) ? load_be16(ROMBaseHost + offset) : 0;
}

uint32 rom_long(uint32 offset)
{
    return in_image(offset, 4) ? load_be32(ROMBaseHost + offset) : 0;
}

uint32 find_rom_data(uint32 start, uint32 end, const BytePattern &pattern)
{
    const auto bytes = pattern.bytes();
    for (uint32 offset = start; offset < end && in_image(offset, bytes.size()); offset++) {
        const uint8 *place = ROMBaseHost + offset;
        if (*place == bytes.front() && std::equal(bytes.begin(), bytes.end(), place))
            return offset;
    }
    return 0;
}

uint32 find_rom_trap(uint16 trap)
{
    uint32 cursor = rom_long(TRAP_TABLE);
    uint32 code = 0;
    for (const uint16 base : TRAP_GROUPS) {
        for (uint32 index = 0; index < TRAPS_PER_GROUP; index++) {
            bool implemented = false;
            if (!next_trap(cursor, code, implemented))
                return 0;
            if (base + index == trap)
                return implemented ? code : 0;
        }
    }
    return 0;
}

uint32 find_rom_resource(uint32 type, int16 id, bool cont)
{
    rsrc_ptr = cont && rsrc_ptr != 0 ? rom_long(rsrc_ptr + ENTRY_NEXT) : first_resource();
    walk_resources(rsrc_ptr, [=](uint32 entry) {
        return rom_long(entry + ENTRY_TYPE) == type && int16(rom_word(entry + ENTRY_ID)) == id;
    });
    return rsrc_ptr != 0 ? rom_long(rsrc_ptr + ENTRY_DATA) : 0;
}

bool rom_resource_list_ends()
{
    uint32 entry = first_resource();
    return walk_resources(entry, [](uint32) { return false; });
}
