// What the desktop does to the kernel from outside. Any thread may call these.
#pragma once

#include <cstdlib>
#include <functional>

// Chooses to quit from the HOME menu. If the exit callback is not there yet, it runs when it is.
// A status other than EXIT_SUCCESS is the one that the exit to the system menu then gives.
void press_home(int status = EXIT_SUCCESS);

// Sets the last thing that the program does. It runs on the thread that ends the program, while
// the others run on, and may change the exit status.
void set_last_action(std::function<void(int &status)> action);

// Ends the process without running destructors, which would pull things from under the other
// threads. Of two calls at once, the first decides the status.
[[noreturn]] void end_program(int status);
