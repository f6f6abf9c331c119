// The state of the emulated processor: registers, condition flags and program counter.
#pragma once

#include "byte_order.h"
#include "types.h"

#include <atomic>
#include <cstddef>
#include <span>

// Bits of special_flags: work that the run loop must do between two instructions, and whether it
// is to return.
constexpr uint32 SF_STOPPED = 0x2;
constexpr uint32 SF_IRQ_CHECK = 0x8;   // Becomes SF_IRQ_NOW after one more instruction.
constexpr uint32 SF_LEAVE = 0x10;      // The innermost run of the loop returns.
constexpr uint32 SF_END = 0x20;        // Every run returns, and none starts, until the next reset.
constexpr uint32 SF_TRACE = 0x40;      // Decide whether the next instruction is traced.
constexpr uint32 SF_TRACE_NOW = 0x80;  // The instruction now running is traced.
constexpr uint32 SF_IRQ_NOW = 0x100;

// Fields of the status register.
constexpr uint16 SR_T1 = 0x8000;
constexpr uint16 SR_T0 = 0x4000;
constexpr uint16 SR_S = 0x2000;
constexpr uint16 SR_M = 0x1000;
constexpr uint16 SR_IPL = 0x0700;
constexpr uint16 SR_CCR = 0x00FF;
constexpr uint16 SR_X = 0x10;
constexpr uint16 SR_N = 0x08;
constexpr uint16 SR_Z = 0x04;
constexpr uint16 SR_V = 0x02;
constexpr uint16 SR_C = 0x01;

struct RegisterFile {
    uint32 gpr[16];  // D0-D7, then A0-A7. A7 is whichever stack pointer is active.

    // The stack pointers while they are not the active one.
    uint32 user_sp;
    uint32 interrupt_sp;
    uint32 master_sp;

    uint16 sr_word;  // Current only after MakeSR.
    int8 trace1;
    int8 trace0;
    int8 supervisor;
    int8 master;
    uint8 halted;
    int32 ipl_mask;

    // Instructions are read straight from host memory, at the fetch pointer below. These are the
    // 68k and the host address of the bank that the program counter was last loaded in, so that a
    // jump within that bank needs no translation.
    uint32 pc_base;
    const uint8 *fetch_base;
#if !defined(__mips__)
    const uint8 *fetch_ptr;
#endif

    uint32 vector_base;
    uint32 source_fc;
    uint32 dest_fc;

    double fp_regs[8];
    uint32 fp_control;
    uint32 fp_status;
    uint32 fp_iaddr;
    bool fp_null;  // Reset by a null frame, and not restored from another since.

    std::atomic<uint32> special_flags;  // The 60 Hz thread sets SF_IRQ_CHECK.

    uint8 prefetch_bytes[4];  // The bytes at the fetch pointer as they were at the last refill.
};

// A word that holds 0 or 1. Only its low byte ever changes, so only that is read and written: a
// host that can store a condition straight into a byte saves two instructions on every flag.
class Flag {
public:
    operator bool() const { return load_low<bool>(word_); }

    Flag &operator=(bool value)
    {
        store_low(word_, value);
        return *this;
    }

private:
    uint32 word_ = 0;
};

struct ConditionFlags {
    Flag flag_c;
    Flag flag_z;
    Flag flag_n;
    Flag flag_v;
    Flag flag_x;

    // Takes N as 0 or 1. Most instructions do this, and a 64-bit host does it in one store.
    void set_negative_and_clear_overflow(uint64 negative)
    {
        if constexpr (sizeof(void *) < sizeof negative) {
            flag_n = negative;
            flag_v = false;
        } else {
            constexpr auto OFFSET = offsetof(ConditionFlags, flag_n);
            static_assert(offsetof(ConditionFlags, flag_v) == OFFSET + sizeof(Flag));
            std::memcpy(reinterpret_cast<uint8 *>(this) + OFFSET, &negative, sizeof negative);
        }
    }
};

// One object, so that MIPS code reaches both records from one base register. Aligned so that a
// data register's address is the object's with the number put into bits 2 to 4.
struct alignas(32) CpuState {
    RegisterFile registers;
    ConditionFlags flags;
};

extern CpuState cpu_state;

struct AddressSpace;
extern AddressSpace address_space;

#if defined(__mips__)
// MIPS code keeps three things in saved registers that the whole program is built to leave alone
// (-ffixed-s5 -ffixed-s6 -ffixed-s7): the addresses of address_space and of cpu_state, which a
// handler would otherwise form in two instructions each, and the host address of the instruction
// stream, which it would move in three. They are only good on the CPU thread, the one that runs 68k
// code, once it has called enter_cpu_thread. Another thread names cpu_state itself.
register AddressSpace *space_register asm("s5");
register CpuState *state_register asm("s6");
register const uint8 *fetch_register asm("s7");

#define regs (state_register->registers)
#define regflags (state_register->flags)

inline void enter_cpu_thread()
{
    space_register = &address_space;
    state_register = &cpu_state;
}

