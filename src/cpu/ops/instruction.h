// The instruction being executed: its extension words, its checks, and the ways in which it ends.
// This is where a model's policy takes effect.
#pragma once

#include "cpu/exceptions.h"
#include "cpu/indexing.h"
#include "cpu/memory.h"
#include "cpu/ops/models.h"
#include "cpu/ops/sizes.h"
#include "cpu/registers.h"

#include <cstring>

namespace ops {

// The fetch pointer stays where the run loop left it, OPCODE_SKIPPED bytes past the opcode, while
// the words after it are read. Their count is known to the compiler throughout, so none of this
// object is left in a handler.
template <class Model>
class Instruction {
public:
    explicit Instruction(uint32 opcode) : opcode_(opcode) {}

    uint32 opcode() const { return opcode_; }

    // Where the instruction begins, for the exceptions that record it, until it jumps. This is
    // worked out from how far the instruction has moved the fetch pointer, which costs nothing
    // where it is not asked for; noting it up front made other handlers slower.
    uint32 address() const { return current_pc() - past_opcode(); }

    // After a call, takes the opcode again from the instruction stream where that is cheaper than
    // keeping it, and starts the registers' cursor afresh. Neither then needs a saved register. GCC
    // loads only the bytes of the opcode that are still used.
    void resume_after_call()
    {
        if (REREADS_OPCODE)
            opcode_ = load_be16(fetch_pointer() - past_opcode());
        registers_ = {};
    }

    // The registers that the instruction names, best asked for in the order of use.
    uint32 &data_register(fast32 number) { return registers_.data_register(number); }
    uint32 &address_register(fast32 number) { return registers_.address_register(number); }

    // The three-bit field of the opcode whose lowest bit is the given one.
    uint32 field(int position) const { return opcode_ >> position & 7; }

    // The address of the next word to be read: after the last, of the next instruction.
    uint32 next_address() const { return current_pc() - OPCODE_SKIPPED + length_; }

    // Takes the next extension word or words. A byte lies in the low half of a word.
    template <Size T>
    T take()
    {
        const uint32 offset = length_;
        length_ += sizeof(T) == 4 ? 4 : 2;
        return T(sizeof(T) == 1   ? instr_byte(offset + 1)
                 : sizeof(T) == 2 ? instr_word(offset)
                                  : instr_long(offset));
    }

    // Takes the next word, sign-extended.
    uint32 take_signed_word()
    {
        const uint32 offset = length_;
        length_ += 2;
        return is_prefetched(offset) ? load_be16_signed(regs.prefetch_bytes + offset)
                                     : load_leading_be16_signed(stream() + offset);
    }

    // Takes an index extension and applies it to the base.
    uint32 take_indexed(uint32 base)
    {
        uint32 ext = take<Word>();
        asm(""
            : "+r"(ext));  // Or GCC keeps the word in both byte orders, one of them on the stack.
        if (!Model::FULL_INDEXING)
            return get_disp_ea_000(base, ext);
        if (!(ext & EXT_FULL_FORMAT)) [[likely]]
            return brief_format_address(base, ext);

        // Nothing is kept across the call, which leaves the brief format's path without a frame.
        const auto [address, skipped] = take_full_format(base, ext, length_);
        skipped_ += skipped;
        resume_after_call();
        return address;
    }

    // Raises an exception that stacks the instruction's own address, or once it has finished, the
    // next one's.
    void raise(Vector nr) const
    {
        leave_unfinished();
        Exception(nr, 0);
    }

    // The checks give false once they have raised their exception. The handler then just returns.

    bool check_supervisor() const
    {
        if (regs.supervisor)
            return true;
        raise(VECTOR_PRIVILEGE);
        return false;
    }

    template <Size T>
    bool check_alignment(uint32 address) const
    {
        if (!Model::ADDRESS_ERRORS || sizeof(T) == 1 || address % 2 == 0)
            return true;
        leave_unfinished();
        raise_address_error(opcode_, address, length_);
        return false;
    }

    bool check_displacement(uint32 displacement) const
    {
        if (!Model::ADDRESS_ERRORS || displacement % 2 == 0)
            return true;
        leave_unfinished();
        raise_address_error(opcode_, current_pc() + 2 + displacement, 2);
        return false;
    }

