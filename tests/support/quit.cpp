#include "support/quit.h"

#include "cpu/registers.h"
#include "startup/quit.h"

#include <csetjmp>
#include <cstdio>

namespace {

// The system is built without exceptions, so the way back is a long jump.
std::jmp_buf *way_back;
int quit_status;

// The jump takes the saved registers back to what they were at setjmp, and one of those may hold
// the fetch pointer. The test is to see it as it was at the quit.
const uint8 *fetch_pointer_at_quit;

}  // namespace

std::optional<int> quit_status_of(const std::function<void()> &action)
{
    std::jmp_buf here;
    way_back = &here;
    if (setjmp(here)) {
        way_back = nullptr;
        set_fetch_pointer(fetch_pointer_at_quit);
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
    fetch_pointer_at_quit = fetch_pointer();
    std::longjmp(*way_back, 1);
}
