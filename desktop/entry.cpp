// The process's entry, which does what the PSP's loader and the SDK's start-up code would.
#include "command_line.h"
#include "controller.h"
#include "kernel.h"
#include "memory_stick.h"
#include "screenshot.h"
#include "window.h"

#include <pspkernel.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

// The linker is told to wrap main, exit and _Exit, so that the program can use them as it would on
// a PSP.
int program_main(int argc, char **argv) asm("__real_main");
int process_main(int argc, char **argv) asm("__wrap_main");
[[noreturn]] void program_exit(int status) asm("__wrap_exit");
[[noreturn]] void program_quick_exit(int status) asm("__wrap__Exit");
extern "C" [[gnu::weak]] const int sce_newlib_stack_kb_size;

namespace {

constexpr int EXIT_USAGE = 2;

// As many as the system itself follows in one path.
constexpr int MAX_LINKS_FOLLOWED = 40;

constexpr int MAIN_PRIORITY = 0x20;
constexpr int DEFAULT_MAIN_STACK_KB = 256;

// What the program chose with PSP_MAIN_THREAD_STACK_SIZE_KB, if it did.
int main_stack_size()
{
    return 1024 * (&sce_newlib_stack_kb_size ? sce_newlib_stack_kb_size : DEFAULT_MAIN_STACK_KB);
}

// Were standard error closed, some open file would take its place, and be written over by messages.
void fill_closed_streams()
{
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) < 0)
            open("/dev/null", O_RDWR);
    }
}

// A library may end the process with exit, as Xlib does when the display goes or the window is
// destroyed from outside. The destructors that exit runs would free what the program's threads
// are still using, so the program ends as HOME ends it instead, with the library's status. Set up
// first thing in main, this runs before the destructors of all that was built before, and never
// returns.
void end_as_home_would(int status, void *)
{
    std::fprintf(stderr,
                 "quillory: a library asked to exit with status %d, so the program ends as HOME "
                 "ends it\n",
                 status);
    press_home(status);
    for (;;)
        pause();
}

std::terminate_handler default_terminate;

// With too little memory even for the exception, the C++ library cannot throw bad_alloc, and
// terminates with no exception at all. That, or a bad_alloc that nothing caught, is a shortage,
// and is told as start-up tells one. It may come before main, from a static constructor.
[[noreturn]] void terminate_short_of_memory()
{
    if (const std::exception_ptr exception = std::current_exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::bad_alloc &) {
        } catch (...) {
            default_terminate();
        }
    }
    std::fputs("Not enough free memory.\n", stderr);
    _exit(EXIT_FAILURE);
}

[[gnu::constructor(101)]] void take_over_terminate()
{
    default_terminate = std::set_terminate(terminate_short_of_memory);
}

[[noreturn]] void cannot_start(const char *thread)
{
    std::fprintf(stderr, "quillory: cannot start %s\n", thread);
    end_program(EXIT_FAILURE);
}

sigset_t quit_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);  // The terminal has closed.
    return signals;
}

// However soon a quit signal comes, it is to end the run as HOME does, so it waits, blocked, for
// the thread that takes it. Threads inherit the mask, and a static constructor starts the first,
// so this comes before any constructor, the libraries' too.
void block_quit_signals()
{
    const sigset_t signals = quit_signals();
    sigprocmask(SIG_BLOCK, &signals, nullptr);
}

// The program's own first code: it runs before any library's constructors.
[[gnu::section(".preinit_array"), gnu::used]] void (*const first_of_all)() = block_quit_signals;

void take_over_signals()
{
    // A write beyond the file size limit, or to a closed pipe, is to fail and not to kill.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        std::thread([] {
            const sigset_t signals = quit_signals();
            for (int signal; sigwait(&signals, &signal) == 0;)
                press_home();
        }).detach();
    } catch (const std::system_error &) {
        cannot_start("the thread that takes Ctrl-C");
    }
}

int user_main(SceSize, void *)
{
    char *no_arguments[] = {nullptr};
    end_program(program_main(0, no_arguments));
}

