/*
 * Runs a private Xvfb as a child process and acts on its windows as a separate client. The
 * constructor forks the server, reads the display number from a pipe and puts it in the
 * environment, so that X programs started afterwards open their windows there. Destroying a window
 * takes a connection of its own, and stopping ends the child and reaps it.
 */
#include "support/x_server.h"

#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace {

constexpr int CANNOT_RUN = 127;

// Searches the tree of windows under the given one.
Window find_window(Display *display, Window window, const std::string &title)
{
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool found = title == name;
        XFree(name);
        if (found)
            return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; i++)
        found = find_window(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

}  // namespace

XServer::XServer()
{
    // The server writes the number of the display that it has taken, once it takes clients.
    int number[2];
    if (pipe(number) < 0 || (process_ = fork()) < 0)
        throw std::system_error(errno, std::generic_category());
    if (process_ == 0) {
        close(number[0]);
        const std::string fd = std::to_string(number[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr);
        _exit(CANNOT_RUN);
    }
    // With this copy open, read would never see the end of the pipe if the child died without
    // writing.
    close(number[1]);
    char digits[16] = {};
    // One digit at a time up to the newline, so "99" and a newline give ":99". At most 15 are
    // read, which leaves a terminating zero.
    for (std::size_t n = 0; n + 1 < sizeof digits && read(number[0], &digits[n], 1) == 1; n++) {
        if (digits[n] == '\n') {
            digits[n] = 0;
            break;
        }
    }
    close(number[0]);
    if (!digits[0])
        throw std::runtime_error("cannot start Xvfb");
    display_ = std::string(":") + digits;

    setenv("DISPLAY", display_.c_str(), true);
    for (const char *name : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        unsetenv(name);
}

XServer::~XServer()
{
    stop();
}

void XServer::stop()
{
    if (process_) {
        kill(process_, SIGTERM);
        // The zero left in process_ makes a second stop, such as the destructor's, do nothing.
        waitpid(std::exchange(process_, 0), nullptr, 0);
    }
}

bool XServer::destroy_window(const std::string &title) const
{
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(display_.c_str()),
                                                                     XCloseDisplay);
    if (!display)
        return false;
    const Window window = find_window(display.get(), DefaultRootWindow(display.get()), title);
    if (window != None)
        XDestroyWindow(display.get(), window);
    // Waits until the server has handled the request, before the connection closes.
    XSync(display.get(), False);
    return window != None;
}
