/*
 * Fills the bank table that serves Mac memory accesses, and turns Mac addresses into host
 * pointers. memory_init first points every bank at the record for unmapped space, then lays RAM,
 * ROM and the frame buffer over it. An access picks its record by the upper 16 bits of the
 * address; the record's functions find the host byte by adding the area's offset, held in
 * address_space, and convert byte order or pixel layout where needed. mac_span hands out the host
 * bytes unconverted, once the record's check has accepted the whole range.
 */
#include "cpu/memory.h"

#include "byte_order.h"
#include "cpu/host_memory.h"
#include "machine.h"

#include <pspdebug.h>

#include <algorithm>
#include <cstring>

AddressSpace address_space;

namespace {

constexpr uint32 ADDRESS_MASK_24 = 0xFFFFFF;
constexpr int BANKS_IN_16_MB = 256;

// Set this to log accesses to unmapped space and writes to the ROM. Mac OS makes many of both.
constexpr bool illegal_mem = false;

// base_diff is a host base less a Mac base. It may have wrapped below zero; the unsigned addition
// wraps it back.
uint8 *translate(std::uintptr_t base_diff, fast32 address)
{
    return reinterpret_cast<uint8 *>(base_diff + address);  // NOLINT(performance-no-int-to-ptr)
}

// An address below the area arrives as a huge, wrapped offset and fails the first test. That test
// also keeps the subtraction from wrapping. In an area of 0x1000 bytes, offset 0xFFE with size 4
// fails, since only 2 bytes are left.
bool within(uint32 offset, uint32 size, uint32 area_size)
{
    return offset <= area_size && size <= area_size - offset;
}

// Whole banks, and always more than MacFrameSize: 0x12000 gives 0x20000, and so does an exact
// 0x10000.
uint32 mapped_frame_size()
{
    return (MacFrameSize / BANK_SIZE + 1) * BANK_SIZE;
}

// Plain big-endian memory behind a translation.
template <uint8 *xlate(fast32)>
struct Plain {
    static uint32 lget(fast32 address) { return load_be32(xlate(address)); }
    static uint32 wget(fast32 address) { return load_leading_be16(xlate(address)); }
    static uint32 bget(fast32 address) { return *xlate(address); }
    static void lput(fast32 address, uint32 value) { store_be32(xlate(address), value); }
    static void wput(fast32 address, uint32 value) { store_be16(xlate(address), value); }
    static void bput(fast32 address, uint32 value) { *xlate(address) = value; }

