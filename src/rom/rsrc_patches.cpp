#include "rom/rsrc_patches.h"

#include "drivers/audio.h"
#include "host/code_cache.h"
#include "mac_os.h"
#include "machine.h"
#include "rom/byte_pattern.h"
#include "rom/shared_patches.h"

#include <algorithm>

namespace {

constexpr int16 SOUND_COMPONENT_ID = -16563;
constexpr uint32 componentFlags = 12;

// clang-format off

// A component's entry is a Pascal function of its parameters and its storage.
constexpr uint16 SOUND_COMPONENT[] = {
    0x4E56, 0,       // LINK    A6,#0
    0x48E7, 0x8018,  // MOVEM.L D0/A3-A4,-(A7)
    0x266E, 12,      // MOVEA.L 12(A6),A3
    0x286E, 8,       // MOVEA.L 8(A6),A4
    EOP_AUDIO_DISPATCH,
    0x2D40, 16,      // MOVE.L  D0,16(A6)
    0x4CDF, 0x1801,  // MOVEM.L (A7)+,D0/A3-A4
    0x4E5E,          // UNLK    A6
    0x4E74, 8,       // RTD     #8
};

// clang-format on

struct ResourcePatch {
    uint32 type;
    int16 id;
    BytePattern dat;

    // The range that changes: from the match, or from the start if there is no pattern.
    uint32 offset;
    uint32 length;
    void (*write)(CodeWriter &range);
};

template <uint32... offsets>
void nops_at(CodeWriter &range)
{
    (range.at(offsets).put(NOP), ...);
}

constexpr ResourcePatch PATCHES[] = {
    // MOVE.L D0,D1; LSR.L #2,D1; SUB.L D1,D0; MOVEA.L D0,A1: be told where the boot stack goes.
    {fourcc("boot"), 3, "2200 E489 9081 2240", 6, 2,
     [](CodeWriter &range) { range.put(EOP_BOOT_STACK); }},

    // These would put Mac OS's own Time Manager in place of ours. Each loads a trap number into D0
    // for SetOSTrapAddress, and the first three go on to two more traps.
    {fourcc("PTCH"), 630, "303C 0058 A247", 0, 26, nops_at<4, 14, 24>},
    {fourcc("PTCH"), 630, "7058 A247", 0, 20, nops_at<2, 10, 18>},
    {fourcc("lpch"), 24, "7059 A247", 2, 26, nops_at<0, 8, 24>},
    {fourcc("inst"), -19069, "303C A193 A247", 4, 2, nops_at<0>},

    // An absolute address in the ROM, which must follow the ROM.
    {fourcc("ptch"), 26, "4083 3610", 0, 4,
     [](CodeWriter &range) { range.put_long(machine().rom_base + 0x33610); }},

    // MOVEA.L VIA,A1; MOVE.B (A1),D0; ANDI.B #$30,D0: don't act on what a missing VIA says.
    {fourcc("ptch"), 34, "2278 01D4 1011 0200 0030", 14, 2, nops_at<0>},

    // MOVE.L D0,$05F0: leave that vector alone.
    {fourcc("ptch"), 34, "21C0 05F0", 0, 4, nops_at<0, 2>},

    // Trap $A08D; CMPI.L #$0C00,D1; BCS.S; NOP; CPUSHA BC: always flush the whole cache.
    {fourcc("gpch"), 750, "A08D 0C81 0000 0C00 6506 4E71 F4F8", 8, 2, nops_at<0>},

    // MOVEA.L VIA,A0; BSET #7,(A0); RTS: don't write to the VIA.
    {fourcc("lpch"), 31, "2078 01D4 08D0 0007 4E75", 0, 2,
     [](CodeWriter &range) { range.put(RTS); }},

    // CMPI.W #14,4(A7); BNE.S: the start of a SCSI Manager, which becomes ours again.
    {fourcc("lpch"), 31, "0C6F 000E 0004 660C", 0, sizeof SCSI_DISPATCH,
     [](CodeWriter &range) { range.put_words(SCSI_DISPATCH); }},

    // The sound output component's description and its code.
    {fourcc("thng"), SOUND_COMPONENT_ID, "", componentFlags, 4,
     [](CodeWriter &range) { range.put_long(audio_component_flags); }},
    {fourcc("sift"), SOUND_COMPONENT_ID, "", 0, sizeof SOUND_COMPONENT,
     [](CodeWriter &range) { range.put_words(SOUND_COMPONENT); }},

    // MOVEA.L SCCRd,A4; EXT.L D7; MOVE.L A4,D0; ADD.L D7,D0; MOVEA.L D0,A0; MOVE.B (A0),D6: don't
    // read the serial chip.
    {fourcc("DRVR"), -20066, "2878 01D8 48C7 200C D087 2040 1C10", 12, 2,
     [](CodeWriter &range) { range.put(moveq(0, 5)); }},

    // LocalTalk would drive the serial chip, so its entries return at once.
    {fourcc("ltlk"), 0, "", 0, 6, [](CodeWriter &range) { range.put(JMP_A0, moveq(0, 0), RTS); }},
};

// The first match from start on that ends before the last byte, or 0.
uint32 find_rsrc_data(std::span<const uint8> data, std::span<const uint8> pattern, uint32 start = 0)
{
    for (uint32 offset = start; offset + pattern.size() < data.size(); offset++) {
        if (std::ranges::equal(pattern, data.subspan(offset, pattern.size())))
            return offset;
    }
    return 0;
}

void apply(const ResourcePatch &patch, std::span<uint8> data)
{
    const auto pattern = patch.dat.bytes();
    const uint32 found = find_rsrc_data(data, pattern);
    if ((!found && !pattern.empty()) || found + patch.offset + patch.length > data.size())
        return;

    const auto range = data.subspan(found + patch.offset, patch.length);
    CodeWriter writer(range);
    patch.write(writer);
    FlushCodeCache(range.data(), range.size());
}

}  // namespace

void CheckLoad(uint32 type, int16 id, std::span<uint8> data)
{
    for (const ResourcePatch &patch : PATCHES) {
        if (patch.type == type && patch.id == id)
            apply(patch, data);
    }
}
