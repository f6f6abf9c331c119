// 16 MB of RAM that repeats through the whole address space, as a 68000 with nothing else on its
// bus would see it, and that remembers what was stored so that it can be wiped cheaply.
#pragma once

#include "types.h"

#include <span>

// Takes over every bank. Only one may exist at a time, and after any TestMachine is made.
class FlatMemory {
public:
    static constexpr uint32 SIZE = 0x1000000;

    FlatMemory();
    ~FlatMemory();
    FlatMemory(const FlatMemory &) = delete;
    FlatMemory &operator=(const FlatMemory &) = delete;

    // The address, below SIZE, of each byte stored since the last wipe, in order.
    static std::span<const uint32> stores();

    // Makes all of memory zero again.
    static void wipe();
};
