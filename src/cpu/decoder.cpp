/*
 * Turns the patterns of defs68k into one record per opcode word, then groups the records that can
 * share a handler. read_table68k has expand parse each pattern's syntax once and run through the
 * values of its variable bits, splitting them into fields, decoding both operands and storing a
 * record where the instruction exists. do_merges then points the members of each group at their
 * lowest opcode, so it must run second. Both work on the global table68k.
 */
#include "cpu/decoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

std::vector<DecodedOpcode> table68k;
int nr_cpuop_funcs;

namespace {

int mismatch;

// The fields that can hold a quick value, by source kind, and how many bits of each are gathered.
// Kind 0 is a register number.
constexpr std::string_view QUICK_FIELDS = " iJjkK";
constexpr int GATHERED_BITS[] = {3, 8, 4, 3, 3, 6};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Removes the text up to the first of the separators, and that separator, and gives the text.
std::string_view take(std::string_view &text, std::string_view separators)
{
    // With no separator left, find_first_of gives npos and head is the whole text. The min then
    // keeps remove_prefix within the text, as head.size() + 1 would be one too many, which is
    // undefined.
    const auto head = text.substr(0, text.find_first_of(separators));
    text.remove_prefix(std::min(head.size() + 1, text.size()));
    return head;
}

char take_letter(std::string_view &text)
{
    require(!text.empty());
    const char letter = text.front();
    text.remove_prefix(1);
    return letter;
}

bool skip(std::string_view &text, char letter)
{
    return text.starts_with(letter) && take_letter(text);
}

// Takes a letter that must be one of the given ones, and gives its place among them.
int take_choice(std::string_view &text, std::string_view letters)
{
    const auto place = letters.find(take_letter(text));
    require(place != std::string_view::npos);
    return int(place);
}

// One operand of a syntax text.
struct OperandSyntax {
    amodes mode = ModeUnknown;  // Unless mode_role gives it.
    uint8 mode_role = 0;
    uint8 register_role = 0;
    uint8 kind = 0;
    uint32 allowed_modes = ~0U;  // A bit for each mode.
};

// The part in brackets after an effective address.
void parse_filter(std::string_view filter, OperandSyntax &operand)
{
    // A leading ! inverts the whole list. Where a hyphen joins two names, the first is the
    // encoding allowed and the second the mode to record instead: Areg-Aipi would allow mode 1 and
    // record mode 3. The recorded mode then holds for every encoding that the operand allows.
    const bool excluding = skip(filter, '!');
    uint32 listed = 0;
    while (!filter.empty()) {
        auto item = take(filter, ",");
        listed |= 1U << mode_from_str(take(item, "-"));
        if (!item.empty())
            operand.mode = mode_from_str(item);
    }
    operand.allowed_modes &= excluding ? ~listed : listed;
}

OperandSyntax parse_operand(std::string_view &text)
{
    OperandSyntax operand;
    if (text.empty())
        return operand;

    switch (const char letter = take_letter(text)) {
    case 'D':
    case 'A':
        operand.register_role = role_code("rR"[take_choice(text, "rR")]);
        operand.mode = letter == 'D'     ? Dreg
                       : skip(text, 'P') ? Aipi
                       : skip(text, 'p') ? Apdi
                                         : Areg;
        break;
    case '#':
        if (const auto kind = QUICK_FIELDS.find(text.substr(0, 1), 1); kind < QUICK_FIELDS.size()) {
            operand.mode = ImmQuick;
            operand.kind = uint8(kind);
            operand.register_role = role_code(take_letter(text));
        } else {
            // The letter z gives Immd itself, and 0, 1 and 2 the three modes after it, so amodes
            // must list them in this order.
            operand.mode = amodes(Immd + take_choice(text, "z012"));
        }
        break;
    case 'd': operand.allowed_modes = ~(1U << PC16 | 1U << PC8r | 1U << Immd); [[fallthrough]];
    case 's':
        operand.mode_role = role_code(letter);
        operand.register_role = role_code(letter == 's' ? 'S' : 'D');
        if (skip(text, '['))
            parse_filter(take(text, "]"), operand);
        break;
    default: std::abort();
    }
    skip(text, ',');
    return operand;
}

// A whole syntax text, parsed once for all the opcodes of its pattern.
struct Syntax {
    // The place of z in "BWLz". The letters before it fall on SizeByte, SizeWord and SizeLong, so
    // their places serve as sizes unchanged.
    static constexpr int SIZE_FROM_FIELD = 3;

    explicit Syntax(std::string_view text)
    {
        auto word = take(text, " ");
        take(word, ".");  // The mnemonic, which the pattern has looked up already.
        if (!word.empty())
            size = take_choice(word, "BWLz");
        while (skip(text, ' ')) {
        }
        source = parse_operand(text);
        destination = parse_operand(text);
    }

