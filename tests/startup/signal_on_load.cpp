// Preloaded into the program, this sends it the signal that SIGNAL_ON_LOAD numbers while the system
// loads it: after the functions that the program runs before any library's constructors, and before
// the program's own constructors.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

[[gnu::constructor]] void send_signal()
{
    if (const char *signal = std::getenv("SIGNAL_ON_LOAD"))
        kill(getpid(), std::atoi(signal));
}

}  // namespace
