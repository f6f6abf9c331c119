// Takes the place of window.cpp in a build without SDL.
#include "window.h"

#include <cstdlib>

const char WINDOW_HELP[] = "This build has no window, and runs only with --headless.\n";

std::optional<std::string> open_window()
{
    return "this build has no window";
}

void run_window()
{
    std::abort();  // None was opened.
}
