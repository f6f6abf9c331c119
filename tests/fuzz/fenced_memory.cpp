/*
 * Reserves address space with no access allowed, and opens only a stretch in the middle, so that a
 * stray access faults instead of landing in other memory. What follows the guard bytes in the last
 * page is poisoned for the sanitizer, as page protection cannot stop part way through a page.
 */
#include "fuzz/fenced_memory.h"

#include "cpu/host_memory.h"
#include "fuzz/fuzzer.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// A 32-bit offset from the data, added or subtracted, cannot leap over this.
constexpr std::size_t FENCE_SIZE = std::size_t{1} << 32;
constexpr std::size_t BUSY_HEAD = 0x50000;

}  // namespace

FencedMemory::FencedMemory(uint32 size) : size_(size + std::size_t(getpagesize()))
{
    void *const start = mmap(nullptr, size_ + 2 * FENCE_SIZE, PROT_NONE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    require(start != MAP_FAILED, "the host has address space to spare");
    data_ = static_cast<uint8 *>(start) + FENCE_SIZE;
    madvise(data_, size_, MADV_NOHUGEPAGE);
    set_writable(true);
    ASAN_POISON_MEMORY_REGION(data_ + size + GUARD_SIZE, size_ - size - GUARD_SIZE);
}

FencedMemory::~FencedMemory()
{
    // Poison outlasts the mapping, and would strike whatever is mapped at these addresses next.
    ASAN_UNPOISON_MEMORY_REGION(data_, size_);
    munmap(data_ - FENCE_SIZE, size_ + 2 * FENCE_SIZE);
}

void FencedMemory::set_writable(bool writable) const
{
    mprotect(data_, size_, writable ? PROT_READ | PROT_WRITE : PROT_READ);
}

void FencedMemory::wipe(std::size_t size) const
{
    // A page that is given back costs a fault when it is next used, so the busy ones are kept.
    const std::size_t head = std::min(size, BUSY_HEAD);
    const std::size_t tail = std::min<std::size_t>(size - head, getpagesize());
    std::memset(data_, 0, head);
    // With 4 KB pages and a size of 0x200000, 0x50000 bytes are cleared at the start and 0x1000 at
    // the end. The 0x1AF000 between are given back, and read as zero when next used.
    std::memset(data_ + size - tail, 0, tail);
    if (head + tail < size)
        madvise(data_ + head, size - head - tail, MADV_DONTNEED);
}
