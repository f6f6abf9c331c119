// The sixteen conditions of Bcc, DBcc, Scc and TRAPcc.
#pragma once

#include "cpu/registers.h"

// In encoding order.
enum class Condition { T, F, HI, LS, CC, CS, NE, EQ, VC, VS, PL, MI, GE, LT, GT, LE };

inline bool condition_true(Condition cc)
{
    // The names bind by position, so they must follow the order of regflags' members.
    const auto &[c, z, n, v, x] = regflags;
    switch (cc) {
    case Condition::T: return true;
    case Condition::F: return false;
    case Condition::HI: return !c && !z;
    case Condition::LS: return c || z;
    case Condition::CC: return !c;
    case Condition::CS: return c;
    case Condition::NE: return !z;
    case Condition::EQ: return z;
    case Condition::VC: return !v;
    case Condition::VS: return v;
    case Condition::PL: return !n;
    case Condition::MI: return n;
    // V set means that N shows the wrong sign. Byte 0x80 minus 1 gives 0x7F, with N clear and V
    // set, so LT holds: -128 is below 1.
    case Condition::GE: return n == v;
    case Condition::LT: return n != v;
    case Condition::GT: return !z && n == v;
    case Condition::LE: return z || n != v;
    }
    return false;
}
