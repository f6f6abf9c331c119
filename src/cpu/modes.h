// The addressing modes, as the decoder and the handlers name them.
#pragma once

enum amodes {
    Dreg,  // Dn
    Areg,  // An
    Aind,  // (An)
    Aipi,  // (An)+
    Apdi,  // -(An)
    Ad16,  // (d16,An)
    Ad8r,  // (d8,An,Xn)
    absw,  // (xxx).W
    absl,  // (xxx).L
    PC16,  // (d16,PC)
    PC8r,  // (d8,PC,Xn)
    Immd,  // An immediate of the instruction's size.
    Imm8,  // Immediates of a fixed size.
    Imm16,
    Imm32,
    ImmQuick,  // A value held in the opcode.
    ModeUnknown,
};
