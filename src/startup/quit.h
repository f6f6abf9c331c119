// The two ways out of the program. If both are taken at once, the first goes ahead alone.
#pragma once

#include <cstdlib>

// Saves parameter RAM, stops every component and leaves: for the CPU thread, once start-up has
// failed or the CPU has stopped, with EXIT_FAILURE for a failure or a fault, or if parameter RAM
// could not be saved.
[[noreturn]] void QuitEmulator(int status);

// Saves parameter RAM and the images' headers and leaves, whatever the CPU thread is doing, with
// EXIT_FAILURE if parameter RAM could not be saved. Returns only if that thread is already in
// QuitEmulator.
void quit_at_once();
