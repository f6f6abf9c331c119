// The window and the screenshot, from outside the real executable. It has no ROM here, so it ends
// as soon as it has started.
#include "support/emulator.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Window, WithNoDisplayTheUserIsPointedToHeadless)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
        unsetenv(name);
    const ProgramFolder folder;
    const Outcome outcome = run_emulator({folder.path()});
    EXPECT_TRUE(outcome.errors.ends_with("; try --headless\n")) << outcome.errors;
    EXPECT_EQ(outcome.status, 1);
}

TEST(Screenshot, IsWrittenEvenAfterAFailedStart)
{
    const ProgramFolder folder;
    run_emulator({"--headless", "--screenshot", folder.path() / "lcd.png", folder.path()});
    const auto bytes = folder.read("lcd.png");
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()).starts_with("\x89PNG"));
}

TEST(Screenshot, IsReportedIfItCannotBeWritten)
{
    const ProgramFolder folder;
    const Outcome outcome =
        run_emulator({"--headless", "--screenshot", "/dev/full", folder.path()});
    EXPECT_TRUE(outcome.errors.ends_with("screenshot '/dev/full': No space left on device\n"))
        << outcome.errors;
}

}  // namespace
