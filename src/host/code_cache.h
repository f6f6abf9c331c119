// What to call after changing 68k code.
#pragma once

#include "types.h"

// The core interprets straight from memory, so it has nothing to flush.
inline void FlushCodeCache(const void * /*start*/, uint32 /*size*/) {}
