#include "support/quit.h"

#include "host/quit.h"

#include <csetjmp>
#include <cstdio>

namespace {

// The system is built without exceptions, so the way back is a long jump.
std::jmp_buf *way_back;
int quit_status;

}  // namespace

std::optional<int> quit_status_of(const std::function<void()> &action)
{
    std::jmp_buf here;
    way_back = &here;
    if (setjmp(here)) {
        way_back = nullptr;
        return quit_status;
    }
    action();
    way_back = nullptr;
    return std::nullopt;
}

void QuitEmulator(int status)
{
    if (!way_back) {
        std::fprintf(stderr, "Unexpected QuitEmulator(%d)\n", status);
        std::abort();
    }
    quit_status = status;
    std::longjmp(*way_back, 1);
}
