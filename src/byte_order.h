// Loads and stores at any alignment. The Mac is big-endian; the PSP is little-endian and faults on
// a misaligned access, so no other file casts a byte pointer to a wider one.
#pragma once

#include "types.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little);

template <class T>
inline T load_host(const uint8 *p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T>
inline void store_host(uint8 *p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

// The low byte, word or long of a host word, reached without touching the rest of it.

template <class T>
inline T load_low(const uint32 &word)
{
    return load_host<T>(reinterpret_cast<const uint8 *>(&word));
}

template <class T>
inline void store_low(uint32 &word, T value)
{
    store_host(reinterpret_cast<uint8 *>(&word), value);
}

inline uint16 load_be16(const uint8 *p)
{
    return __builtin_bswap16(load_host<uint16>(p));
}

inline uint32 load_be32(const uint8 *p)
{
    return __builtin_bswap32(load_host<uint32>(p));
}

inline void store_be16(uint8 *p, uint16 value)
{
    store_host(p, __builtin_bswap16(value));
}

inline void store_be32(uint8 *p, uint32 value)
{
    store_host(p, __builtin_bswap32(value));
}
