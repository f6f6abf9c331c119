// The types that the platform's calls are declared in.
#pragma once

#include <cstdint>

using u32 = std::uint32_t;
using u64 = std::uint64_t;

using SceUID = int;  // Names a thread, callback or open file. Negative values are error codes.
using SceSize = unsigned;
using SceUInt = unsigned;
using SceMode = int;
using SceOff = std::int64_t;
