#include "desktop/controller.h"
#include "desktop/kernel.h"

#include <gtest/gtest.h>
#include <pspctrl.h>
#include <pspdebug.h>
#include <pspkernel.h>
#include <psprtc.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

constexpr SceUInt AN_HOUR = 3600'000'000;

SceUID start(SceKernelThreadEntry entry)
{
    const SceUID thread = sceKernelCreateThread("test", entry, 0x11, 4000, 0, nullptr);
    EXPECT_EQ(sceKernelStartThread(thread, 0, nullptr), 0);
    return thread;
}

u64 now()
{
    u64 tick;
    sceRtcGetCurrentTick(&tick);
    return tick;
}

// Reports the samples that were read, and ends the program.
std::atomic<int> samples_read;

int on_home(int, int, void *)
{
    pspDebugScreenPrintf("HOME after %d.", samples_read.load());
    sceKernelExitGame();
    return 0;
}

int wait_for_home(SceSize, void *)
{
    sceKernelRegisterExitCallback(sceKernelCreateCallback("exit", on_home, nullptr));
    return sceKernelSleepThreadCB();
}

TEST(Kernel, TerminationWaitsForTheThreadButNotForItsSleep)
{
    static std::atomic<int> stage;
    stage = 0;
    const SceUID thread = start([](SceSize, void *) {
        stage = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // Busy, to the kernel.
        stage = 2;
        sceKernelDelayThread(AN_HOUR);
        return stage = 3;
    });
    while (stage == 0)
        std::this_thread::yield();

    EXPECT_EQ(sceKernelTerminateDeleteThread(thread), 0);
    EXPECT_EQ(stage, 2);
    EXPECT_LT(sceKernelTerminateDeleteThread(thread), 0);
    EXPECT_LT(sceKernelTerminateDeleteThread(-1), 0);
}

TEST(Kernel, ADelayIsNeverShortByTheClock)
{
    const u64 before = now();
    sceKernelDelayThread(20000);
    EXPECT_GE(now() - before, sceRtcGetTickResolution() / 50);
}

TEST(KernelDeathTest, LocalTimeFollowsTheTimeZone)
{
    const auto check = [] {
        setenv("TZ", "EAST-5:30", 1);
        tzset();
        const std::time_t before = std::time(nullptr);
        ScePspDateTime local;
        sceRtcGetCurrentClockLocalTime(&local);
        std::tm parts{};
        parts.tm_year = local.year - 1900;
        parts.tm_mon = local.month - 1;
        parts.tm_mday = local.day;
        parts.tm_hour = local.hour - 5;
        parts.tm_min = local.minute - 30;
        parts.tm_sec = local.second;
        const std::time_t utc = timegm(&parts);
        end_program(before <= utc && utc <= std::time(nullptr) + 1 ? 0 : 1);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

TEST(KernelDeathTest, HomeWaitsForTheCallbackAndTheLastActionSetsTheStatus)
{
    const auto program = [] {
        set_last_action([](int &status) { status += 7; });
        press_home();
        start(wait_for_home);
        sceKernelSleepThreadCB();
    };
    EXPECT_EXIT(program(), testing::ExitedWithCode(7), "HOME");
}

TEST(KernelDeathTest, HomeComesAfterExactlyTheSamplesAllowed)
{
    const auto program = [](int limit) {
        connect_controller({}, limit);
        start(wait_for_home);
        for (SceCtrlData sample;; ++samples_read)
            sceCtrlReadBufferPositive(&sample, 1);
    };
    EXPECT_EXIT(program(0), testing::ExitedWithCode(0), "HOME after 0\\.");
    EXPECT_EXIT(program(25), testing::ExitedWithCode(0), "HOME after 25\\.");
}

TEST(KernelDeathTest, ACrashIsReportedAndStillKills)
{
    const auto program = [] {
        const rlimit no_core{};
        setrlimit(RLIMIT_CORE, &no_core);
        std::signal(SIGBUS, SIG_DFL);  // A sanitizer may have had it.
        pspDebugInstallErrorHandler(pspDebugDumpException);
        start([](SceSize, void *) { return std::raise(SIGBUS); });
        sceKernelSleepThreadCB();
    };
    EXPECT_EXIT(program(), testing::KilledBySignal(SIGBUS), "Bus error");
}

}  // namespace
