/*
 * Parses a file of recorded cases that has first been loaded whole into memory. One Reader keeps
 * the place in the data and a single flag for failure, so the functions for states, cycles and
 * cases do not check for errors themselves. They must be called in the order in which the fields
 * lie in the data. read_cases looks at the flag once, at the end, and gives out nothing if it has
 * fallen.
 */
#include "recorded_case.h"

#include "byte_order.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace {

constexpr uint32 FILE_TAG = 0x1A3F5D71;
constexpr uint32 CASE_TAG = 0xABC12367;
constexpr uint32 NAME_TAG = 0x89ABCDEF;
constexpr uint32 STATE_TAG = 0x01234567;
constexpr uint32 CYCLES_TAG = 0x456789AB;

constexpr uint32 FUNCTION_CODE_PROGRAM = 2;

// Reads little-endian numbers. After a wrong tag or the end of the data it is no longer good, and
// gives zeros.
class Reader {
public:
    explicit Reader(std::string_view data) : rest_(data) {}

    bool good() const { return good_; }

    // Failure lasts: once a count exceeds what is left, later calls take nothing. The view
    // returned points into the caller's data and copies none of it.
    std::string_view bytes(uint32 count)
    {
        good_ = good_ && count <= rest_.size();
        const auto taken = rest_.substr(0, good_ ? count : 0);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    template <class T = uint32>
    T number()
    {
        const auto taken = bytes(sizeof(T));
        return good_ ? load_host<T>(reinterpret_cast<const uint8 *>(taken.data())) : 0;
    }

    // The flag is tested after number(), which may clear it, and a matching tag cannot set it
    // again.
    void expect(uint32 tag) { good_ = number() == tag && good_; }

    void open_record(uint32 tag)
    {
        number();  // Its length.
        expect(tag);
    }

    // Reads a count, and then that many items.
    void repeat(auto read_item)
    {
        // Testing good_ ends the loop soon after the data runs out, even if a damaged count says
        // 4294967295.
        for (uint32 left = number(); left > 0 && good_; left--)
            read_item();
    }

private:
    std::string_view rest_;
    bool good_ = true;
};

RecordedState read_state(Reader &reader)
{
    RecordedState state;
    reader.open_record(STATE_TAG);
    for (uint32 &reg : state.gpr)
        reg = reader.number();
    for (uint32 *reg : {&state.usp, &state.ssp, &state.sr, &state.pc})
        *reg = reader.number();
    for (uint32 &word : state.prefetch)
        word = reader.number();
    reader.repeat([&] {
        const uint32 address = reader.number();
        state.memory[address] = reader.number<uint16>();
    });
    return state;
}

std::vector<BusCycle> read_cycles(Reader &reader)
{
    std::vector<BusCycle> cycles;
    reader.open_record(CYCLES_TAG);
    reader.number();  // Total clocks.
    reader.repeat([&] {
        const auto kind = BusCycle::Kind(reader.number<uint8>());
        reader.number();  // Clocks.
        // An idle cycle has no further fields, so reading on would eat into the next cycle.
        if (kind == BusCycle::IDLE)
            return;
        // Program space is function code 2 or 6 and data space 1 or 5, so this one bit tells them
        // apart.
        const bool in_program_space = reader.number() & FUNCTION_CODE_PROGRAM;
        const uint32 address = reader.number();
        const uint32 data = reader.number();
        const bool upper_strobe = reader.number();
        reader.number();  // Lower strobe.
        // With the upper strobe, data 0x1234 gives 0x12; without it, 0x34.
        cycles.push_back({kind, in_program_space, address, uint8(upper_strobe ? data >> 8 : data)});
    });
    return cycles;
}

RecordedCase read_case(Reader &reader)
{
    reader.open_record(CASE_TAG);
    reader.open_record(NAME_TAG);
    // Items in braces are evaluated from left to right, and the order of the data relies on it.
    return {std::string(reader.bytes(reader.number())), read_state(reader), read_state(reader),
            read_cycles(reader)};
}

}  // namespace

std::optional<std::vector<RecordedCase>> read_cases(const std::filesystem::path &path)
{
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();

    // The reader only looks into contents, which must outlive it. An unreadable file leaves
    // contents empty, and then the tag fails.
    Reader reader(contents.view());
    reader.expect(FILE_TAG);
    std::vector<RecordedCase> cases;
    reader.repeat([&] { cases.push_back(read_case(reader)); });
    if (!reader.good())
        return std::nullopt;
    return cases;
}
