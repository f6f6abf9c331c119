// Drivers, managers and clocks that only note how they were called.
#pragma once

#include "types.h"

#include <functional>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

// Gives the calls since it was last asked, each as a name and its arguments in hexadecimal.
Calls take_calls();

// For a test's own stand-ins, such as traps.
void note_call(const std::string &name, std::initializer_list<uint32> arguments);

inline int32 fake_result;
inline std::function<void()> during_redraw;

constexpr uint32 FAKE_DATE = 0x44332211;
constexpr uint64 FAKE_MICROSECONDS = 0x0123456789ABCDEF;