    static constexpr addrbank bank(bool (*check)(uint32, uint32))
    {
        return {lget, wget, bget, lput, wput, bput, xlate, check};
    }
};

// Unmapped space.

uint32 refuse(const char *access, uint32 address)
{
    if (illegal_mem)
        pspDebugScreenPrintf("Illegal %s at %08lx\n", access, static_cast<unsigned long>(address));
    // Serves as the value of a read and, through dummy_check, as false, so that mac_span turns
    // down unmapped ranges.
    return 0;
}

uint8 *default_xlate(fast32)
{
    pspDebugScreenPrintf("Your Mac program just did something terribly stupid\n");
    return nullptr;
}

constexpr auto dummy_lget = [](fast32 address) { return refuse("lget", address); };
constexpr auto dummy_wget = [](fast32 address) { return refuse("wget", address); };
constexpr auto dummy_bget = [](fast32 address) { return refuse("bget", address); };
constexpr auto dummy_lput = [](fast32 address, uint32) { refuse("lput", address); };
constexpr auto dummy_wput = [](fast32 address, uint32) { refuse("wput", address); };
constexpr auto dummy_bput = [](fast32 address, uint32) { refuse("bput", address); };
constexpr auto dummy_check = [](uint32 address, uint32) { return bool(refuse("check", address)); };

constexpr addrbank dummy_bank = {dummy_lget, dummy_wget, dummy_bget,    dummy_lput,
                                 dummy_wput, dummy_bput, default_xlate, dummy_check};

// RAM.

uint8 *ram_xlate(fast32 address)
{
    return translate(cpu_address_space().ram_offset, address);
}

// Drops the top byte, since map_banks repeats this bank every 16 MB: 0x80001234 and 0x00001234
// reach the same host byte.
uint8 *ram24_xlate(fast32 address)
{
    return ram_xlate(address & ADDRESS_MASK_24);
}

bool ram_check(uint32 address, uint32 size)
{
    return within(address - RAMBaseMac, size, machine().ram_size);
}

bool ram24_check(uint32 address, uint32 size)
{
    return ram_check(address & ADDRESS_MASK_24, size);
}

constexpr addrbank ram_bank = Plain<ram_xlate>::bank(ram_check);
constexpr addrbank ram24_bank = Plain<ram24_xlate>::bank(ram24_check);

// ROM.

uint8 *rom_xlate(fast32 address)
{
    return translate(cpu_address_space().rom_offset, address);
}

uint8 *rom24_xlate(fast32 address)
{
    return rom_xlate(address & ADDRESS_MASK_24);
}

bool rom_check(uint32 address, uint32 size)
{
    return within(address - machine().rom_base, size, ROMSize);
}

bool rom24_check(uint32 address, uint32 size)
{
    return rom_check(address & ADDRESS_MASK_24, size);
}

constexpr auto rom_lput = [](fast32 address, uint32) { refuse("ROM lput", address); };
constexpr auto rom_wput = [](fast32 address, uint32) { refuse("ROM wput", address); };
constexpr auto rom_bput = [](fast32 address, uint32) { refuse("ROM bput", address); };

// Replaces only the store functions. xlate still gives a pointer that can be written through,
// which is why mac_writable_span has to refuse the ROM itself.
constexpr addrbank read_only(addrbank bank)
{
    bank.lput = rom_lput;
    bank.wput = rom_wput;
    bank.bput = rom_bput;
    return bank;
}

constexpr addrbank rom_bank = read_only(Plain<rom_xlate>::bank(rom_check));
constexpr addrbank rom24_bank = read_only(Plain<rom24_xlate>::bank(rom24_check));

// The frame buffer. The Mac's 16-bit pixels are x:1 red:5 green:5 blue:5; the host layouts keep
// them as the display wants them. Bytes are never converted.

uint8 *frame_xlate(fast32 address)
{
    return translate(cpu_address_space().frame_offset, address);
}

bool frame_check(uint32 address, uint32 size)
{
    return within(address - MAC_FRAME_BASE, size, mapped_frame_size());
}

uint32 frame_host_555_wget(fast32 address)
{
    return load_host<uint16>(frame_xlate(address));
}

void frame_host_555_wput(fast32 address, uint32 pixel)
{
    store_host<uint16>(frame_xlate(address), pixel);
}

constexpr uint32 BLUE = 0x001F;
constexpr uint32 MAC_RED_AND_GREEN = 0x7FE0;

uint32 frame_host_565_wget(fast32 address)
{
    const uint32 pixel = frame_host_555_wget(address);
    return (pixel >> 1 & MAC_RED_AND_GREEN) | (pixel & BLUE);
}

// Red and green move up one bit, and the extra low bit of the 6-bit green is stored as 0. White,
// 0x7FFF, becomes 0xFFDF and reads back as 0x7FFF; the Mac's x bit is lost.
void frame_host_565_wput(fast32 address, uint32 pixel)
{
    frame_host_555_wput(address, (pixel & MAC_RED_AND_GREEN) << 1 | (pixel & BLUE));
}

uint32 frame_host_888_lget(fast32 address)
{
    return load_host<uint32>(frame_xlate(address));
}

void frame_host_888_lput(fast32 address, uint32 pixel)
{
    store_host(frame_xlate(address), pixel);
}

constexpr addrbank frame_direct_bank = Plain<frame_xlate>::bank(frame_check);

// A layout of 16-bit pixels, in which a long is two of them.
template <uint32 wget(fast32), void wput(fast32, uint32)>
constexpr addrbank frame_of_words()
{
    addrbank bank = frame_direct_bank;
    bank.wget = wget;
    bank.wput = wput;
    // The pixel at the lower address is the upper half of the long, as on the Mac. One 32-bit host
    // access would swap the two on a little-endian host.
    bank.lget = [](fast32 address) { return wget(address) << 16 | wget(address + 2); };
    bank.lput = [](fast32 address, uint32 pixels) {
        wput(address, pixels >> 16);
        wput(address + 2, pixels);
    };
    return bank;
}

constexpr addrbank frame_host_555_bank = frame_of_words<frame_host_555_wget, frame_host_555_wput>();
constexpr addrbank frame_host_565_bank = frame_of_words<frame_host_565_wget, frame_host_565_wput>();
constexpr addrbank frame_host_888_bank = [] {
    addrbank bank = frame_direct_bank;
    bank.lget = frame_host_888_lget;
    bank.lput = frame_host_888_lput;
    return bank;
}();

const addrbank *frame_bank()
{
    switch (MacFrameLayout) {
    case FRAME_DIRECT: return &frame_direct_bank;
    case FRAME_HOST_555: return &frame_host_555_bank;
    case FRAME_HOST_565: return &frame_host_565_bank;
    case FRAME_HOST_888: return &frame_host_888_bank;
    // Any other layout leaves the frame buffer's addresses unmapped.
    default: return nullptr;
    }
}

// A long access at an area's last address reaches this far past it.
constexpr uint32 SPILL_SIZE = 3;

// Beyond the reach of any store, the guard holds a word that is an illegal opcode at either
// alignment, for longer than the longest instruction. op_illg knows it by where it lies.
void place_guard(uint8 *area_end)
{
    std::memset(area_end + SPILL_SIZE, 0xFF, GUARD_SIZE - SPILL_SIZE);
}

void map_area(const addrbank &bank, uint32 mac_base, uint8 *host_base, uint32 size)
{
    // Counts in whole banks, so a remainder of size below 64 KB would not be mapped.
    map_banks(&bank, int(mac_base / BANK_SIZE), int(size / BANK_SIZE));
    place_guard(host_base + size);
}

}  // namespace

