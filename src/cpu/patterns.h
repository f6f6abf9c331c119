// The instruction set as a table of opcode patterns, from which both the dispatch table and the
// handlers are made.
//
// A syntax text is a mnemonic, an optional size (.B, .W, .L, or .z for the size field; long if
// there is none) and up to two operands. An f in the mnemonic is the direction field, R or L.
//
//     Dr DR, Ar AR      a register, from field r or R; ArP is (An)+ and Arp is -(An)
//     #0 #1 #2, #z      an immediate byte, word or long, or one of the instruction's size
//     #i #j #J #k #K    a value held in that field of the opcode
//     s, d              the effective address in fields s and S, or d and D; d is alterable
//     s[A,B]  s[!A,B]   only in those modes, or in any but those
//     s[A-B]            only in mode A, which then stands for mode B
#pragma once

#include "types.h"

#include <string_view>

// The first model that has an instruction.
enum CpuLevel : int32 { LEVEL_68000, LEVEL_68010, LEVEL_68020, LEVEL_FPU, LEVEL_68040 };

// What a variable bit of an opcode means. A role's code is the place of its letter here.
//
//     c condition           C condition of Bcc, never 1   f shift direction
//     i immediate data      I displacement, never 0 or FF j quick value, 0 meaning 8
//     J TRAP vector         k BKPT number                 K FPU condition
//     s S source mode and register                        d D destination mode and register
//     r R registers         z size, never 3
constexpr std::string_view ROLE_LETTERS = "01cCfiIjJkKsSdDrRz";

constexpr uint8 role_code(char letter)
{
    return uint8(ROLE_LETTERS.find(letter));
}

struct OpcodePattern {
    static constexpr int FLAG_COUNT = 5;
    static constexpr int SET_KIND_SHIFT = 3;

    // The bits are written from 15 down to 0, a variable one as its role letter. The rules are two
    // digits a flag, its use kind and its set kind.
    consteval OpcodePattern(std::string_view bits, int32 level, int32 privileged, uint8 operands,
                            std::string_view rules, const char *text)
        : cpu_level(level), privilege(privileged), operand_use(operands), syntax(text)
    {
        for (const char bit : bits) {
            if (bit == ' ')
                continue;
            const bool fixed = bit == '0' || bit == '1';
            fixed_bits = fixed_bits << 1 | (bit == '1');
            fixed_mask = fixed_mask << 1 | fixed;
            if (!fixed)
                var_role[var_count++] = role_code(bit);
        }
        for (int flag = 0; flag < FLAG_COUNT; flag++)
            flag_rules[flag] = (rules[3 * flag] - '0') | (rules[3 * flag + 1] - '0')
                                                             << SET_KIND_SHIFT;
    }

    uint32 fixed_bits = 0;
    int32 var_count = 0;
    uint8 var_role[16] = {};  // Highest variable bit first.
    uint32 fixed_mask = 0;
    int32 cpu_level;
    int32 privilege;  // 0 never, 1 from the 68010 on, 2 always.
    uint32 flag_rules[FLAG_COUNT] = {};
    uint8 operand_use;  // Source, then destination: 1 read, 2 written, 4 branch, 8 jump target.
    const char *syntax;
};

extern const OpcodePattern defs68k[];
extern const int n_defs68k;

struct MnemonicName {
    uint8 mnemonic;
    std::string_view name;
};

// Ends with an empty name. Mnemonic 0 is no instruction.
extern const MnemonicName lookuptab[];
