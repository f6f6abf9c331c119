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

// The instructions, as the syntax texts name them. ILLEGAL is no instruction.
// clang-format off
enum class Mnemonic : uint8 {
    ILLEGAL, OR, AND, EOR, ORSR, ANDSR, EORSR, SUB, SUBA, SUBX,
    SBCD, ADD, ADDA, ADDX, ABCD, NEG, NEGX, NBCD, CLR, NOT,
    TST, BTST, BCHG, BCLR, BSET, CMP, CMPM, CMPA, MVPRM, MVPMR,
    MOVE, MOVEA, MVSR2, MV2SR, SWAP, EXG, EXT, MVMEL, MVMLE, TRAP,
    MVR2USP, MVUSP2R, RESET, NOP, STOP, RTE, RTD, LINK, UNLK, RTS,
    TRAPV, RTR, JSR, JMP, BSR, Bcc, LEA, PEA, DBcc, Scc,
    DIVU, DIVS, MULU, MULS, ASR, ASL, LSR, LSL, ROL, ROR,
    ROXL, ROXR, ASRW, ASLW, LSRW, LSLW, ROLW, RORW, ROXLW, ROXRW,
    CHK, CHK2, MOVEC2, MOVE2C, CAS, CAS2, DIVL, MULL, BFTST, BFEXTU,
    BFCHG, BFEXTS, BFCLR, BFFFO, BFSET, BFINS, PACK, UNPK, TAS, BKPT,
    CALLM, RTM, TRAPcc, MOVES, FPP, FDBcc, FScc, FTRAPcc, FBcc, FSAVE,
    FRESTORE, CINVL, CINVP, CINVA, CPUSHL, CPUSHP, CPUSHA, MOVE16,
    COUNT,  // Not an instruction, but how many there are.
};
// clang-format on

struct MnemonicName {
    Mnemonic mnemonic;
    std::string_view name;
};

