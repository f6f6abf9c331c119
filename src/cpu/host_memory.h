// Where the Mac's memory lies in the host's: RAM and the ROM area in one block, and the frame
// buffer, which start-up allocates before it maps them.
#pragma once

#include "machine.h"
#include "types.h"

// Spare host bytes that must follow RAM, the ROM area and the frame buffer's last bank. They take
// the tail of an access at the last address, and stop a program that runs off the end.
constexpr uint32 GUARD_SIZE = 64;

// RAM and the ROM area share one host block.
constexpr uint32 ROM_AREA_SIZE = 0x100000;
constexpr uint32 ROM_AREA_OFFSET = MAC_RAM_SIZE + GUARD_SIZE;
constexpr uint32 MAC_BLOCK_SIZE = ROM_AREA_OFFSET + ROM_AREA_SIZE + GUARD_SIZE;

constexpr uint32 RAMBaseMac = 0;
inline uint8 *RAMBaseHost;

inline uint8 *ROMBaseHost;
inline uint32 ROMSize;

constexpr uint32 MAC_FRAME_BASE = 0xA0000000;

// How the host stores the pixels that the Mac writes.
enum : uint32 { FRAME_DIRECT = 1, FRAME_HOST_555, FRAME_HOST_565, FRAME_HOST_888 };

inline uint8 *MacFrameBaseHost;
inline uint32 MacFrameSize;
inline uint32 MacFrameLayout;
