// Between native code and the CPU: starting it, waking it, emulator operations and nested runs.
#include "cpu/exceptions.h"
#include "cpu/glue.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "cpu/run.h"
#include "host/interrupts.h"
#include "rom/emul_op.h"
#include "support/bytes.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

constexpr uint32 CODE = TestMachine::CODE;
constexpr uint32 STACK = TestMachine::STACK;
constexpr uint32 ROUTINE = 0x5000;
constexpr uint32 HANDLER = 0x6000;

// EmulOp hands each emulator operation to this. The lambdas may capture a test's locals by
// reference, so the fixture empties it after each test, and a stray operation then throws instead
// of reaching for variables that are gone.
std::function<void(uint16 opcode, M68kRegisters &r)> operation;

class Bridge : public testing::Test {
protected:
    ~Bridge() override { operation = nullptr; }

    // All handlers go to the same address, so a test can have only one at a time.
    static void set_handler(int vector, const char *code)
    {
        mac_write32(4 * vector, HANDLER);
        poke(HANDLER, hex(code));
    }

    static void request_interrupt()
    {
        SetInterruptFlag(IRQ_60HZ);
        TriggerInterrupt();
    }

private:
    TestMachine machine_;
};

TEST_F(Bridge, StartsInTheRom)
{
    std::ranges::copy(hex("40c0 7100"), ROMBaseHost + 0x2A);  // move sr,d0; leave
    // Trace and the condition codes are set on purpose: D0 must show 0x2700, with none of them
    // left after the start.
    regs.sr_word = SR_T1 | SR_CCR;
    MakeFromSR();
    Start680x0();
    EXPECT_EQ(current_pc(), 0x4080002CU);
    EXPECT_EQ(data_register(0), 0x2700U);
    EXPECT_EQ(stack_pointer(), 0x2000U);
}

TEST_F(Bridge, IllegalInstructionIsReported)
{
    set_handler(VECTOR_ILLEGAL, "7100");
    testing::internal::CaptureStderr();
    TestMachine::run({0x4AFC});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Illegal instruction: 4afc at 00004000\n");
}

TEST_F(Bridge, StopWaitsForAnotherThread)
{
    set_handler(VECTOR_AUTOVECTOR + 1, "7100");
    const std::jthread ticker([] {
        // The interrupt is held back until the CPU has stopped, so it has to wake the CPU and
        // cannot arrive ahead of the stop.
        while (!(cpu_state.registers.special_flags & SF_STOPPED))
            std::this_thread::yield();
        request_interrupt();
    });
    TestMachine::run({0x4E72, 0x2000, 0x7001});  // stop #$2000; moveq #1,d0

    EXPECT_EQ(current_pc(), HANDLER);
    // The return address follows the two-byte status word in the frame. It is that of the moveq,
    // behind the four-byte stop, so the moveq has not run.
    EXPECT_EQ(mac_read32(stack_pointer() + 2), CODE + 4);
    EXPECT_FALSE(regs.halted);
}

TEST_F(Bridge, OperationSeesAndChangesTheRegisters)
{
    operation = [](uint16 opcode, M68kRegisters &r) {
        EXPECT_EQ(opcode, 0x71FF);
        EXPECT_EQ(r.sr_word, 0x2700 | SR_N);
        r.addr_regs[6] = r.data_regs[7];
        r.addr_regs[7] -= 4;
        // This sets Z, for seq to find, and also leaves supervisor mode. The lowered A7 must
        // therefore end up as the interrupt stack pointer, while the user's 0x7000 becomes the
        // current one.
        r.sr_word = SR_Z;
    };
    regs.user_sp = 0x7000;
    TestMachine::run({0x7EFF, 0x71FF, 0x57C0});  // moveq #-1,d7; operation; seq d0

    EXPECT_EQ(address_register(6), 0xFFFFFFFFU);
    EXPECT_EQ(data_register(0), 0xFFU);
    EXPECT_EQ(regs.interrupt_sp, STACK - 4);
    EXPECT_EQ(stack_pointer(), 0x7000U);
}

TEST_F(Bridge, CallPassesAllButTheStackAndStatus)
{
    poke(ROUTINE, hex("d087 2c48 4e75"));  // add.l d7,d0; movea.l a0,a6; rts
    set_pc(CODE);
    // D0 and D7 add up to 3, and A6 receives A0. The two 0xBAD values, for A7 and the status word,
    // must neither be used by the routine nor be overwritten on return.
    M68kRegisters r = {{1, 0, 0, 0, 0, 0, 0, 2}, {0x1234, 0, 0, 0, 0, 0, 0, 0xBAD}, 0xBAD};
    Execute68k(ROUTINE, &r);

    EXPECT_EQ(r.data_regs[0], 3U);
    EXPECT_EQ(r.addr_regs[6], 0x1234U);
    EXPECT_EQ(r.addr_regs[7], 0xBADU);
    EXPECT_EQ(r.sr_word, 0xBAD);
    EXPECT_EQ(current_pc(), CODE);
    EXPECT_EQ(stack_pointer(), STACK);
}

