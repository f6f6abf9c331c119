// Tables of instructions, each with the state before it and all that it changes.
//
// A state is a list of settings. Numbers are hexadecimal, and an apostrophe only groups digits.
//
//     d0=1 a6=2 usp=3 isp=4 msp=5 vbr=6 pc=7    a register; A7 goes by the name of its stack
//     sr=2700 ccr=XNZVC ccr=-                   the system byte, and the flags that are set
//     @5000=0102'0304                           bytes of memory
//     vector=25                                 the PC is at that (decimal) vector's handler
//     irq=1                                     beforehand only: an interrupt has been requested
//
// A case starts from "pc=4000 sr=2700 a0=5000 a1=6000 usp=7000 isp=8000 msp=9000" and zeros. It
// must end with the PC after its code, and with nothing changed that it does not name.
#pragma once

#include "cpu/ops/models.h"

#include <string>
#include <vector>

struct Case {
    const char *assembly;
    const char *code;
    const char *before;
    std::string after;
};

using ops::List;
using enum ops::List;

// Each list runs on the latest processor that runs it, and one that no processor runs on the one
// that it stands beside.

// Executes so many instructions of each case, straight through the dispatch table.
void check_steps(List list, const std::vector<Case> &cases, int steps = 1);

// Runs each case in the run loop, until it reaches the end of its code or an exception handler.
void check_runs(List list, const std::vector<Case> &cases);
