// The Mac being emulated: its processor, and where its memory lies. Start-up fixes all of this
// before the first 68k instruction runs.
#pragma once

#include "types.h"

#include <optional>

constexpr uint16 ROM_VERSION_CLASSIC = 0x0276;  // A 68000 machine with 24-bit addresses.
constexpr uint16 ROM_VERSION_32 = 0x067C;       // 32-bit clean, run as a Quadra 900.

enum : int { CPU_68000, CPU_68010, CPU_68020, CPU_68030, CPU_68040 };

// The Quadra 900's, which the 32-bit ROM runs on unless the preferences ask for another.
constexpr int DEFAULT_CPU = CPU_68030;

// What the Mac is: everything that the ROM's version decides, and the processor behind it.
struct Machine {
    uint16 rom_version;
    int cpu;
    bool fpu;
    bool twenty_four_bit;  // The low 16 MB repeat through the address space.
    uint32 ram_size;       // The RAM that the Mac sees, from RAMBaseMac.
    uint32 rom_base;
};

// The Mac that a ROM of this version runs, or none for a version that cannot be patched. The
// 32-bit ROM runs on the processor and FPU asked for, within what a Quadra 900 could have.
std::optional<Machine> machine_for_rom(uint16 rom_version, int32 cpu = DEFAULT_CPU,
                                       bool fpu = false);

// The same Mac on another processor, for tests. The 68040 always has its FPU.
Machine with_processor(Machine machine, int cpu, bool fpu);

// The Mac being emulated. Start-up chooses it once, before the memory is mapped.
const Machine &machine();
void use_machine(const Machine &machine);

// Spare host bytes that must follow RAM, the ROM area and the frame buffer's last bank. They take
// the tail of an access at the last address, and stop a program that runs off the end.
constexpr uint32 GUARD_SIZE = 64;

// RAM and the ROM area share one host block.
constexpr uint32 MAC_RAM_SIZE = 0xE00000;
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

enum : uint32 { DEPTH_1BIT, DEPTH_2BIT, DEPTH_4BIT, DEPTH_8BIT, DEPTH_16BIT, DEPTH_32BIT };

// The one screen, as Mac OS is told about it.
struct MonitorDesc {
    uint32 frame_base;
    uint32 row_bytes;
    uint32 width;
    uint32 height;
    uint32 depth_mode;
};

inline MonitorDesc VideoMonitor;
