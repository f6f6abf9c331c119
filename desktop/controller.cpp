/*
 * Builds each pad state at the moment of the read: the script's state for that sample number, then
 * the live stick, then the oldest unread live change, each laid over the one before. One mutex
 * guards what the setters and the reading thread share, and it is released before a read at the
 * limit goes to sleep.
 */
#include "controller.h"

#include "kernel.h"

#include <pspctrl.h>
#include <pspkernel.h>

#include <deque>
#include <iterator>
#include <mutex>
#include <utility>

namespace {

struct Controller {
    PadScript script;
    std::optional<std::uint64_t> sample_limit;
    std::uint64_t samples_taken = 0;
    std::deque<PadState> live{PadState{}};  // What the last sample saw, then the changes since.
    PadState live_stick{};
};

std::mutex mutex;
Controller controller;

PadState scripted_state(std::uint64_t sample)
{
    // With states at 0 and 10, sample 9 finds the one at 10 and steps back to 0's.
    const auto later = controller.script.upper_bound(sample);
    return later == controller.script.begin() ? PadState{} : std::prev(later)->second;
}

void lay_over(PadState &state, const PadState &live)
{
    state.buttons |= live.buttons;
    if (live.x != STICK_CENTRE || live.y != STICK_CENTRE) {
        state.x = live.x;
        state.y = live.y;
    }
}

std::optional<PadState> take_sample()
{
    const std::lock_guard lock(mutex);
    // An empty limit equals no count, so sampling then goes on without end.
    if (controller.samples_taken == controller.sample_limit)
        return std::nullopt;

    // The last state stays, so a held button lasts and front() is valid. From rest, press,
    // release, the next sample sees the press and the one after it the release.
    if (controller.live.size() > 1)
        controller.live.pop_front();
    PadState state = scripted_state(controller.samples_taken++);
    lay_over(state, controller.live_stick);
    lay_over(state, controller.live.front());
    return state;
}

}  // namespace

void connect_controller(PadScript script, std::optional<std::uint64_t> sample_limit)
{
    const std::lock_guard lock(mutex);
    controller = {std::move(script), sample_limit};
}

void set_live_pad(PadState state)
{
    const std::lock_guard lock(mutex);
    if (state != controller.live.back())
        controller.live.push_back(state);
}

void set_live_stick(std::uint8_t x, std::uint8_t y)
{
    const std::lock_guard lock(mutex);
    controller.live_stick = {0, x, y};
}

// A sample is taken when it is read, and always with the stick.

int sceCtrlSetSamplingCycle(int /*cycle*/)
{
    return 0;
}

int sceCtrlSetSamplingMode(int /*mode*/)
{
    return 0;
}

int sceCtrlReadBufferPositive(SceCtrlData *samples, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto state = take_sample();
        if (!state) {
            press_home();
            return sceKernelSleepThreadCB();
        }
        samples[i] = {0, state->buttons, state->x, state->y, {}};
    }
    return count;
}
