// The control registers as MOVEC reaches them.
#pragma once

#include "types.h"

#include <initializer_list>

// Their codes in MOVEC's extension word.
enum class ControlRegister : uint16 {
    SFC = 0x000,
    DFC = 0x001,
    CACR = 0x002,
    TC = 0x003,
    ITT0 = 0x004,
    ITT1 = 0x005,
    DTT0 = 0x006,
    DTT1 = 0x007,
    USP = 0x800,
    VBR = 0x801,
    CAAR = 0x802,
    MSP = 0x803,
    ISP = 0x804,
    MMUSR = 0x805,
    URP = 0x806,
    SRP = 0x807,
};

// The registers that one model has.
class ControlRegisters {
public:
    constexpr ControlRegisters(std::initializer_list<ControlRegister> registers)
    {
        for (const ControlRegister code : registers)
            bits_ |= 1U << place(uint32(code));
    }

    // Any 12-bit code.
    constexpr bool contains(uint32 code) const
    {
        return (code & ~LOW_CODES & ~HIGH_CODES) == 0 && (bits_ >> place(code) & 1);
    }

    constexpr bool operator==(const ControlRegisters &) const = default;

private:
    static constexpr uint32 LOW_CODES = 0x007;
    static constexpr uint32 HIGH_CODES = 0x800;

    // The low codes take bits 0 to 7, the high ones bits 8 to 15.
    static constexpr uint32 place(uint32 code) { return code >> 8 | (code & LOW_CODES); }

    uint16 bits_ = 0;
};

// Each is false, with the illegal-instruction exception raised, if the model, which has the
// registers given, has no such register.
bool m68k_movec2(ControlRegisters model_has, uint32 regno, uint32 &dest);
bool m68k_move2c(ControlRegisters model_has, uint32 regno, uint32 src);
