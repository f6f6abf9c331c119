// A Mac with just enough of Mac OS for drivers: a heap, a drive queue, and a record of the rest.
#pragma once

#include "cpu/memory.h"
#include "support/bytes.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using Numbers = std::vector<uint32>;

// A Control or Status call, and what must come of it.
struct DriverCall {
    uint16 code;
    const char *param;  // The start of csParam, in hexadecimal. The rest is UNTOUCHED.
    int16 result;
    const char *answer = "";  // What the call writes over the start of it.
};

class DriverTest : public testing::Test {
protected:
    using Entry = int16 (*)(uint32 pb, uint32 dce);

    static constexpr uint32 ROUTINE = 0x9000;  // A 68k subroutine that calls in_routine.
    static constexpr uint32 PB = 0xA000;
    static constexpr uint32 DCE = 0xA100;
    static constexpr uint32 PARAM = PB + 28;
    static constexpr uint32 HEAP = 0x20000;
    static constexpr uint32 BUFFER = 0x100000;
    static constexpr uint32 UNMAPPED = 0x70000000;
    static constexpr uint8 UNTOUCHED = 0xEE;

    DriverTest();

    static int16 call(Entry entry, uint16 code, const Bytes &param = {});
    static void expect_calls(Entry entry, std::initializer_list<DriverCall> calls);

    // Memory that holds the bytes, then UNTOUCHED up to the size.
    static Bytes padded(Bytes bytes, std::size_t size);

    // The drive holds for all later calls. A transfer also checks the count and the new position.
    static void choose_drive(uint16 number);
    static int16 read(Entry prime, uint32 position, uint32 count, uint32 buffer = BUFFER);
    static int16 write(Entry prime, uint32 position, uint32 count, uint32 buffer = BUFFER);

    TestMachine mac;
    std::function<void(M68kRegisters &)> in_routine;
    TestMachine::TrapHandler in_other_trap;

    int allocations_to_refuse = 0;
    Numbers blocks;        // The addresses given out.
    Numbers block_sizes;   // The sizes asked for.
    Numbers freed_blocks;  // The addresses given back.
    Numbers added_drives;  // Drive number in the high word, reference number in the low.
    Numbers disk_events;   // Drive numbers.

private:
    static int16 transfer(Entry prime, uint32 position, uint32 count, uint32 buffer);
    uint32 allocate(uint32 size);
    void serve_trap(uint16 trap, M68kRegisters &r);
};
