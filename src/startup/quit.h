// The two ways out of the program. If both are taken at once, the first goes ahead alone.
#pragma once

#include <cstdlib>

// Saves parameter RAM, stops every component and leaves. The status is EXIT_FAILURE when start-up
// failed or the emulation had to be ended for a fault. Only for the CPU thread.
[[noreturn]] void QuitEmulator(int status = EXIT_SUCCESS);

// Saves parameter RAM and leaves, whatever the CPU thread is doing. Returns only if that thread is
// already in QuitEmulator.
void quit_at_once();