TEST_F(Bridge, NestedRunsEndInOrder)
{
    // An operation calls a routine, whose operation calls a trap, whose handler holds a third.
    poke(ROUTINE, hex("7102 7104 4e75"));               // two operations; rts
    // The return address lies at 2(sp), behind the status word, and still points to the trap.
    // Adding 2 makes rte resume after it.
    set_handler(VECTOR_LINE_A, "7103 54af 0002 4e73");  // operation; addq.l #2,2(sp); rte
    std::vector<uint16> finished;
    operation = [&](uint16 opcode, M68kRegisters &r) {
        if (opcode == 0x7101)
            Execute68k(ROUTINE, &r);
        if (opcode == 0x7102)
            Execute68kTrap(0xA04E, &r);
        // Fetches the trap's address from the exception frame, and then the long word there: the
        // trap word 0xA04E and, behind it, the 0x7100 that ends the nested run.
        if (opcode == 0x7103)
            r.data_regs[0] = mac_read32(mac_read32(r.addr_regs[7] + 2));
        // Holds only if the nested run has given back the stack that it found.
        EXPECT_EQ(stack_pointer(), r.addr_regs[7]);
        finished.push_back(opcode);
    };
    TestMachine::run({0x7101, 0x7105});

    EXPECT_EQ(finished, (std::vector<uint16>{0x7103, 0x7102, 0x7104, 0x7101, 0x7105}));
    // The innermost operation's D0 has travelled outward through each caller's registers.
    EXPECT_EQ(data_register(0), 0xA04E7100U);
}

TEST_F(Bridge, InterruptDueAsANestedRunEndsWaitsForTheOuterRun)
{
    poke(ROUTINE, hex("4e75"));
    set_handler(VECTOR_AUTOVECTOR + 1, "7100");
    operation = [](uint16, M68kRegisters &r) {
        // With the mask at 0 the interrupt is already due while the nested run executes its rts.
        request_interrupt();
        Execute68k(ROUTINE, &r);
        EXPECT_EQ(stack_pointer(), STACK);
    };
    regs.ipl_mask = 0;
    TestMachine::run({0x7101, 0x4E71});

    EXPECT_EQ(current_pc(), HANDLER);
    // The frame holds the status word, the address after the two-byte operation, and the vector's
    // offset: 4 * 25 = 0x64.
    EXPECT_EQ(peek(stack_pointer(), 8), hex("2000 00004002 0064"));
}

TEST_F(Bridge, EndlessNestingEndsTheRun)
{
    int depth = 0;
    operation = [&](uint16, M68kRegisters &r) {
        depth++;
        // CODE holds this same operation, so each call leads to another until the limit on nesting
        // ends the run.
        Execute68k(CODE, &r);
    };
    TestMachine::load({0x7101});
    TestMachine::step();
    EXPECT_EQ(stop_status(), EXIT_FAILURE);
    // The first operation comes from the step itself, and the other 128 from nested runs.
    EXPECT_EQ(depth, 1 + 128);
}

TEST_F(Bridge, AStopEndsEveryRunWithTheFirstStatus)
{
    poke(ROUTINE, hex("4ef9 5000 0000"));     // jmp $50000000
    set_handler(VECTOR_LINE_A, "7202 4e73");  // moveq #2,d1; rte
    // The jump in ROUTINE ends the run with a failure. From then on the trap's handler must not
    // run, which would set D1, the later success must not replace the status, and the outer run
    // must not reach the moveq that sets D0.
    operation = [](uint16, M68kRegisters &r) {
        Execute68k(ROUTINE, &r);
        Execute68kTrap(0xA04E, &r);
        stop_emulation(EXIT_SUCCESS);
    };
    testing::internal::CaptureStderr();
    TestMachine::run({0x7101, 0x7003});  // operation; moveq #3,d0
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(stop_status(), EXIT_FAILURE);
    EXPECT_EQ(data_register(0), 0U);
    EXPECT_EQ(data_register(1), 0U);
    EXPECT_EQ(current_pc(), CODE + 2);
}

TEST_F(Bridge, FinishedRunsDoNotCountAsNesting)
{
    poke(ROUTINE, hex("5280 4e75"));  // addq.l #1,d0; rts
    M68kRegisters r = {};
    // More calls than the 128 levels allowed, so a depth that was not lowered on return would end
    // the runs before D0 reached 200.
    for (int i = 0; i < 200; i++)
        Execute68k(ROUTINE, &r);
    EXPECT_EQ(r.data_regs[0], 200U);
}

}  // namespace

// Takes the place of the system's own.
void EmulOp(uint16 opcode, M68kRegisters *r)
{
    operation(opcode, *r);
}
