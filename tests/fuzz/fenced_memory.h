// Host memory for one area of the Mac, with nothing else within 4 GB of it.
//
// In the real program RAM and the ROM area share a heap block, so a sanitizer would see neither an
// access that strays from one into the other, nor one that leaps clear of the block's red zone.
#pragma once

#include "types.h"

#include <cstddef>

class FencedMemory {
public:
    // The size is a number of whole pages. GUARD_SIZE more bytes follow it.
    explicit FencedMemory(uint32 size);
    ~FencedMemory();
    FencedMemory(const FencedMemory &) = delete;
    FencedMemory &operator=(const FencedMemory &) = delete;

    uint8 *data() const { return data_; }

    void set_writable(bool writable) const;

    // Clears the first bytes, up to the end of a page, at little cost if few of them were touched.
    void wipe(std::size_t size) const;

private:
    uint8 *data_;
    std::size_t size_;
};
