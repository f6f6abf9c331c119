// What the controller reports: a script, the user's own hands, or both. Any thread may call these.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

constexpr std::uint8_t STICK_CENTRE = 128;

struct PadState {
    unsigned buttons = 0;  // Of PspCtrlButtons.
    std::uint8_t x = STICK_CENTRE;
    std::uint8_t y = STICK_CENTRE;

    bool operator==(const PadState &) const = default;
};

// Each state holds from its sample until the next one's.
using PadScript = std::map<std::uint64_t, PadState>;

// Starts again at sample 0. With a limit, the read that would go beyond it presses HOME instead and
// never returns, so the program has had a whole tick to act on its last sample.
void connect_controller(PadScript script, std::optional<std::uint64_t> sample_limit);

// The buttons are added to the script's, and the stick overrides the script's while it is off
// centre. Each change gets a sample of its own, so that no tap is lost, nor the gap between two.
void set_live_pad(PadState state);

// A real stick, which moves too often for that: only its latest position counts.
void set_live_stick(std::uint8_t x, std::uint8_t y);
