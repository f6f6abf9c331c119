// ROM images made from nothing, with all that patching looks for and no code that would run.
#pragma once

#include "support/bytes.h"

#include <map>

struct RomResource {
    uint32 type;
    int16 id;
    uint32 data;
};

class RomImage {
public:
    static constexpr uint8 FILLER = 0xCC;

    // Where the tables lie.
    static constexpr uint32 UNIVERSAL_INFO = 0x3500;
    static constexpr uint32 TRAP_TABLE = 0x6000;
    static constexpr uint32 RESOURCE_HEADER = 0x7000;
    static constexpr uint32 resource_entry(uint32 index) { return 0x7020 + index * 0x20; }

    // A version word, and otherwise FILLER. That is all that a classic ROM needs.
    RomImage(uint16 version, uint32 size);

    // A 32-bit clean ROM with every pattern, required or not, that its size has room for.
    static RomImage patchable(uint32 size);

    // What would lie past the end of the image is dropped.
    void put(uint32 offset, const Bytes &data);
    void put_long(uint32 offset, uint32 value);

    // Write the tables afresh from the two lists below.
    void write_tables();

    // Copies the image to ROMBaseHost, whose ROMSize must be the same.
    void load() const;

    Bytes bytes;
    std::map<uint16, uint32> traps;  // The offset of each one's code.
    std::vector<RomResource> resources;
};
