// What each of the 65536 opcode words means, and which of them can share a handler.
#pragma once

#include "cpu/modes.h"
#include "cpu/patterns.h"
#include "types.h"

#include <string_view>
#include <vector>

constexpr uint32 OPCODE_COUNT = 0x10000;

enum wordsizes { SizeByte, SizeWord, SizeLong };

struct DecodedOpcode {
    static constexpr uint8 NO_REGISTER = 255;

    // The lowest opcode that differs from this one only in its gathered fields (register numbers
    // and quick values), or -1 if this is it.
    int32 canonical = -1;

    // The operands' register numbers or quick values, and the bit at which a gathered one lies.
    uint8 dst_reg = NO_REGISTER;
    uint8 src_reg = NO_REGISTER;
    int8 dst_pos = -1;
    int8 src_pos = -1;

    // The flags written and read: X, N, Z, V and C from bit 0 up, or 0xFF for all.
    uint8 flags_dead = 0;
    uint8 flags_live = 0;

    Mnemonic mnemonic = Mnemonic::ILLEGAL;
    uint8 operand_use = 0;  // As the pattern gives it.

    uint32 condition : 4 = 0;
    uint32 privilege : 2 = 0;
    uint32 op_size : 2 = SizeLong;
    uint32 src_mode : 5 = ModeUnknown;  // The only operand counts as the source.
    uint32 src_kind : 3 = 0;            // 0, or the field of a quick value: i, J, j, k, K.
    uint32 dst_mode : 5 = ModeUnknown;
    uint32 has_src : 1 = false;
    uint32 has_dst : 1 = false;
    uint32 : 1;
    uint32 cpu_level : 3 = LEVEL_68000;

    bool is_instruction() const { return mnemonic != Mnemonic::ILLEGAL; }
    bool exists_at(int32 level) const { return is_instruction() && int32(cpu_level) <= level; }
};

extern std::vector<DecodedOpcode> table68k;

// The number of canonical opcodes, once do_merges has found them.
extern int nr_cpuop_funcs;

// Expands the patterns into table68k. A malformed pattern aborts the program.
void read_table68k();

// Fills in every record's canonical opcode.
void do_merges();

// How many would-be members of a group do_merges found to be something else.
int get_no_mismatches();

amodes mode_from_str(std::string_view text);
std::string_view mnemonic_name(Mnemonic mnemonic);
