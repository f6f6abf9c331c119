/*
 * Tests the serial driver with two fake channels. Ports 0 and 1 are the input and output drivers
 * of the first channel, and 2 and 3 those of the second. The fakes count their opens and closes
 * and leave transfers pending, so a test sets the done flags itself before it runs
 * SerialInterrupt. The fixture enters both in a global table and must take them out again, because
 * the table outlives them.
 */
#include "drivers/driver_test.h"
#include "drivers/serial.h"

namespace {

// Leaves every transfer in progress, and answers any other call with its code.
struct FakePort : SERDPort {
    int16 open(uint16 new_config) override
    {
        config = new_config;
        opens++;
        return open_result;
    }

    // The assignment returns true, so the result is 1, which means in progress.
    int16 prime_in(uint32, uint32) override { return in_pending = true; }
    int16 prime_out(uint32, uint32) override { return out_pending = true; }
    int16 control(uint32, uint32, uint16 code) override { return int16(-code); }
    int16 status(uint32, uint32, uint16 code) override { return int16(-100 - code); }

    int16 close() override
    {
        closes++;
        return -24;
    }

    int16 open_result = 0;
    uint16 config = 0;
    int opens = 0;
    int closes = 0;
};

class Serial : public DriverTest {
protected:
    static constexpr uint32 TASK_QUEUE = 0xD92;

    Serial()
    {
        the_serd_port[0] = &a;
        the_serd_port[1] = &b;
    }

    ~Serial() override { the_serd_port[0] = the_serd_port[1] = nullptr; }

    FakePort a;
    FakePort b;
};

TEST_F(Serial, TheOutputDriverOpensAndClosesItsChannelOnce)
{
    poke(0x1FC, hex("AAAA BBBB"));
    // Channel b opens first and so owns the block at HEAP. Its second open succeeds without
    // reaching the port again.
    for (const int port : {0, 3, 3, 1})
        EXPECT_EQ(SerialOpen(PB, DCE, port), 0);
    EXPECT_EQ(a.config, 0xAAAA);
    EXPECT_EQ(b.config, 0xBBBB);
    EXPECT_EQ(block_sizes, (Numbers{76, 76}));

    // Closing the input driver leaves the channel open. The output driver closes it and passes on
    // the port's result, -24, and after that there is nothing left to close.
    EXPECT_EQ(SerialClose(PB, DCE, 2), 0);
    EXPECT_EQ(SerialClose(PB, DCE, 3), -24);
    EXPECT_EQ(SerialClose(PB, DCE, 3), 0);
    EXPECT_EQ(SerialPrime(PB, DCE, 2), -28);
    EXPECT_EQ(freed_blocks, Numbers{HEAP});
    EXPECT_EQ(b.opens, 1);
    EXPECT_EQ(b.closes, 1);
}

TEST_F(Serial, AFailedOpenLeavesTheChannelClosed)
{
    a.open_result = -97;
    EXPECT_EQ(SerialOpen(PB, DCE, 1), -97);
    allocations_to_refuse = 1;
    EXPECT_EQ(SerialOpen(PB, DCE, 3), -23);
    // Without memory for its block the channel cannot stay open, so the port must be closed again.
    EXPECT_EQ(b.closes, 1);
    EXPECT_FALSE(a.port_open || b.port_open);
}

TEST_F(Serial, APortNumberOutOfRangeNamesNoChannel)
{
    SerialOpen(PB, DCE, 1);
    // With channel a open, a port of -1 that was simply halved would land on it, since -1 / 2 is 0
    // in C++.
    for (const int port : {-1, 5, INT32_MAX, INT32_MIN + 1}) {
        EXPECT_EQ(SerialOpen(PB, DCE, port), -23);
        EXPECT_EQ(SerialPrime(PB, DCE, port), -28);
        EXPECT_EQ(SerialClose(PB, DCE, port), 0);
    }
}

TEST_F(Serial, AnswersVersionCallsItselfAndPassesOnTheRest)
{
    SerialOpen(PB, DCE, 1);
    // An Entry is a plain function pointer with two arguments, so a lambda without captures
    // supplies the port number.
    expect_calls([](uint32 pb, uint32 dce) { return SerialControl(pb, dce, 0); },
                 {{0x6A66, "", 0}, {8, "", -8}});
    expect_calls([](uint32 pb, uint32 dce) { return SerialStatus(pb, dce, 1); },
                 {{9, "", 0, "09"}, {0x8000, "", 0, "09EEEEEE 1997 0616"}, {2, "", -102}});
}

TEST_F(Serial, AFinishedRequestReachesIODoneThroughItsDeferredTask)
{
    SerialOpen(PB, DCE, 3);
    for (const int port : {2, 3}) {
        EXPECT_EQ(SerialPrime(PB, DCE, port), 1);
        EXPECT_EQ(SerialPrime(PB, DCE, port), -19);
    }
    SerialInterrupt();
    EXPECT_EQ(mac_read32(TASK_QUEUE + 2), 0U);

    // Plays the part of the port, which leaves its result, here -36, and the DCE at +30 of the
    // task.
    poke(b.out_task + 30, hex("FFFFFFDC 0000A100"));
    b.out_done = true;
    SerialInterrupt();
    b.in_done = true;
    SerialInterrupt();
    const uint32 task = mac_read32(TASK_QUEUE + 2);
    // The output finished first and so heads the queue. Its task is the second half of the 76-byte
    // block, and its link leads to the input task at the start.
    EXPECT_EQ(task, HEAP + 38);
    EXPECT_EQ(peek(task, 6), hex("00020000 0007"));  // The input task follows it.
    // A new transfer may start as soon as the old one is finished, even though its task is still
    // waiting in the queue.
    EXPECT_EQ(SerialPrime(PB, DCE, 3), 1);

    // As the Deferred Task Manager would run it.
    Numbers at_io_done;
    in_routine = [&](M68kRegisters &r) { at_io_done = {r.data_regs[0], r.addr_regs[1]}; };
    mac_write32(0x8FC, ROUTINE);
    M68kRegisters r{};
    // The task holds its code address at +8 and the parameter for a1 at +12. The code ends in a
    // jump through 0x8FC, which leads to ROUTINE here.
    r.addr_regs[1] = mac_read32(task + 12);
    Execute68k(mac_read32(task + 8), &r);
    EXPECT_EQ(at_io_done, (Numbers{uint32(-36), DCE}));
}

}  // namespace
