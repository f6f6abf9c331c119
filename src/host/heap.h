// Ownership of a block from the C heap, which reports a shortage with a null pointer.
#pragma once

#include <cstdlib>
#include <memory>

struct HeapDeleter {
    void operator()(void *block) const { std::free(block); }
};

template <class T>
using HeapBlock = std::unique_ptr<T, HeapDeleter>;