    int size = SizeLong;
    OperandSyntax source;
    OperandSyntax destination;
};

// One opcode of a pattern, split into its fields.
struct Fields {
    struct Field {
        uint8 value;
        int8 position;
        bool present;
    };

    Fields(const OpcodePattern &pattern, uint32 variable_bits) : opcode(pattern.fixed_bits)
    {
        // Goes from bit 15 down, using up variable_bits from its top bit. A field's value grows by
        // one bit at a time, and its position ends as that of its lowest bit: 1, 0, 1 at bits 11
        // to 9 leave value 5 and position 9. Merging relies on the bits of a gathered field being
        // adjacent.
        for (int position = 15, n = 0; position >= 0; position--) {
            if (pattern.fixed_mask >> position & 1)
                continue;
            const uint32 bit = variable_bits >> (pattern.var_count - 1 - n) & 1;
            Field &field = by_role[pattern.var_role[n++]];
            field = {uint8(field.value << 1 | bit), int8(position), true};
            opcode |= bit << position;
        }
        // In this field 0 stands for 8, as in the 68k's quick adds and shift counts. The opcode
        // keeps its bits as they were.
        if (get<'j'>().value == 0)
            get<'j'>().value = 8;
        // The capital letters mark fields for which belong_to_pattern rules out some values. The
        // copies let the rest of the decoder ask for i and c alone.
        if (get<'I'>().present)
            get<'i'>() = get<'I'>();
        if (get<'C'>().present)
            get<'c'>() = get<'C'>();
    }

    template <char letter>
    Field &get()
    {
        return std::get<role_code(letter)>(by_role);
    }

    // Some values of a field encode another instruction.
    bool belong_to_pattern()
    {
        // A field that the pattern lacks has value 0, which passes the first two tests but would
        // fail the last, hence the check of present. In Bcc, a displacement byte of 0 or 0xFF
        // announces a longer displacement, and condition 1 is the code of BSR.
        const Field displacement = get<'I'>();
        return get<'z'>().value != 3 && get<'C'>().value != 1 &&
               !(displacement.present && (displacement.value == 0 || displacement.value == 0xFF));
    }

    uint32 opcode;
    std::array<Field, ROLE_LETTERS.size()> by_role = {};
};

struct DecodedOperand {
    amodes mode;
    uint8 reg;
    int8 position;
};

// Nothing if the instruction does not exist with this operand.
std::optional<DecodedOperand> decode_operand(const OperandSyntax &syntax, const Fields &fields,
                                             int size)
{
    if (!syntax.register_role)
        return DecodedOperand{syntax.mode, DecodedOpcode::NO_REGISTER, -1};

    const Fields::Field reg = fields.by_role[syntax.register_role];
    amodes mode = syntax.mode;
    if (syntax.mode_role) {
        // Mode 7 has no register, and uses that field to choose among the remaining modes.
        const int mode_field = fields.by_role[syntax.mode_role].value;
        // Mode field 7 with register 0 to 4 gives absw to Immd, which are 7 to 11. Register 5
        // makes 12, past Immd, and is refused.
        const int encoded = mode_field == absw ? absw + reg.value : mode_field;
        if (encoded > Immd || !(syntax.allowed_modes >> encoded & 1))
            return std::nullopt;
        if (mode == ModeUnknown)
            mode = amodes(encoded);
    }
    if (mode == Areg && size == SizeByte)
        return std::nullopt;
    // From absw to Immd the register bits choose the mode itself, so they are not gathered:
    // opcodes that differ there need different handlers.
    const bool gathered = mode <= Ad8r || mode == ImmQuick;
    return DecodedOperand{mode, reg.value, gathered ? reg.position : int8(-1)};
}

// A bit for each flag whose rule is one of the given kinds, or 0xFF if any has the kind for "all".
uint8 summarise_flags(const OpcodePattern &pattern, int shift, std::initializer_list<uint32> kinds,
                      uint32 kind_for_all)
{
    uint8 flags = 0;
    for (int flag = 0; flag < OpcodePattern::FLAG_COUNT; flag++) {
        const uint32 kind = pattern.flag_rules[flag] >> shift & 7;
        if (kind == kind_for_all)
            return 0xFF;
        if (std::ranges::count(kinds, kind))
            flags |= 1 << flag;
    }
    return flags;
}

void expand(const OpcodePattern &pattern)
{
    const Syntax syntax(pattern.syntax);

    // One record serves the whole loop. What is set before the loop is common to the pattern;
    // whatever varies must be set on each pass, or it would carry over from the opcode before.
    DecodedOpcode record;
    record.flags_dead = summarise_flags(pattern, OpcodePattern::SET_KIND_SHIFT, {0, 2, 3, 4}, 5);
    record.flags_live = summarise_flags(pattern, 0, {0, 2, 4}, 3);
    record.privilege = pattern.privilege;
    record.cpu_level = pattern.cpu_level;
    record.src_kind = syntax.source.kind;
    record.operand_use = pattern.operand_use;
    const Mnemonic mnemonic = pattern.mnemonics[0];
    const bool is_bit_operation = mnemonic == Mnemonic::BTST || mnemonic == Mnemonic::BCHG ||
                                  mnemonic == Mnemonic::BCLR || mnemonic == Mnemonic::BSET;

    for (uint32 variable_bits = 0; variable_bits < 1U << pattern.var_count; variable_bits++) {
        Fields fields(pattern, variable_bits);
        if (!fields.belong_to_pattern())
            continue;
        int size = syntax.size == Syntax::SIZE_FROM_FIELD ? fields.get<'z'>().value : syntax.size;
        const auto source = decode_operand(syntax.source, fields, size);
        const auto destination = decode_operand(syntax.destination, fields, size);
        if (!source || !destination)
            continue;
        // Bit operations work on all 32 bits of a data register but on a single byte of memory, so
        // the size has to wait for the destination's mode.
        if (is_bit_operation)
            size = destination->mode == Dreg ? SizeLong : SizeByte;

        require(fields.get<'f'>().value <= 1);
        record.mnemonic = pattern.mnemonics[fields.get<'f'>().value];
        record.condition = fields.get<'c'>().value;
        record.op_size = size;
        record.has_src = source->mode != ModeUnknown;
        record.src_mode = source->mode;
        record.src_reg = source->reg;
        record.src_pos = source->position;
        record.has_dst = destination->mode != ModeUnknown;
        record.dst_mode = destination->mode;
        record.dst_reg = destination->reg;
        record.dst_pos = destination->position;

        if (table68k[fields.opcode].is_instruction())
            std::fprintf(stderr, "Double match: %x: %s\n", unsigned(fields.opcode), pattern.syntax);
        table68k[fields.opcode] = record;
    }
}

bool same_form(const DecodedOpcode &a, const DecodedOpcode &b)
{
    return a.mnemonic == b.mnemonic && a.op_size == b.op_size && a.src_mode == b.src_mode &&
           a.src_kind == b.src_kind && a.src_pos == b.src_pos && a.dst_mode == b.dst_mode &&
           a.dst_pos == b.dst_pos;
}

// A gathered field of an opcode. An operand that has none has one of no bits.
struct GatheredField {
    // One value at position 0 makes replace(opcode, 0) change nothing, so merge_group needs no
    // special case for a missing operand.
    GatheredField(int at, int bits) : position(std::max(at, 0)), values(at < 0 ? 1 : 1U << bits) {}

