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

#include <cstddef>
#include <string_view>

// The instructions, as the syntax texts name them, each once: the list makes both the enumeration
// and the names. ILLEGAL is no instruction.
// clang-format off
#define QUILLORY_MNEMONICS(X) \
    X(ILLEGAL) X(OR) X(AND) X(EOR) X(ORSR) X(ANDSR) X(EORSR) X(SUB) X(SUBA) X(SUBX) X(SBCD) \
    X(ADD) X(ADDA) X(ADDX) X(ABCD) X(NEG) X(NEGX) X(NBCD) X(CLR) X(NOT) X(TST) X(BTST) X(BCHG) \
    X(BCLR) X(BSET) X(CMP) X(CMPM) X(CMPA) X(MVPRM) X(MVPMR) X(MOVE) X(MOVEA) X(MVSR2) X(MV2SR) \
    X(SWAP) X(EXG) X(EXT) X(MVMEL) X(MVMLE) X(TRAP) X(MVR2USP) X(MVUSP2R) X(RESET) X(NOP) \
    X(STOP) X(RTE) X(RTD) X(LINK) X(UNLK) X(RTS) X(TRAPV) X(RTR) X(JSR) X(JMP) X(BSR) X(Bcc) \
    X(LEA) X(PEA) X(DBcc) X(Scc) X(DIVU) X(DIVS) X(MULU) X(MULS) X(ASR) X(ASL) X(LSR) X(LSL) \
    X(ROL) X(ROR) X(ROXL) X(ROXR) X(ASRW) X(ASLW) X(LSRW) X(LSLW) X(ROLW) X(RORW) X(ROXLW) \
    X(ROXRW) X(CHK) X(CHK2) X(MOVEC2) X(MOVE2C) X(CAS) X(CAS2) X(DIVL) X(MULL) X(BFTST) \
    X(BFEXTU) X(BFCHG) X(BFEXTS) X(BFCLR) X(BFFFO) X(BFSET) X(BFINS) X(PACK) X(UNPK) X(TAS) \
    X(BKPT) X(CALLM) X(RTM) X(TRAPcc) X(MOVES) X(FPP) X(FDBcc) X(FScc) X(FTRAPcc) X(FBcc) \
    X(FSAVE) X(FRESTORE) X(CINVL) X(CINVP) X(CINVA) X(CPUSHL) X(CPUSHP) X(CPUSHA) X(MOVE16)
// clang-format on

enum class Mnemonic : uint8 {
#define QUILLORY_ENUMERATOR(name) name,
    QUILLORY_MNEMONICS(QUILLORY_ENUMERATOR)
#undef QUILLORY_ENUMERATOR
};

// By enumerator.
inline constexpr std::string_view MNEMONIC_NAMES[] = {
#define QUILLORY_NAME(name) #name,
    QUILLORY_MNEMONICS(QUILLORY_NAME)
#undef QUILLORY_NAME
};

// Reached only from a syntax text whose mnemonic the list lacks, which then does not compile.
void unknown_mnemonic();

// Whether a name from the list is a syntax text's, with an f in that standing for the direction R
// or L.
consteval bool is_named(std::string_view known, std::string_view name, char direction)
{
    if (known.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); i++) {
        if (known[i] != (name[i] == 'f' ? direction : name[i]))
            return false;
    }
    return true;
}

consteval Mnemonic mnemonic_named(std::string_view name, char direction)
{
    for (std::size_t i = 0; i < std::size(MNEMONIC_NAMES); i++) {
        if (is_named(MNEMONIC_NAMES[i], name, direction))
            return Mnemonic(i);
    }
    unknown_mnemonic();
    return Mnemonic::ILLEGAL;
}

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

// The digits of an operand's use, the source's above the destination's. A return, STOP and TRAPV
// name no target, but continue elsewhere as tracing sees it, and so mark their destination a jump
// target.
enum OperandUse : uint8 { USE_READ = 1, USE_WRITTEN = 2, USE_BRANCH = 4, USE_JUMP = 8 };
constexpr int SOURCE_USE_SHIFT = 4;

struct OpcodePattern {
    static constexpr int FLAG_COUNT = 5;
    static constexpr int SET_KIND_SHIFT = 3;

    // The bits are written from 15 down to 0, a variable one as its role letter. The rules are two
    // digits a flag, its use kind and its set kind.
    consteval OpcodePattern(std::string_view bits, CpuLevel level, int32 privileged, uint8 operands,
                            std::string_view rules, const char *text)
        : cpu_level(level), privilege(privileged), operand_use(operands), syntax(text)
    {
        const std::string_view whole = text;
        const std::string_view name = whole.substr(0, whole.find_first_of(" ."));
        mnemonics[0] = mnemonic_named(name, 'R');
        mnemonics[1] = name.find('f') == name.npos ? mnemonics[0] : mnemonic_named(name, 'L');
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
    CpuLevel cpu_level;
    int32 privilege;  // 0 never, 1 from the 68010 on, 2 always.
    uint32 flag_rules[FLAG_COUNT] = {};
    uint8 operand_use;           // OperandUse digits.
    Mnemonic mnemonics[2] = {};  // By the direction that an f in the name stands for, R and L.
    const char *syntax;
};

extern const OpcodePattern defs68k[];
extern const int n_defs68k;
