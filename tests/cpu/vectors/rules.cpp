/*
 * Decides how much of a recorded 68000 case is to be compared. expectation_for decodes the opcode,
 * looks for a reason to leave the case out, then for an address error, and gathers status register
 * bits to ignore only if it finds neither. The evidence is the decoded instruction, the recorded
 * registers and the bus cycles. The prefetch flag tells which kind of instruction list is being
 * judged, and changes the answer for address errors and for MOVEM.
 */
#include "rules.h"

#include "cpu/decoder.h"
#include "cpu/exceptions.h"
#include "cpu/registers.h"

#include <algorithm>

namespace {

constexpr uint16 BSR_LONG = 0x61FF;
constexpr uint16 LINK_A7 = 0x4E57;

// A case, with its instruction decoded.
struct Subject {
    // Both members are references, so a Subject must not outlive the case that it was made from.
    const RecordedCase &recorded;
    const DecodedOpcode &decoded;

    template <class... Mnemonics>
    bool is(Mnemonics... mnemonics) const
    {
        return ((decoded.mnemonic == mnemonics) || ...);
    }

    // A vector is read after the frame has been written, which no operand is.
    bool took_exception(int vector) const
    {
        // The search starts at the first write and finds nothing if there is none. A vector lies
        // at four times its number, so vector 5 is read from address 20.
        const auto frame = std::ranges::find(recorded.cycles, BusCycle::WRITE, &BusCycle::kind);
        return std::any_of(frame, recorded.cycles.end(), [&](const BusCycle &cycle) {
            return cycle.kind == BusCycle::READ && cycle.address == uint32(4 * vector);
        });
    }

    // Null if no cycle was refused; otherwise it points into the case's own cycles.
    const BusCycle *refused_cycle() const
    {
        const auto found = std::ranges::find_if(recorded.cycles, &BusCycle::refused);
        return found == recorded.cycles.end() ? nullptr : &*found;
    }
};

// Whether the prefetching list tests for the address error that the chip raised.
bool is_tested(const Subject &subject, const BusCycle &refused)
{
    if (subject.is(Mnemonic::JMP, Mnemonic::JSR, Mnemonic::RTS))
        return false;
    // The chip reads ahead at a DBcc's target even when the count has run out.
    if (subject.is(Mnemonic::DBcc))
        return uint16(subject.recorded.before.gpr[subject.decoded.src_reg]) != 0;
    // A refused fetch at an odd target counts as tested, but a refused push by BSR, in data space,
    // does not.
    if (subject.is(Mnemonic::Bcc, Mnemonic::BSR))
        return refused.in_program_space;
    const auto pc_relative = [](uint32 mode) { return mode == PC16 || mode == PC8r; };
    // A PC-relative operand is read from program space, so with such a mode a refusal there may be
    // the operand's.
    return !refused.in_program_space || pc_relative(subject.decoded.src_mode) ||
           pc_relative(subject.decoded.dst_mode);
}

// The operands of a decimal instruction are its data registers, or the bytes that it reads.
bool has_digit_above_nine(const Subject &subject)
{
    // Both digits are checked: 0x3A and 0xA3 are invalid, 0x99 is not. The uint8 parameter also
    // cuts a register down to its low byte.
    const auto invalid = [](uint8 byte) { return byte % 16 > 9 || byte / 16 > 9; };
    const RecordedCase &recorded = subject.recorded;
    const DecodedOpcode &decoded = subject.decoded;
    if (decoded.src_mode == Dreg) {
        return invalid(recorded.before.gpr[decoded.src_reg]) ||
               (decoded.has_dst && invalid(recorded.before.gpr[decoded.dst_reg]));
    }
    // Reads from program space are instruction words, not digits, so they are passed over.
    return std::ranges::any_of(recorded.cycles, [&](const BusCycle &cycle) {
        return cycle.kind == BusCycle::READ && !cycle.in_program_space && invalid(cycle.byte);
    });
}

// The first reason that fits is given, and an empty one means that the case is run. After a
// refused cycle the later tests are not reached.
std::string_view reason_to_set_aside(const Subject &subject, bool prefetch)
{
    // This comes before the address errors because the 68000 takes 0xFF as a displacement of -1,
    // whose odd target would be reported as one.
    if (subject.recorded.opcode() == BSR_LONG)
        return "departure: BSR with displacement byte 0xFF has a long displacement on every model";
    if (const BusCycle *refused = subject.refused_cycle()) {
        if (!prefetch)
            return "address error, which this list does not raise";
        if (!is_tested(subject, *refused))
            return "address error that this list does not test for, such as a jump's odd target";
        return {};
    }
    // The word after the opcode is MOVEM's register mask, and zero selects no register.
    if (prefetch && subject.is(Mnemonic::MVMLE) && subject.recorded.before.prefetch[1] == 0)
        return "departure: MOVEM tests its address even when it stores nothing";
    if (subject.recorded.opcode() == LINK_A7)
        return "departure: LINK A7 stores the decremented A7, as the manual's sequence has it";
    if (subject.is(Mnemonic::ABCD, Mnemonic::SBCD, Mnemonic::NBCD) && has_digit_above_nine(subject))
        return "undefined: decimal arithmetic on a digit above 9";
    return {};
}

struct MaskRule {
    std::string_view reason;
    uint16 bits;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    bool (*applies)(const Subject &subject);
};

constexpr MaskRule MASK_RULES[] = {
    {"undefined: N and V after decimal arithmetic", SR_N | SR_V,
     [](const Subject &s) { return s.is(Mnemonic::ABCD, Mnemonic::SBCD, Mnemonic::NBCD); }},
    {"undefined: Z, V and C after CHK", SR_Z | SR_V | SR_C,
     [](const Subject &s) { return s.is(Mnemonic::CHK); }},
    {"undefined: N after a CHK that does not trap", SR_N,
     [](const Subject &s) { return s.is(Mnemonic::CHK) && !s.took_exception(VECTOR_CHK); }},
    {"undefined: N and Z after a division overflows", SR_N | SR_Z,
     [](const Subject &s) {
         return s.is(Mnemonic::DIVU, Mnemonic::DIVS) && (s.recorded.after.sr & SR_V);
     }},
    {"undefined: N, Z and V after a zero divide", SR_N | SR_Z | SR_V,
     [](const Subject &s) {
         return s.is(Mnemonic::DIVU, Mnemonic::DIVS) && s.took_exception(VECTOR_ZERO_DIVIDE);
     }},
};

}  // namespace

Expectation expectation_for(const RecordedCase &recorded, bool prefetch)
{
    const Subject subject{recorded, table68k[recorded.opcode()]};
    Expectation expectation;
    expectation.set_aside = reason_to_set_aside(subject, prefetch);
    // True whenever a cycle was refused, even if the case is also set aside, so set_aside has to
    // be looked at first.
    expectation.address_error = subject.refused_cycle();
    if (!expectation.set_aside.empty() || expectation.address_error)
        return expectation;

    // Rules add up: a CHK that does not trap meets two of them, which together mask N, Z, V and C.
    for (const MaskRule &rule : MASK_RULES) {
        if (rule.applies(subject)) {
            expectation.masked_sr |= rule.bits;
            expectation.masked_for.push_back(rule.reason);
        }
    }
    return expectation;
}
