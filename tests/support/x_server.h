// A display of the test's own, for the real executable's window, and ways to take it away.
#pragma once

#include <sys/types.h>

#include <string>

class XServer {
public:
    // Starts a virtual X server on a display that no other has, and points DISPLAY at it.
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Ends the server, as a desktop session that closes would.
    void stop();

    // Destroys the window with this title from another client. False if there is no such window.
    bool destroy_window(const std::string &title) const;

private:
    pid_t process_ = 0;
    std::string display_;
};
