// The one way out of the program.
#pragma once

#include <cstdlib>

// Saves parameter RAM, stops every component and leaves. The status is EXIT_FAILURE when start-up
// failed or the emulation had to be ended for a fault.
[[noreturn]] void QuitEmulator(int status = EXIT_SUCCESS);
