// The Mac's address space: 65536 banks of 64 KB, each served by a record of access functions.
#pragma once

#include "cpu/registers.h"
#include "types.h"

#include <cstdint>
#include <optional>
#include <span>

constexpr uint32 BANK_SIZE = 0x10000;
constexpr uint32 BANK_COUNT = 0x10000;

// Every function takes the full 68k address. An access that straddles two banks is served whole by
// the bank of its first byte.
struct addrbank {
    uint32 (*lget)(fast32 address);
    uint32 (*wget)(fast32 address);
    uint32 (*bget)(fast32 address);
    void (*lput)(fast32 address, uint32 value);
    void (*wput)(fast32 address, uint32 value);
    void (*bput)(fast32 address, uint32 value);
    uint8 *(*xlate)(fast32 address);
    bool (*check)(uint32 address, uint32 size);  // Does the whole range lie in this bank's area?
};

// The bank table, and for each area that a bank translates, its host address less its 68k address.
// One object, so that MIPS code reaches the table and the RAM's offset from one base register.
struct AddressSpace {
    std::uintptr_t ram_offset;
    std::uintptr_t rom_offset;
    std::uintptr_t frame_offset;
    const addrbank *banks[BANK_COUNT];
};

// address_space itself is declared beside the CPU's registers, which on MIPS hold its address.
inline constexpr auto &mem_banks = address_space.banks;

// Maps RAM, ROM and frame buffer as machine.h describes them.
void memory_init();

// Under 24-bit addressing, what is mapped below 16 MB repeats through the address space.
void map_banks(const addrbank *bank, int start, int count);

inline const addrbank &bank_of(uint32 address)
{
    // Through a pointer, or GCC adds the table's offset to the index instead of to the load.
    const addrbank *const *table = cpu_address_space().banks;
    return *table[address / BANK_SIZE];
}

// These are safe at any address: unmapped space reads as 0, and it and the ROM ignore writes.

inline uint32 mac_read8(uint32 address)
{
    return bank_of(address).bget(address);
}

inline uint32 mac_read16(uint32 address)
{
    return bank_of(address).wget(address);
}

inline uint32 mac_read32(uint32 address)
{
    return bank_of(address).lget(address);
}

inline void mac_write8(uint32 address, uint32 value)
{
    bank_of(address).bput(address, value);
}

inline void mac_write16(uint32 address, uint32 value)
{
    bank_of(address).wput(address, value);
}

inline void mac_write32(uint32 address, uint32 value)
{
    bank_of(address).lput(address, value);
}

// The host address of one byte; in unmapped space, a message and null. This is for the program
// counter. Anything that has a length asks mac_span.
inline uint8 *mac_to_host(uint32 address)
{
    return bank_of(address).xlate(address);
}

// The host bytes behind a range, or nothing unless all of it lies in one of RAM, ROM and frame
// buffer. An empty range is good anywhere.
std::optional<std::span<uint8>> mac_span(uint32 address, uint32 size);

// The same for a range that is to be written on the Mac's behalf, so never in the ROM.
std::optional<std::span<uint8>> mac_writable_span(uint32 address, uint32 size);
