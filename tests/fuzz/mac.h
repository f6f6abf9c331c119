// A Mac for fuzzing: quick to clear, sure to stop, and with no stray access left unseen.
#pragma once

#include "cpu/memory.h"
#include "support/bytes.h"
#include "support/test_machine.h"

struct FuzzedModel {
    MachineModel machine;
    uint32 frame_layout = FRAME_HOST_565;

    // Changes entries of the dispatch table, once start-up has filled it.
    void (*adapt_handlers)() = nullptr;
};

// There is one, for the whole process. Its ROM is write-protected by the host.
class FuzzedMac {
public:
    static constexpr uint32 FRAME_SIZE = 5 * BANK_SIZE;

    // Places in RAM that an input can name cheaply.
    static constexpr uint32 ROUTINE = 0x9000;     // At first, an RTS.
    static constexpr uint32 PARAMETERS = 0xA000;  // A parameter block.
    static constexpr uint32 RECORD = 0xA100;      // Whatever else a call needs.
    static constexpr uint32 CONTROLS = 0xB000;    // See devices.h.
    static constexpr uint32 HEAP = 0x20000;

    // Clears memory and resets the CPU. Every exception vector leads to code that carries on.
    // The memory map and the handlers are kept while the model is the same object.
    static void start(const FuzzedModel &model);

    // Throws away the memory map and the handlers, so that the next start makes them afresh.
    static void forget_model();

    // Like poke, but the ROM takes the bytes too.
    static void place(uint32 address, const Bytes &bytes);

    static void with_writable_rom(const std::function<void()> &action);

    // Enters the run loop at the address, for so many instructions at most. The 60 Hz interrupt
    // comes after every so many, unless that is 0, and whenever a STOP waits for it.
    // False if the input can go no further, since time is up.
    static bool run(uint32 address, uint32 instructions, uint32 tick_period = 0);

    // Checks that nothing has been stored past the end of RAM or of the frame buffer.
    static void check_guards();
};
