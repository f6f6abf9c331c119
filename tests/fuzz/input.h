// A fuzzer's bytes, read as a list of choices; and the same list written, to make a seed.
#pragma once

#include "support/bytes.h"

#include <span>

// Most 32-bit numbers are addresses of nothing. Those that matter lie near one of these.
enum class Near : uint8 {
    Zero,
    Code,
    Stack,
    Parameters,
    Record,
    Routine,
    Controls,
    Heap,
    BankEnd,
    RamEnd,
    RomStart,
    RomEnd,
    FrameStart,
    FrameEnd,
    Wrap24,
    SignBit,
    COUNT,
};

// What an input can change in the machine. The first sixteen are D0-D7 and A0-A7.
enum class Change : uint8 {
    D0,
    D1,
    D3 = 3,
    A0 = 8,
    A1,
    StoreByte = 16,
    StoreWord,
    StoreLong,
    StoreBytes,
    StatusRegister,
    UserStack,
    InterruptStack,
    MasterStack,
    VectorBase,
    FpuRegister,
    FpuControl,
    FpuStatus,
    COUNT,
};

// Past its end, an input gives zeros.
class Input {
public:
    explicit Input(std::span<const uint8> bytes) : rest_(bytes) {}

    bool empty() const { return rest_.empty(); }

    uint8 byte();
    uint16 word();
    uint32 long_word();

    // A count, and so many bytes.
    Bytes counted_bytes();

    template <class Choices>
    const auto &one_of(const Choices &choices)
    {
        return choices[byte() % std::size(choices)];
    }

    // Any number, but most often one near an edge of the present machine's memory.
    uint32 number();

    // Reads a list of changes to the registers and to memory, and makes them.
    void change_machine();

private:
    void make_change(Change change);

    std::span<const uint8> rest_;
};

// One of the numbers that Input::number reads.
struct Number {
    Number(uint32 exact) : value(exact) {}
    Number(Near place, int8 distance = 0) : near(place), value(distance) {}

    Near near = Near::COUNT;
    uint32 value;
};

class Seed {
public:
    const Bytes &bytes() const { return bytes_; }

    Seed &byte(uint8 value);
    Seed &word(uint16 value);
    Seed &long_word(uint32 value);
    Seed &counted_bytes(const Bytes &bytes);
    Seed &number(Number number);

    // These make up a list for Input::change_machine.
    Seed &set(Change target, Number value);
    Seed &store_word(Number address, Number value);
    Seed &store_long(Number address, Number value);
    Seed &store_bytes(Number address, const Bytes &bytes);
    Seed &end_changes();

private:
    Bytes bytes_;
};