// The bank table and the areas' offsets, which only the CPU thread uses.
inline AddressSpace &cpu_address_space()
{
    return *space_register;
}

inline const uint8 *fetch_pointer()
{
    return fetch_register;
}

inline void set_fetch_pointer(const uint8 *pointer)
{
    fetch_register = pointer;
}

// A register's number is put into the state's address in one instruction, which looks only at the
// number's low three bits: a field of the opcode can be given as it is, with the bits above it.
inline constexpr bool TAKES_UNMASKED_NUMBERS = true;

// The run loop steps over the opcode in the delay slot of the handler's call, where it costs
// nothing, and so saves nearly every handler a step of its own.
inline constexpr uint32 OPCODE_SKIPPED = 2;

// With the fetch pointer in a register, a handler reads its opcode again after a call in one load.
// Keeping it across the call would take a saved register, and three instructions.
inline constexpr bool REREADS_OPCODE = true;

inline uint32 &data_register(fast32 number)
{
    // The register is named in the text, not passed, so that GCC sees a function of the number
    // alone and works it out once in a handler. That is sound, as enter_cpu_thread is the only
    // code that sets it, once, in a function of its own.
    std::uintptr_t address;
    asm("move %0, $s6\n\tins %0, %1, 2, 3" : "=&r"(address) : "r"(number));
    return *reinterpret_cast<uint32 *>(address);  // NOLINT(performance-no-int-to-ptr)
}

inline uint32 &address_register(fast32 number)
{
    return (&data_register(number))[8];
}

// For a handler that reaches several registers: one copy of the state's address, into which each
// number goes in place of the last. That takes one instruction where a fresh copy takes two, if
// the address of the register before is no longer needed.
class RegisterCursor {
public:
    RegisterCursor() : address_(reinterpret_cast<std::uintptr_t>(state_register)) {}

    uint32 &data_register(fast32 number)
    {
        asm("ins %0, %1, 2, 3" : "+r"(address_) : "r"(number));
        return *reinterpret_cast<uint32 *>(address_);  // NOLINT(performance-no-int-to-ptr)
    }

    uint32 &address_register(fast32 number) { return (&data_register(number))[8]; }

private:
    std::uintptr_t address_;
};
#else
inline constexpr RegisterFile &regs = cpu_state.registers;
inline constexpr ConditionFlags &regflags = cpu_state.flags;

inline void enter_cpu_thread() {}

inline AddressSpace &cpu_address_space()
{
    return address_space;
}

inline const uint8 *fetch_pointer()
{
    return regs.fetch_ptr;
}

inline void set_fetch_pointer(const uint8 *pointer)
{
    regs.fetch_ptr = pointer;
}

inline constexpr bool TAKES_UNMASKED_NUMBERS = false;

inline constexpr uint32 OPCODE_SKIPPED = 0;

inline constexpr bool REREADS_OPCODE = false;

inline uint32 &data_register(fast32 number)
{
    return regs.gpr[number];
}

inline uint32 &address_register(fast32 number)
{
    return std::span(regs.gpr).last<8>()[number];
}

class RegisterCursor {
public:
    static uint32 &data_register(fast32 number) { return ::data_register(number); }
    static uint32 &address_register(fast32 number) { return ::address_register(number); }
};
#endif

inline uint32 &stack_pointer()
{
    return address_register(7);
}

// Where the stack pointer that S and M now select is kept while another is active.
uint32 &selected_stack();

// Packs the status register into sr_word.
void MakeSR();

// Unpacks sr_word, changing stacks if the S or M bit says so.
void MakeFromSR();

inline uint32 pending_work()
{
    return regs.special_flags.load(std::memory_order_relaxed);
}

// Forgets that the running instruction, or the next, was to be traced.
void cancel_trace();

void m68k_reset();

inline uint32 current_pc()
{
    return regs.pc_base + uint32(fetch_pointer() - regs.fetch_base);
}

// A handler begins with the fetch pointer OPCODE_SKIPPED bytes past its opcode. Between two
// instructions it is on the next opcode.

inline void skip_opcode()
{
    set_fetch_pointer(fetch_pointer() + OPCODE_SKIPPED);
}

inline void back_to_opcode()
{
    set_fetch_pointer(fetch_pointer() - OPCODE_SKIPPED);
}

// Loads the program counter. An address in unmapped space stops the emulation instead, and leaves
// the program counter where it was.
void set_pc(uint32 address);

inline void refill_prefetch()
{
    std::memcpy(regs.prefetch_bytes, fetch_pointer(), sizeof regs.prefetch_bytes);
}

// Take the next word or long from the instruction stream.

inline uint32 next_word()
{
    set_fetch_pointer(fetch_pointer() + 2);
    return load_be16(fetch_pointer() - 2);
}

inline uint32 next_long()
{
    set_fetch_pointer(fetch_pointer() + 4);
    return load_be32(fetch_pointer() - 4);
}
