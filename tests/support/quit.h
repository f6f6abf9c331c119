// A QuitEmulator that returns to the test instead of ending the process.
#pragma once

#include <functional>
#include <optional>

// Runs the action. Gives the status that it passed to QuitEmulator, or nothing if it returned.
std::optional<int> quit_status_of(const std::function<void()> &action);
