// Loads and stores at any alignment. The Mac is big-endian; the PSP is little-endian and faults on
// a misaligned access, so no other file casts a byte pointer to a wider one.
#pragma once

#include "types.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little);

// memcpy would do, but for MIPS the compiler then assembles a word on the stack.
template <class T>
struct [[gnu::packed, gnu::may_alias]] Unaligned
{
    T value;
};

template <class T>
inline T load_host(const uint8 *p)
{
    return reinterpret_cast<const Unaligned<T> *>(p)->value;
}

template <class T>
inline void store_host(uint8 *p, T value)
{
    reinterpret_cast<Unaligned<T> *>(p)->value = value;
}

// The low byte, word or long of a host word, reached without touching the rest of it. The word is
// aligned, which the compiler cannot always see for itself.

template <class T>
inline T load_low(const uint32 &word)
{
    return load_host<T>(static_cast<const uint8 *>(__builtin_assume_aligned(&word, sizeof word)));
}

template <class T>
inline void store_low(uint32 &word, T value)
{
    store_host(static_cast<uint8 *>(__builtin_assume_aligned(&word, sizeof word)), value);
}

#if defined(__mips__) && (__mips_isa_rev >= 2 || defined(_MIPS_ARCH_ALLEGREX))
// GCC turns the shift and the OR into a halfword, which it then swaps and masks. Putting one byte
// above the other takes a single instruction, and leaves the upper half clear. That is the quickest
// way even where two more bytes follow. It is written as a bit field, which GCC inserts with `ins`
// and can then move into a delay slot, as it cannot move assembly.
inline uint32 load_be16(const uint8 *p)
{
    struct Halves {
        uint32 low : 8;
        uint32 high : 24;
    };
    auto word = std::bit_cast<Halves>(uint32(p[1]));
    word.high = p[0];
    return std::bit_cast<uint32>(word);
}

inline uint32 load_leading_be16(const uint8 *p)
{
    return load_be16(p);
}

// The same, sign-extended, which takes nothing more: the upper byte is loaded with its sign.
inline int32 load_be16_signed(const uint8 *p)
{
    struct Halves {
        uint32 low : 8;
        int32 high : 24;
    };
    auto word = std::bit_cast<Halves>(uint32(p[1]));
    word.high = int8(p[0]);
    return std::bit_cast<int32>(word);
}

inline int32 load_leading_be16_signed(const uint8 *p)
{
    return load_be16_signed(p);
}
#else
inline uint32 load_be16(const uint8 *p)
{
    return p[0] << 8 | p[1];
}

// load_be16 for where two more bytes are known to follow, as they do anywhere in Mac memory. An x86
// does it in fewer instructions.
inline uint32 load_leading_be16(const uint8 *p)
{
    return __builtin_bswap16(load_host<uint32>(p));
}

inline int32 load_be16_signed(const uint8 *p)
{
    return int16(load_be16(p));
}

inline int32 load_leading_be16_signed(const uint8 *p)
{
    return int16(load_leading_be16(p));
}
#endif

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