void start_program()
{
    const SceUID thread =
        sceKernelCreateThread("user_main", user_main, MAIN_PRIORITY, main_stack_size(),
                              PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU, nullptr);
    if (thread < 0 || sceKernelStartThread(thread, 0, nullptr) < 0)
        cannot_start("the thread user_main");
}

void require_window()
{
    if (const auto reason = open_window()) {
        std::fprintf(stderr, "quillory: %s; try --headless\n", reason->c_str());
        end_program(EXIT_FAILURE);
    }
}

// The file that writing to the path would make or replace, or nullopt, with errno set, if a
// symbolic link on the way cannot be read or leads round in a circle.
std::optional<std::filesystem::path> file_written(std::filesystem::path path)
{
    for (int links = 0; links < MAX_LINKS_FOLLOWED; links++) {
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0)
            return errno == EINVAL || errno == ENOENT ? std::optional(path) : std::nullopt;
        if (std::size_t(length) == sizeof target) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        path = path.parent_path() / std::string_view(target, length);
    }
    errno = ELOOP;
    return std::nullopt;
}

// With errno set if not. A file is replaced by one made beside it, in its folder.
bool can_be_written(const std::filesystem::path &file)
{
    const std::filesystem::path folder = file.parent_path();
    const auto folder_can_be_written = [&folder] {
        return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
    };
    struct stat status;
    if (stat(file.c_str(), &status) < 0)
        return errno == ENOENT && folder_can_be_written();
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return access(file.c_str(), W_OK) == 0 && (!S_ISREG(status.st_mode) || folder_can_be_written());
}

// Asked before the run, so that a run is not wasted on a screenshot that cannot be kept. The file
// itself is not made until the end.
void check_screenshot_path(const std::string &path)
{
    errno = ENOENT;
    if (const auto file = path.empty() ? std::nullopt : file_written(path);
        file && can_be_written(*file))
        return;
    throw UsageError("cannot write screenshot '" + path + "': " + std::strerror(errno));
}

void take_screenshot_at_end(const std::string &path)
{
    set_last_action([path](int &status) {
        try {
            // As writing through a link would, this replaces the file that it leads to.
            if (const auto file = file_written(path); file && write_screenshot(file->c_str()))
                return;
        } catch (const std::bad_alloc &) {
            errno = ENOMEM;
        }
        std::fprintf(stderr, "quillory: cannot write screenshot '%s': %s\n", path.c_str(),
                     std::strerror(errno));
        if (status == EXIT_SUCCESS)
            status = EXIT_USAGE;  // As before the run. A failure of the run itself says more.
    });
}

[[noreturn]] void run(Options options)
{
    if (options.help) {
        std::printf("%s\n%s", HELP_TEXT, WINDOW_HELP);
        end_program(EXIT_SUCCESS);
    }
    if (!mount_program_folder(options.folder.c_str()))
        throw UsageError("cannot open folder '" + options.folder + "': " + std::strerror(errno));
    if (options.screenshot)
        check_screenshot_path(*options.screenshot);
    connect_controller(std::move(options.pad), options.frames);
    take_over_signals();
    if (!options.headless)
        require_window();
    if (options.screenshot)
        take_screenshot_at_end(*options.screenshot);

    start_program();
    if (!options.headless)
        run_window();
    for (;;)
        pause();
}

}  // namespace

int process_main(int argc, char **argv)
{
    fill_closed_streams();
    on_exit(end_as_home_would, nullptr);
    try {
        run(parse_command_line({argv + 1, argv + argc}));
    } catch (const UsageError &error) {
        std::fprintf(stderr, "quillory: %s\n", error.what());
        end_program(EXIT_USAGE);
    } catch (const std::bad_alloc &) {
        // In the words that the program uses for its own shortage.
        std::fputs("Not enough free memory.\n", stderr);
        end_program(EXIT_FAILURE);
    }
}

void program_exit(int status)
{
    end_program(status);
}

void program_quick_exit(int status)
{
    end_program(status);
}
