// The real executable in a process of its own, under the emulator of the build if it has one.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct Outcome {
    int status;  // As a shell gives it: 128 more than the signal, if one killed the program.
    std::string output;
    std::string errors;
};

class Emulator {
public:
    // Under a limit on the address space, in bytes, if one is given, and with the variables of
    // the environment, as NAME=value, in place of the test's own of those names.
    explicit Emulator(const std::vector<std::string> &arguments,
                      rlim_t memory_limit = RLIM_INFINITY,
                      const std::vector<std::string> &environment = {});
    ~Emulator();
    Emulator(const Emulator &) = delete;
    Emulator &operator=(const Emulator &) = delete;

    // Waits for the text to appear on standard error. False if the program ends first.
    bool wait_for_error(const std::string &text);

    bool is_running() const;

    void press_ctrl_c() const;
    void hang_up() const;  // As a terminal does when it closes.

    Outcome wait_for_end();

private:
    pid_t process_ = 0;
    int output_pipe_;
    int error_pipe_;
    std::string errors_;
};

inline Outcome run_emulator(const std::vector<std::string> &arguments)
{
    return Emulator(arguments).wait_for_end();
}
