#include "cpu/run.h"

#include "cpu/conditions.h"
#include "cpu/decoder.h"
#include "cpu/dispatch.h"
#include "cpu/exceptions.h"
#include "cpu/glue.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "rom/emul_op.h"

#include <pspdebug.h>

#include <algorithm>
#include <bit>

namespace {

uint32 last_trace_ad;
int end_status;  // Good while SF_END is set.

bool stopping()
{
    return pending_work() & SF_END;
}

// Clears the bits, and says whether any was set.
bool take_work(uint32 bits)
{
    if (!(pending_work() & bits))
        return false;
    regs.special_flags &= ~bits;
    return true;
}

// A request that finds the mask too high is dropped. Lowering the mask brings it back.
void admit_interrupt()
{
    if (const int level = intlev(); level > regs.ipl_mask) {
        Interrupt(level);
        regs.halted = 0;
        take_work(SF_STOPPED);
    }
}

// Whether the T0 bit traces the instruction that is about to run: whether it branches or jumps, as
// the pattern table marks its operands.
bool changes_flow(uint32 opcode)
{
    const DecodedOpcode &decoded = table68k[opcode];
    const uint32 source = decoded.operand_use >> SOURCE_USE_SHIFT;
    const uint32 destination = decoded.operand_use & 0xF;
    if ((source | destination) & USE_JUMP)
        return true;
    const bool condition = condition_true(Condition(decoded.condition));
    if (source & USE_BRANCH)
        return condition;

    // A branch in second place is DBcc's, which loops while its condition is false and its counter
    // has not run out.
    return (destination & USE_BRANCH) && !condition && uint16(data_register(decoded.src_reg)) != 0;
}

void decide_on_trace()
{
    if (regs.trace0)
        set_pc(current_pc());
    if (regs.trace0 ? changes_flow(mac_read16(current_pc())) : regs.trace1) {
        last_trace_ad = current_pc();
        regs.special_flags &= ~SF_TRACE;
        regs.special_flags |= SF_TRACE_NOW;
    }
}

// The work between two instructions. False if the loop is to end.
[[gnu::noinline]] bool serve_special_flags()
{
    // Leaving comes first: an exception taken now would be abandoned with its frame on the stack.
    // Whatever else is pending waits for the loop that this one returns to. SF_END stays, for
    // every loop.
    if (stopping() || take_work(SF_LEAVE))
        return false;

    if (pending_work() & SF_TRACE_NOW)
        Exception(VECTOR_TRACE, last_trace_ad);
    while ((pending_work() & (SF_STOPPED | SF_END)) == SF_STOPPED) {
        if (take_work(SF_IRQ_CHECK | SF_IRQ_NOW))
            admit_interrupt();
    }
    if (pending_work() & SF_TRACE)
        decide_on_trace();
    if (take_work(SF_IRQ_NOW))
        admit_interrupt();
    if (take_work(SF_IRQ_CHECK))
        regs.special_flags |= SF_IRQ_NOW;
    return !stopping();  // An exception may have found its handler in unmapped space.
}

// Straight-line code can run off the end of the host memory behind its area, into the guard there.
// If it has, this moves the fetch pointer to whatever the Mac has at that address, or stops the
// emulation where it has nothing.
bool recover_from_guard()
{
    const uint8 *fetched_at = fetch_pointer();
    if (uint32(fetched_at - regs.fetch_base) < BANK_SIZE)
        return false;
    set_pc(current_pc());
    return fetch_pointer() != fetched_at || stopping();
}

void run_emulator_operation(uint32 opcode)
{
    M68kRegisters r;
    std::copy_n(&data_register(0), 8, r.data_regs);
    std::copy_n(&address_register(0), 8, r.addr_regs);
    MakeSR();
    r.sr_word = regs.sr_word;

    EmulOp(opcode, &r);

    std::copy_n(r.data_regs, 8, &data_register(0));
    std::copy_n(r.addr_regs, 8, &address_register(0));
    regs.sr_word = r.sr_word;
    MakeFromSR();
    set_fetch_pointer(fetch_pointer() + 2);
    refill_prefetch();
}

#if defined(__mips__)
// The address of an entry of the dispatch table, kept from one instruction to the next. The table
// is aligned to its size, so an opcode replaces the last one in one instruction. That is written as
// a bit field rather than in assembly, so that GCC can move it into a delay slot.
class TableEntry {
public:
    explicit TableEntry(OpHandler *table) : address_(std::bit_cast<Address>(table)) {}

    OpHandler move_to(uint32 opcode)
    {
        address_.opcode = opcode;
        return *std::bit_cast<OpHandler *>(address_);
    }

private:
    struct Address {
        uint32 alignment : 2;
        uint32 opcode : 16;
        uint32 table : 14;
    };
    Address address_;
};
#else
class TableEntry {
public:
    explicit TableEntry(OpHandler *table) : table_(table) {}

    OpHandler move_to(uint32 opcode) const { return table_[opcode]; }

private:
    OpHandler *table_;
};
#endif

}  // namespace

void m68k_go(int)
{
    if (stopping())
        return;
    TableEntry entry(cpufunctbl);
    do {
        // Each opcode is read before the test that may find the loop is to end, which is harmless,
        // and gives the branch something to do in its delay slot.
        uint32 opcode = load_leading_be16(fetch_pointer());
        do {
            run_handler(entry.move_to(opcode), opcode);
            opcode = load_leading_be16(fetch_pointer());
        } while (!pending_work());
    } while (serve_special_flags());
}

std::optional<int> stop_status()
{
    if (stopping())
        return end_status;
    return std::nullopt;
}

void stop_emulation(int status)
{
    if (!stopping())
        end_status = status;
    regs.special_flags |= SF_END;
}

void op_illg(uint32 opcode)
{
    back_to_opcode();
    refuse_opcode(opcode);
}

void refuse_opcode(uint32 opcode)
{
    if (recover_from_guard())
        return;

    if (opcode == EOP_RETURN_TO_HOST) {
        regs.special_flags |= SF_LEAVE;
    } else if ((opcode & 0xFF00) == EOP_RETURN_TO_HOST) {
        run_emulator_operation(opcode);
    } else if (opcode >> 12 == 0xA) {
        Exception(VECTOR_LINE_A, 0);
    } else if (opcode >> 12 == 0xF) {
        Exception(VECTOR_LINE_F, 0);
    } else {
        pspDebugScreenPrintf("Illegal instruction: %04x at %08lx\n", unsigned(opcode),
                             static_cast<unsigned long>(current_pc()));
        Exception(VECTOR_ILLEGAL, 0);
    }
}

void op_illg_1(uint32 opcode)
{
    op_illg(opcode);
}

void mmu_op(uint32 opcode, uint16 extension)
{
    // PMOVE, PFLUSH and PTEST have no MMU to act on.
    const int kind = extension >> 12;
    if (kind != 0 && kind != 2 && kind != 4 && kind != 8)
        op_illg(opcode);
}
