// Runs single FPU instructions through the dispatch table.
#pragma once

#include "cpu/exceptions.h"
#include "cpu/fpu/opmodes.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>

// A register's value, held as bits so that zeros and NaNs compare exactly on every host.
struct Value {
    uint64 bits;

    Value(double number) : bits(std::bit_cast<uint64>(number)) {}
    bool operator==(const Value &) const = default;

    double number() const { return std::bit_cast<double>(bits); }

    friend std::ostream &operator<<(std::ostream &out, Value value)
    {
        return out << value.number() << " (" << std::hex << value.bits << std::dec << ")";
    }
};

inline Value pattern(uint64 bits)
{
    Value value = 0;
    value.bits = bits;
    return value;
}

constexpr double INF = std::numeric_limits<double>::infinity();
inline const Value DEFAULT_NAN = pattern(0x7FFFFFFFFFFFFFFF);
inline const Value QUIET_NAN = pattern(0x7FF8000000000000);
inline const Value NEGATIVE_NAN = pattern(0xFFF4000000000000);  // Signalling, but not to MIPS.
constexpr uint64 QUIET_BIT = 1ULL << 51;                        // The top bit of the fraction.

// The condition codes, as the top byte of FPSR.
enum : uint32 { CC_NAN = 1, CC_I = 2, CC_Z = 4, CC_N = 8 };

// The rounding modes, as FPCR's bits 5-4 give them.
enum Rounding : uint32 { RN, RZ, RM, RP };

// Runs an operation of the host's in that mode, as an oracle. The volatiles keep the compiler from
// moving the arithmetic out of the mode, or from working it out itself.
template <class Number, class Operation>
Number in_host_mode(Rounding mode, Number a, Number b, Operation operation)
{
    static constexpr int HOST_MODES[] = {FE_TONEAREST, FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD};
    const volatile Number x = a, y = b;
    std::fesetround(HOST_MODES[mode]);
    const volatile Number result = operation(x, y);
    std::fesetround(FE_TONEAREST);
    return result;
}

// The host's own rounding to an integer in that mode.
inline double host_rounded(double value, Rounding mode)
{
    return in_host_mode(mode, value, 0.0, [](double x, double) { return std::nearbyint(x); });
}

using fpu::Opmode;
using enum Opmode;

enum Format : uint16 { LONG, SINGLE, EXTENDED, PACKED, WORD, DOUBLE, BYTE, PACKED_DYNAMIC };

// Command words: fmove.format <ea>,fp1 and fmove.format fp1,<ea>.

constexpr uint16 load_fp1(Format format)
{
    return 0x4080 | format << 10;
}

constexpr uint16 store_fp1(Format format)
{
    return 0x6080 | format << 10;
}

class Fpu : public testing::Test {
protected:
    using Words = TestMachine::Words;
    using Longs = std::vector<uint32>;

    static constexpr uint32 CODE = TestMachine::CODE;
    static constexpr uint32 STACK = TestMachine::STACK;
    static constexpr uint32 DATA = 0x5000;  // A0 points here.

    explicit Fpu(int cpu = CPU_68030) : machine_({cpu, true})
    {
        for (const int vector : {VECTOR_TRAPV, VECTOR_PRIVILEGE, VECTOR_LINE_F})
            mac_write32(4 * vector, handler(vector));
        address_register(0) = DATA;
    }

    static uint32 handler(int vector) { return 0x6000 + 4 * vector; }

    // Gives the address at which execution goes on.
    static uint32 step(const Words &instruction)
    {
        TestMachine::load(instruction);
        TestMachine::step();
        return current_pc();
    }

    // For an instruction that must take exactly its own words.
    static void execute(const Words &instruction)
    {
        EXPECT_EQ(step(instruction), CODE + 2 * instruction.size());
    }

    static void expect_exception(const Words &instruction, int vector, uint32 stacked_pc = CODE)
    {
        SCOPED_TRACE(testing::PrintToString(instruction));
        EXPECT_EQ(step(instruction), handler(vector));
        EXPECT_EQ(mac_read32(stack_pointer() + 2), stacked_pc);
    }

    static Value fp(int number) { return regs.fp_regs[number]; }
    static void set_fp(int number, Value value) { regs.fp_regs[number] = value.number(); }

    // Runs the operation from FP5 to FP2.
    static Value operate(uint16 opmode, Value dst, Value src)
    {
        set_fp(2, dst);
        set_fp(5, src);
        execute({0xF200, uint16(0x1500 | opmode)});
        return fp(2);
    }

    static void write_longs(uint32 address, const Longs &longs)
    {
        for (size_t i = 0; i < longs.size(); i++)
            mac_write32(address + 4 * i, longs[i]);
    }

    static Longs read_longs(uint32 address, size_t count)
    {
        Longs longs;
        while (longs.size() < count)
            longs.push_back(mac_read32(address + 4 * longs.size()));
        return longs;
    }

private:
    TestMachine machine_;
};