    // Moves on to the next instruction. A result is stored after this, because the 68000 has by
    // then fetched what follows; it also makes the bank call the handler's last.
    void finish()
    {
        set_fetch_pointer(fetch_pointer() + length_ - OPCODE_SKIPPED);
        finished_ = true;
        prefetch();
    }

    void jump(uint32 target) const { go_to_offset(target - regs.pc_base); }

    // The displacement counts from the word after the opcode.
    void branch(uint32 displacement) const
    {
        go_to_offset(uint32(stream() - regs.fetch_base) + 2 + displacement);
    }

    static void prefetch()
    {
        if (Model::PREFETCHES)
            refill_prefetch();
    }

    // Refills the prefetch before the instruction has finished, from its opcode on.
    static void prefetch_again()
    {
        if (Model::PREFETCHES)
            std::memcpy(regs.prefetch_bytes, stream(), sizeof regs.prefetch_bytes);
    }

private:
    // How far the fetch pointer now is past the opcode.
    uint32 past_opcode() const { return (finished_ ? length_ : OPCODE_SKIPPED) + skipped_; }

    // Puts the fetch pointer where the instruction found it between instructions, unless it has
    // finished, for an exception that is to stack the address there.
    void leave_unfinished() const
    {
        if (!finished_)
            back_to_opcode();
    }

    struct FullFormat {
        uint32 address;
        uint32 skipped;
    };

    // The full format's length varies. Leaving the fetch pointer ahead by as much keeps length_ a
    // constant.
    [[gnu::noinline]] static FullFormat take_full_format(uint32 base, uint32 ext, uint32 length)
    {
        const uint8 *displacements = stream() + length;
        set_fetch_pointer(displacements);
        const uint32 address = get_disp_ea_020(base, ext);
        const auto skipped = uint32(fetch_pointer() - displacements);
        set_fetch_pointer(fetch_pointer() - length + OPCODE_SKIPPED);
        return {address, skipped};
    }

    // Until the instruction finishes, where its words begin: the opcode, plus any displacements
    // that take_indexed has passed.
    static const uint8 *stream() { return fetch_pointer() - OPCODE_SKIPPED; }

    // The instruction stream, at an offset from the opcode. What has been prefetched comes from the
    // copy, and so misses a store made since.

    static bool is_prefetched(uint32 offset)
    {
        return Model::PREFETCHES && offset < sizeof regs.prefetch_bytes;
    }

    static uint32 instr_byte(uint32 offset)
    {
        return is_prefetched(offset) ? regs.prefetch_bytes[offset] : stream()[offset];
    }

    static uint32 instr_word(uint32 offset)
    {
        return is_prefetched(offset) ? load_be16(regs.prefetch_bytes + offset)
                                     : load_leading_be16(stream() + offset);
    }

    static uint32 instr_long(uint32 offset)
    {
        return is_prefetched(offset) ? instr_word(offset) << 16 | instr_word(offset + 2)
                                     : load_be32(stream() + offset);
    }

    // Whether an offset from the start of the program counter's bank lies outside it. MIPS tests
    // the upper half in one instruction, where a comparison first needs the bound in a register;
    // GCC would turn the shift back into the comparison, so it is hidden from it.
    static bool is_outside_bank(uint32 offset)
    {
#if defined(__mips__)
        uint32 bank = offset / BANK_SIZE;
        asm("" : "+r"(bank));
        return bank != 0;
#else
        return offset >= BANK_SIZE;
#endif
    }

    // Only a target outside the program counter's bank has to be translated.
    static void go_to_offset(uint32 offset)
    {
        if (is_outside_bank(offset)) [[unlikely]]
            return set_pc(regs.pc_base + offset);
        set_fetch_pointer(regs.fetch_base + offset);
        prefetch();
    }

    uint32 opcode_;
    RegisterCursor registers_;
    uint32 length_ = 2;
    uint32 skipped_ = 0;  // The full format's displacements, which the fetch pointer has passed.
    bool finished_ = false;
};

}  // namespace ops
