/*
 * Starts the program in a child process and catches its standard output and standard error through
 * two pipes. What comes from the error pipe gathers in errors_, which wait_for_error searches and
 * wait_for_end completes and returns. process_ is the child's ID until wait_for_end reaps it;
 * after that it is zero, and there is nothing left to signal or kill.
 */
#include "support/emulator.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

constexpr int CANNOT_RUN = 127;
constexpr int KILLED_BY_SIGNAL = 128;

// False at the end.
bool read_more(int pipe, std::string &text)
{
    char buffer[4096];
    const ssize_t count = read(pipe, buffer, sizeof buffer);
    if (count > 0)
        text.append(buffer, count);
    return count > 0;
}

}  // namespace

Emulator::Emulator(const std::vector<std::string> &arguments, rlim_t memory_limit,
                   const std::vector<std::string> &environment)
{
    std::vector<const char *> argv{QUILLORY_COMMAND};
    for (const std::string &argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    std::vector<const char *> envp;
    envp.reserve(environment.size());
    for (const std::string &variable : environment)
        envp.push_back(variable.c_str());
    for (char **variable = environ; *variable; variable++) {
        // The name keeps its equals sign, so that a given HOME=/tmp replaces HOME=/root but leaves
        // HOMEPAGE=x alone.
        const std::string_view name(*variable, std::strcspn(*variable, "=") + 1);
        if (std::ranges::none_of(
                environment, [name](const std::string &given) { return given.starts_with(name); }))
            envp.push_back(*variable);
    }
    envp.push_back(nullptr);

    int output[2], errors[2];
    // The close-on-exec flag shuts these descriptors in the new program, but not the copies that
    // dup2 makes.
    if (pipe2(output, O_CLOEXEC) < 0 || pipe2(errors, O_CLOEXEC) < 0 || (process_ = fork()) < 0)
        throw std::system_error(errno, std::generic_category());
    if (process_ == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        const rlimit limit{memory_limit, memory_limit};
        if (memory_limit != RLIM_INFINITY && setrlimit(RLIMIT_AS, &limit) < 0)
            _exit(CANNOT_RUN);
        execvpe(argv[0], const_cast<char **>(argv.data()), const_cast<char **>(envp.data()));
        _exit(CANNOT_RUN);
    }
    // The parent has to drop its write ends, or its reads would never come to an end of file.
    close(output[1]);
    close(errors[1]);
    output_pipe_ = output[0];
    error_pipe_ = errors[0];
}

Emulator::~Emulator()
{
    if (process_) {
        kill(process_, SIGKILL);
        waitpid(process_, nullptr, 0);
    }
    close(output_pipe_);
    close(error_pipe_);
}

bool Emulator::wait_for_error(const std::string &text)
{
    // All the text so far is searched after each read, so a match split between two reads is still
    // found.
    while (errors_.find(text) == std::string::npos) {
        if (!read_more(error_pipe_, errors_))
            return false;
    }
    return true;
}

bool Emulator::is_running() const
{
    // WNOWAIT leaves an ended child for a later waitpid to reap. si_pid stays zero while the child
    // runs.
    siginfo_t ended{};
    return process_ && waitid(P_PID, process_, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           ended.si_pid == 0;
}

void Emulator::press_ctrl_c() const
{
    if (process_)
        kill(process_, SIGINT);
}

void Emulator::hang_up() const
{
    if (process_)
        kill(process_, SIGHUP);
}

Outcome Emulator::wait_for_end()
{
    // Standard output can wait: the help is all that goes there, and it fits in the pipe.
    std::string output;
    while (read_more(error_pipe_, errors_)) {
    }
    while (read_more(output_pipe_, output)) {
    }
    int status = 0;
    waitpid(std::exchange(process_, 0), &status, 0);
    // An end by SIGKILL, signal 9, gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : KILLED_BY_SIGNAL + WTERMSIG(status), output,
            errors_};
}