// Needs the machine's settings, the host buffers and the frame layout in place, and the ROM image
// loaded, because its first bytes are copied to the end of RAM below.
void memory_init()
{
    // Comes first, because bank_of follows the table's pointers without a test, and because the
    // areas mapped below replace these entries.
    std::ranges::fill(mem_banks, &dummy_bank);

    // Translation is then one addition.
    address_space.ram_offset = reinterpret_cast<std::uintptr_t>(RAMBaseHost) - RAMBaseMac;
    address_space.rom_offset = reinterpret_cast<std::uintptr_t>(ROMBaseHost) - machine().rom_base;
    address_space.frame_offset =
        reinterpret_cast<std::uintptr_t>(MacFrameBaseHost) - MAC_FRAME_BASE;

    map_area(machine().twenty_four_bit ? ram24_bank : ram_bank, RAMBaseMac, RAMBaseHost,
             machine().ram_size);
    map_area(machine().twenty_four_bit ? rom24_bank : rom_bank, machine().rom_base, ROMBaseHost,
             ROMSize);
    if (const addrbank *bank = frame_bank())
        map_area(*bank, MAC_FRAME_BASE, MacFrameBaseHost, mapped_frame_size());

    // Patches may lie past the end of a small image and overwrite its guard, but never this one.
    place_guard(ROMBaseHost + ROM_AREA_SIZE);

    // A read that runs past the end of RAM continues with the ROM; a write must not.
    std::memcpy(RAMBaseHost + machine().ram_size, ROMBaseHost, SPILL_SIZE);
}

void map_banks(const addrbank *bank, int start, int count)
{
    // With 24-bit addressing, start 0x40 fills entries 0x0040, 0x0140 and so on up to 0xFF40.
    // Otherwise, or from bank 256 up, the loop runs once.
    const bool repeats = machine().twenty_four_bit && start < BANKS_IN_16_MB;
    for (uint32 copy = 0; copy < (repeats ? BANK_COUNT : 1); copy += BANKS_IN_16_MB) {
        for (int i = 0; i < count; i++)
            mem_banks[(copy + start + i) % BANK_COUNT] = bank;
    }
}

std::optional<std::span<uint8>> mac_span(uint32 address, uint32 size)
{
    // Answered before the bank is asked, so the address may even be unmapped. The span then starts
    // at RAMBaseHost, not at the address.
    if (size == 0)
        return std::span(RAMBaseHost, 0);
    // Must precede the translation: xlate tests no range, and in unmapped space it prints a
    // message and returns null.
    if (!bank_of(address).check(address, size))
        return std::nullopt;
    return std::span(mac_to_host(address), size);
}

std::optional<std::span<uint8>> mac_writable_span(uint32 address, uint32 size)
{
    // The first byte's bank is enough to go by, since mac_span accepts only a range that lies
    // wholly in that bank's area.
    const addrbank *bank = &bank_of(address);
    if (size != 0 && (bank == &rom_bank || bank == &rom24_bank))
        return std::nullopt;
    return mac_span(address, size);
}