    uint32 replace(uint32 opcode, uint32 value) const
    {
        return (opcode & ~((values - 1) << position)) | value << position;
    }

    int position;
    uint32 values;
};

void merge_group(uint32 canonical)
{
    const DecodedOpcode &form = table68k[canonical];
    require(form.src_kind < std::size(GATHERED_BITS));
    const GatheredField source(form.src_pos, GATHERED_BITS[form.src_kind]);
    const GatheredField destination(form.dst_pos, GATHERED_BITS[0]);

    // Tries each combination of the two fields, 64 where both are register numbers. A candidate
    // may turn out to be another instruction or none; it is then counted and left out of the
    // group.
    for (uint32 j = 0; j < source.values; j++) {
        for (uint32 k = 0; k < destination.values; k++) {
            const uint16 candidate = destination.replace(source.replace(canonical, j), k);
            if (!same_form(table68k[candidate], form))
                mismatch++;
            else if (candidate != canonical)
                table68k[candidate].canonical = int32(canonical);
        }
    }
}

}  // namespace

amodes mode_from_str(std::string_view text)
{
    // The order must be that of amodes, as the place found becomes the mode. Only four characters
    // are compared, so text after them is ignored.
    constexpr std::string_view KEYWORDS[] = {"Dreg", "Areg", "Aind", "Aipi", "Apdi", "Ad16",
                                             "Ad8r", "absw", "absl", "PC16", "PC8r", "Immd"};
    const auto *found = std::ranges::find(KEYWORDS, text.substr(0, 4));
    require(found != std::end(KEYWORDS));
    return amodes(found - KEYWORDS);
}

std::string_view mnemonic_name(Mnemonic mnemonic)
{
    return MNEMONIC_NAMES[std::size_t(mnemonic)];
}

void read_table68k()
{
    table68k.assign(OPCODE_COUNT, {});
    std::for_each_n(defs68k, n_defs68k, expand);
}

void do_merges()
{
    mismatch = 0;
    nr_cpuop_funcs = 0;
    // Going upwards makes the first member met the lowest of its group. When the others come
    // round, merge_group has already given them a canonical opcode, and they are passed over.
    for (uint32 opcode = 0; opcode < OPCODE_COUNT; opcode++) {
        if (table68k[opcode].canonical == -1 && table68k[opcode].is_instruction()) {
            nr_cpuop_funcs++;
            merge_group(opcode);
        }
    }
}

int get_no_mismatches()
{
    return mismatch;
}