// In the order of the enumeration.
// clang-format off
inline constexpr MnemonicName MNEMONIC_NAMES[] = {
    {Mnemonic::ILLEGAL, "ILLEGAL"}, {Mnemonic::OR, "OR"},           {Mnemonic::AND, "AND"},
    {Mnemonic::EOR, "EOR"},         {Mnemonic::ORSR, "ORSR"},       {Mnemonic::ANDSR, "ANDSR"},
    {Mnemonic::EORSR, "EORSR"},     {Mnemonic::SUB, "SUB"},         {Mnemonic::SUBA, "SUBA"},
    {Mnemonic::SUBX, "SUBX"},       {Mnemonic::SBCD, "SBCD"},       {Mnemonic::ADD, "ADD"},
    {Mnemonic::ADDA, "ADDA"},       {Mnemonic::ADDX, "ADDX"},       {Mnemonic::ABCD, "ABCD"},
    {Mnemonic::NEG, "NEG"},         {Mnemonic::NEGX, "NEGX"},       {Mnemonic::NBCD, "NBCD"},
    {Mnemonic::CLR, "CLR"},         {Mnemonic::NOT, "NOT"},         {Mnemonic::TST, "TST"},
    {Mnemonic::BTST, "BTST"},       {Mnemonic::BCHG, "BCHG"},       {Mnemonic::BCLR, "BCLR"},
    {Mnemonic::BSET, "BSET"},       {Mnemonic::CMP, "CMP"},         {Mnemonic::CMPM, "CMPM"},
    {Mnemonic::CMPA, "CMPA"},       {Mnemonic::MVPRM, "MVPRM"},     {Mnemonic::MVPMR, "MVPMR"},
    {Mnemonic::MOVE, "MOVE"},       {Mnemonic::MOVEA, "MOVEA"},     {Mnemonic::MVSR2, "MVSR2"},
    {Mnemonic::MV2SR, "MV2SR"},     {Mnemonic::SWAP, "SWAP"},       {Mnemonic::EXG, "EXG"},
    {Mnemonic::EXT, "EXT"},         {Mnemonic::MVMEL, "MVMEL"},     {Mnemonic::MVMLE, "MVMLE"},
    {Mnemonic::TRAP, "TRAP"},       {Mnemonic::MVR2USP, "MVR2USP"}, {Mnemonic::MVUSP2R, "MVUSP2R"},
    {Mnemonic::RESET, "RESET"},     {Mnemonic::NOP, "NOP"},         {Mnemonic::STOP, "STOP"},
    {Mnemonic::RTE, "RTE"},         {Mnemonic::RTD, "RTD"},         {Mnemonic::LINK, "LINK"},
    {Mnemonic::UNLK, "UNLK"},       {Mnemonic::RTS, "RTS"},         {Mnemonic::TRAPV, "TRAPV"},
    {Mnemonic::RTR, "RTR"},         {Mnemonic::JSR, "JSR"},         {Mnemonic::JMP, "JMP"},
    {Mnemonic::BSR, "BSR"},         {Mnemonic::Bcc, "Bcc"},         {Mnemonic::LEA, "LEA"},
    {Mnemonic::PEA, "PEA"},         {Mnemonic::DBcc, "DBcc"},       {Mnemonic::Scc, "Scc"},
    {Mnemonic::DIVU, "DIVU"},       {Mnemonic::DIVS, "DIVS"},       {Mnemonic::MULU, "MULU"},
    {Mnemonic::MULS, "MULS"},       {Mnemonic::ASR, "ASR"},         {Mnemonic::ASL, "ASL"},
    {Mnemonic::LSR, "LSR"},         {Mnemonic::LSL, "LSL"},         {Mnemonic::ROL, "ROL"},
    {Mnemonic::ROR, "ROR"},         {Mnemonic::ROXL, "ROXL"},       {Mnemonic::ROXR, "ROXR"},
    {Mnemonic::ASRW, "ASRW"},       {Mnemonic::ASLW, "ASLW"},       {Mnemonic::LSRW, "LSRW"},
    {Mnemonic::LSLW, "LSLW"},       {Mnemonic::ROLW, "ROLW"},       {Mnemonic::RORW, "RORW"},
    {Mnemonic::ROXLW, "ROXLW"},     {Mnemonic::ROXRW, "ROXRW"},     {Mnemonic::CHK, "CHK"},
    {Mnemonic::CHK2, "CHK2"},       {Mnemonic::MOVEC2, "MOVEC2"},   {Mnemonic::MOVE2C, "MOVE2C"},
    {Mnemonic::CAS, "CAS"},         {Mnemonic::CAS2, "CAS2"},       {Mnemonic::DIVL, "DIVL"},
    {Mnemonic::MULL, "MULL"},       {Mnemonic::BFTST, "BFTST"},     {Mnemonic::BFEXTU, "BFEXTU"},
    {Mnemonic::BFCHG, "BFCHG"},     {Mnemonic::BFEXTS, "BFEXTS"},   {Mnemonic::BFCLR, "BFCLR"},
    {Mnemonic::BFFFO, "BFFFO"},     {Mnemonic::BFSET, "BFSET"},     {Mnemonic::BFINS, "BFINS"},
    {Mnemonic::PACK, "PACK"},       {Mnemonic::UNPK, "UNPK"},       {Mnemonic::TAS, "TAS"},
    {Mnemonic::BKPT, "BKPT"},       {Mnemonic::CALLM, "CALLM"},     {Mnemonic::RTM, "RTM"},
    {Mnemonic::TRAPcc, "TRAPcc"},   {Mnemonic::MOVES, "MOVES"},     {Mnemonic::FPP, "FPP"},
    {Mnemonic::FDBcc, "FDBcc"},     {Mnemonic::FScc, "FScc"},       {Mnemonic::FTRAPcc, "FTRAPcc"},
    {Mnemonic::FBcc, "FBcc"},       {Mnemonic::FSAVE, "FSAVE"},     {Mnemonic::FRESTORE, "FRESTORE"},
    {Mnemonic::CINVL, "CINVL"},     {Mnemonic::CINVP, "CINVP"},     {Mnemonic::CINVA, "CINVA"},
    {Mnemonic::CPUSHL, "CPUSHL"},   {Mnemonic::CPUSHP, "CPUSHP"},   {Mnemonic::CPUSHA, "CPUSHA"},
    {Mnemonic::MOVE16, "MOVE16"},
};
// clang-format on

// Each enumerator stands once and in its place, and no name stands twice.
static_assert([] {
    for (std::size_t i = 0; i < std::size(MNEMONIC_NAMES); i++) {
        if (MNEMONIC_NAMES[i].mnemonic != Mnemonic(i))
            return false;
        for (std::size_t j = 0; j < i; j++) {
            if (MNEMONIC_NAMES[j].name == MNEMONIC_NAMES[i].name)
                return false;
        }
    }
    return std::size(MNEMONIC_NAMES) == std::size_t(Mnemonic::COUNT);
}());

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
    for (const auto &[mnemonic, known] : MNEMONIC_NAMES) {
        if (is_named(known, name, direction))
            return mnemonic;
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
    consteval OpcodePattern(std::string_view bits, int32 level, int32 privileged, uint8 operands,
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
    int32 cpu_level;
    int32 privilege;  // 0 never, 1 from the 68010 on, 2 always.
    uint32 flag_rules[FLAG_COUNT] = {};
    uint8 operand_use;           // OperandUse digits.
    Mnemonic mnemonics[2] = {};  // By the direction that an f in the name stands for, R and L.
    const char *syntax;
};

extern const OpcodePattern defs68k[];
extern const int n_defs68k;
