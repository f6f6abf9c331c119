// What the desktop does to the kernel from outside. Any thread may call these.
#pragma once

#include <functional>

// Chooses to quit from the HOME menu. If the exit callback is not there yet, it runs when it is.
void press_home();

// Sets the last thing that the program does. It runs on the thread that ends the program, while
// the others run on, and may change the exit status.
void set_last_action(std::function<void(int &status)> action);

// Ends the process without running destructors, which would pull things from under the other
// threads. Of two calls at once, the first decides the status.
[[noreturn]] void end_program(int status);
