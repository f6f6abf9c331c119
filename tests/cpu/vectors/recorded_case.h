// Recorded single-instruction cases for the 68000, in the binary format of the public set
// SingleStepTests/m68000.
#pragma once

#include "types.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct RecordedState {
    std::array<uint32, 15> gpr;  // D0-D7, A0-A6.
    uint32 usp;
    uint32 ssp;
    uint32 sr;
    uint32 pc;  // Runs ahead of the instruction by the two prefetched words.
    std::array<uint32, 2> prefetch;
    std::map<uint32, uint16> memory;  // Words, by their 24-bit address.
};

struct BusCycle {
    enum Kind : uint8 { IDLE, WRITE, READ, READ_MODIFY_WRITE, REFUSED_READ, REFUSED_WRITE };

    Kind kind;
    bool in_program_space;
    uint32 address;
    uint8 byte;  // What a byte access moved.

    bool refused() const { return kind == REFUSED_READ || kind == REFUSED_WRITE; }
};

struct RecordedCase {
    std::string name;
    RecordedState before;
    RecordedState after;
    std::vector<BusCycle> cycles;  // Without the idle ones.

    uint16 opcode() const { return uint16(before.prefetch[0]); }
};

// Nothing if the file can't be read or is not in the format.
std::optional<std::vector<RecordedCase>> read_cases(const std::filesystem::path &path);
