// A Mac for tests: cleared memory, mapped as start-up maps it, and a CPU just out of reset.
#pragma once

#include "cpu/glue.h"
#include "cpu/host_memory.h"
#include "drivers/screen.h"
#include "machine.h"

#include <functional>
#include <vector>

// The Mac that start-up would describe for this ROM, on any processor.
struct MachineModel {
    int cpu = CPU_68030;
    bool fpu = false;
    uint16 rom_version = ROM_VERSION_32;
    uint32 rom_size = ROM_AREA_SIZE;

    Machine described() const { return with_processor(*machine_for_rom(rom_version), cpu, fpu); }
};

constexpr MachineModel CLASSIC_MAC{CPU_68000, false, ROM_VERSION_CLASSIC, 0x80000};

// Sets everything in machine.h, and puts the model in use. Only one may exist at a time. The ROM is
// all zeros.
class TestMachine {
public:
    static constexpr uint32 CODE = 0x4000;   // Where load and run put their words.
    static constexpr uint32 STACK = 0x8000;  // A7 at the start, in supervisor mode at level 7.

    using Words = std::vector<uint16>;
    using TrapHandler = std::function<void(uint16 trap, M68kRegisters &r)>;

    explicit TestMachine(MachineModel model = {});
    ~TestMachine();
    TestMachine(const TestMachine &) = delete;
    TestMachine &operator=(const TestMachine &) = delete;

    static void write_words(uint32 address, const Words &words);

    // Puts the words at CODE, and the program counter on them.
    static void load(const Words &code);

    // Executes one instruction through the dispatch table, without the run loop's other work.
    static void step();

    // Loads the words and runs them in the run loop until they fall off their end.
    static void run(const Words &code);

    // Stands in for Mac OS: every line-A word calls the handler, with no exception frame.
    static void on_trap(TrapHandler handler);

private:
    uint8 *memory_;
    std::vector<uint8> frame_;
};
