// The FPU's general operations, by their opmodes in bits 6-0 of the command word.
#pragma once

#include "types.h"

namespace fpu {

enum Opmode : uint32 {
    FMOVE = 0x00,
    FINT = 0x01,
    FSINH = 0x02,
    FINTRZ = 0x03,
    FSQRT = 0x04,
    FLOGNP1 = 0x06,
    FETOXM1 = 0x08,
    FTANH = 0x09,
    FATAN = 0x0A,
    FASIN = 0x0C,
    FATANH = 0x0D,
    FSIN = 0x0E,
    FTAN = 0x0F,
    FETOX = 0x10,
    FTWOTOX = 0x11,
    FTENTOX = 0x12,
    FLOGN = 0x14,
    FLOG10 = 0x15,
    FLOG2 = 0x16,
    FABS = 0x18,
    FCOSH = 0x19,
    FNEG = 0x1A,
    FACOS = 0x1C,
    FCOS = 0x1D,
    FGETEXP = 0x1E,
    FGETMAN = 0x1F,
    FDIV = 0x20,
    FMOD = 0x21,
    FADD = 0x22,
    FMUL = 0x23,
    FSGLDIV = 0x24,
    FREM = 0x25,
    FSCALE = 0x26,
    FSGLMUL = 0x27,
    FSUB = 0x28,
    FSINCOS = 0x30,  // Plus the register for the cosine.
    FCMP = 0x38,
    FTST = 0x3A,
};

}  // namespace fpu
