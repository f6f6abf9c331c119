// The LCD in a desktop window, with the keyboard and any game controller as the PSP's controls.
// For the process's first thread alone, as some desktops insist.
#pragma once

#include <optional>
#include <string>

// The part of the help text that gives the keys.
extern const char WINDOW_HELP[];

// Gives the reason if there can be no window.
std::optional<std::string> open_window();

// Serves the open window until the program ends. Closing it is HOME.
[[noreturn]] void run_window();
