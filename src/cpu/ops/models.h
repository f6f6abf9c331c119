// The ways in which the CPU models differ within one instruction. Which instructions a model has
// at all is the pattern table's business.
#pragma once

namespace ops {

// The 68020, 68030 and 68040.
struct Mc68020 {
    static constexpr bool FULL_INDEXING = true;      // Index scales, and the full extension format.
    static constexpr bool LONG_BRANCHES = true;      // A Bcc displacement of 0xFF means a long one.
    static constexpr bool FRAME_FORMATS = true;      // Exception frames carry a format word.
    static constexpr bool HIDES_STATUS = true;       // MOVE from SR is privileged.
    static constexpr bool LOWERS_MOVEM_BASE = true;  // MOVEM to -(An) stores An less one size.
    static constexpr bool PREFETCHES = false;        // The first extension word is read ahead.
    static constexpr bool ADDRESS_ERRORS = false;    // Words and longs must lie at even addresses.
};

struct Mc68010 : Mc68020 {
    static constexpr bool FULL_INDEXING = false;
    static constexpr bool LONG_BRANCHES = false;
    static constexpr bool LOWERS_MOVEM_BASE = false;
};

struct Mc68000 : Mc68010 {
    static constexpr bool FRAME_FORMATS = false;
    static constexpr bool HIDES_STATUS = false;
};

// Closer to the real 68000, and slower.
struct Prefetching68000 : Mc68000 {
    static constexpr bool PREFETCHES = true;
    static constexpr bool ADDRESS_ERRORS = true;
};

}  // namespace ops
