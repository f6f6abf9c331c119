// Every reason for which a recorded case is not compared in full. A rule looks at what the
// instruction is and what the chip did, never at a case's name or number, nor at what we did.
#pragma once

#include "recorded_case.h"

#include <string_view>
#include <vector>

struct Expectation {
    std::string_view set_aside;  // Why the case is not run. Empty if it is.

    // Only the taking of exception 3 is checked, since our frame for it is not the chip's.
    bool address_error = false;

    // Bits that are not compared, in the status register and in a stacked copy of it.
    uint16 masked_sr = 0;
    std::vector<std::string_view> masked_for;
};

Expectation expectation_for(const RecordedCase &recorded, bool prefetch);
