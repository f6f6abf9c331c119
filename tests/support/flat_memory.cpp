/*
 * Serves every memory bank from one buffer, with each address taken modulo SIZE. Each byte that
 * put stores has its offset logged in stored, so that wipe clears those bytes and no others.
 * Buffer and log are shared by the whole file, and the destructor empties both.
 */
#include "support/flat_memory.h"

#include "cpu/host_memory.h"
#include "cpu/memory.h"

#include <algorithm>
#include <vector>

namespace {

// The first bytes are repeated after the last, for an instruction that straddles the wrap.
std::vector<uint8> bytes;
std::vector<uint32> stored;

uint8 *xlate(fast32 address)
{
    return &bytes[address % FlatMemory::SIZE];
}

void put_byte(uint32 offset, uint8 value)
{
    bytes[offset] = value;
    // A byte stored at offset 0 also goes to offset SIZE, which keeps the repeated bytes equal to
    // the first ones.
    if (offset < GUARD_SIZE)
        bytes[FlatMemory::SIZE + offset] = value;
}

template <int size>
uint32 get(fast32 address)
{
    uint32 value = 0;
    for (int i = 0; i < size; i++)
        value = value << 8 | *xlate(address + i);
    return value;
}

template <int size>
void put(fast32 address, uint32 value)
{
    for (int i = 0; i < size; i++) {
        stored.push_back((address + i) % FlatMemory::SIZE);
        put_byte(stored.back(), uint8(value >> 8 * (size - 1 - i)));
    }
}

bool check(uint32 address, uint32 size)
{
    // At 0xFFFFFE, 2 bytes fit and 3 do not.
    return size <= FlatMemory::SIZE - address % FlatMemory::SIZE;
}

constexpr addrbank flat_bank = {get<4>, get<2>, get<1>, put<4>, put<2>, put<1>, xlate, check};

}  // namespace

FlatMemory::FlatMemory()
{
    bytes.assign(SIZE + GUARD_SIZE, 0);
    std::ranges::fill(mem_banks, &flat_bank);
}

FlatMemory::~FlatMemory()
{
    bytes = {};
    stored.clear();
}

std::span<const uint32> FlatMemory::stores()
{
    return stored;
}

void FlatMemory::wipe()
{
    for (const uint32 offset : stored)
        put_byte(offset, 0);
    stored.clear();
}
