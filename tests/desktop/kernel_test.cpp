/*
 * Runs the PSP's kernel calls on the desktop and checks threads, delays, local time, the HOME
 * button and crash reports. Whatever ends or kills the program runs as a death test in a child
 * process, so its time zone, callbacks and signal handlers do not reach the other tests. In the
 * HOME tests a second thread registers the exit callback and sleeps, while the first goes on or
 * sleeps too.
 */
#include "desktop/controller.h"
#include "desktop/kernel.h"

#include <gtest/gtest.h>
#include <pspctrl.h>
#include <pspdebug.h>
#include <pspkernel.h>
#include <psprtc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <thread>

namespace {

// In microseconds. It still fits in 32 bits, whose largest value is 4294967295.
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

// Runs on the thread that sleeps in wait_for_home while another may be counting samples, which is
// why the count is atomic.
int on_home(int, int, void *)
{
    pspDebugScreenPrintf("HOME after %d.", samples_read.load());
    sceKernelExitGame();
    return 0;
}

// The callback can run only while its thread waits in a call that ends in CB, so a plain sleep
// would leave HOME unanswered.
int wait_for_home(SceSize, void *)
{
    sceKernelRegisterExitCallback(sceKernelCreateCallback("exit", on_home, nullptr));
    return sceKernelSleepThreadCB();
}

TEST(Kernel, TerminationWaitsForTheThreadButNotForItsSleep)
{
    // Static, because the thread's entry is a plain function pointer and its lambda can capture
    // nothing. It is set to 0 apart, for when the test is repeated.
    static std::atomic<int> stage;
    stage = 0;
    const SceUID thread = start([](SceSize, void *) {
        stage = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // Busy, to the kernel.
        stage = 2;
        sceKernelDelayThread(AN_HOUR);
        return stage = 3;
    });
    // Makes sure that the thread is in its busy part, or past it, before it is terminated.
    while (stage == 0)
        std::this_thread::yield();

    EXPECT_EQ(sceKernelTerminateDeleteThread(thread), 0);
    // Stage 2 shows that the 50 ms were waited out and the hour was not. Stage 3 would mean that
    // the delay had returned.
    EXPECT_EQ(stage, 2);
    EXPECT_LT(sceKernelTerminateDeleteThread(thread), 0);
    EXPECT_LT(sceKernelTerminateDeleteThread(-1), 0);
}

TEST(Kernel, ADelayIsNeverShortByTheClock)
{
    const u64 before = now();
    sceKernelDelayThread(20000);
    // The resolution is in ticks per second, and 20000 microseconds are a fiftieth of a second.
    EXPECT_GE(now() - before, sceRtcGetTickResolution() / 50);
}

TEST(KernelDeathTest, LocalTimeFollowsTheTimeZone)
{
    const auto check = [] {
        // The sign in TZ is reversed: -5:30 is a zone five and a half hours ahead of UTC.
        setenv("TZ", "EAST-5:30", 1);
        tzset();
        const std::time_t before = std::time(nullptr);
        ScePspDateTime local;
        sceRtcGetCurrentClockLocalTime(&local);
        std::tm parts{};
        parts.tm_year = local.year - 1900;
        parts.tm_mon = local.month - 1;
        parts.tm_mday = local.day;
        // These may fall below zero, which timegm puts right: 03:20 becomes hour -2 and minute
        // -10, or 21:50 on the day before.
        parts.tm_hour = local.hour - 5;
        parts.tm_min = local.minute - 30;
        parts.tm_sec = local.second;
        const std::time_t utc = timegm(&parts);
        // The result goes out as the exit status, since a failed check in the child would not fail
        // the parent's test.
        end_program(before <= utc && utc <= std::time(nullptr) + 1 ? 0 : 1);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

TEST(KernelDeathTest, HomeWaitsForTheCallbackAndTheLastActionSetsTheStatus)
{
    const auto program = [] {
        set_last_action([](int &status) { status += 7; });
        // HOME is pressed before there is a callback, so the press has to be kept until the thread
        // registers one.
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
        // The count rises only after a read returns. For it to stay at 25, the next read must not
        // return before on_home has looked.
        for (SceCtrlData sample;; ++samples_read)
            sceCtrlReadBufferPositive(&sample, 1);
    };
    // Each program runs in a child of its own, so the count starts from 0 both times.
    EXPECT_EXIT(program(0), testing::ExitedWithCode(0), "HOME after 0\\.");
    EXPECT_EXIT(program(25), testing::ExitedWithCode(0), "HOME after 25\\.");
}

// What a crashing process writes, after a line that gives its number: the report, in which %d
// stands for that number. Below it, qemu may add a line of its own.
class CrashReport {
public:
    explicit CrashReport(const char *format) : format_(format) {}

    bool MatchAndExplain(const std::string &errors,
                         testing::MatchResultListener * /*listener*/) const
    {
        // The test cannot know the child's number beforehand, so it is taken from the output and
        // put into the expected report.
        int process;
        if (std::sscanf(errors.c_str(), "In process %d.", &process) != 1)
            return false;
        char report[100];
        std::snprintf(report, sizeof report, format_, process);
        // The line break at the end keeps a longer address, such as 0x180, from passing as 0x18.
        return errors.starts_with("In process " + std::to_string(process) + ".\n" + report + "\n");
    }

    void DescribeTo(std::ostream *out) const
    {
        *out << "reports \"" << format_ << "\" of the process that it names";
    }

    void DescribeNegationTo(std::ostream *out) const
    {
        *out << "does not report \"" << format_ << "\"";
    }

private:
    const char *format_;
};

// A signal that was sent says so, and by whom, and gives no address: it has none, and the sender's
// number would be read as one.
TEST(KernelDeathTest, ACrashIsReportedAndStillKills)
{
    const auto program = [](int signal, SceKernelThreadEntry crash) {
        // A limit of zero keeps these deliberate crashes from leaving core files.
        const rlimit no_core{};
        setrlimit(RLIMIT_CORE, &no_core);
        std::signal(signal, SIG_DFL);  // A sanitizer may have had it.
        pspDebugInstallErrorHandler(pspDebugDumpException);
        pspDebugScreenPrintf("In process %d.\n", getpid());
        start(crash);
        sceKernelSleepThreadCB();
    };
    // A signal sent to the process waits for its sender, which qemu may lose should the thread end.
    const struct {
        int signal;
        SceKernelThreadEntry crash;
        const char *report;
    } crashes[] = {
        {SIGBUS, [](SceSize, void *) { return std::raise(SIGBUS); },
         "Bus error, sent by process %d"},
        {SIGBUS,
         [](SceSize, void *) {
             kill(getpid(), SIGBUS);
             return sceKernelSleepThreadCB();
         },
         "Bus error, sent by process %d"},
        {SIGFPE,
         [](SceSize, void *) {
             // On Linux, raise, kill and sigqueue mark their signals with different codes, so the
             // cases cover three ways of sending.
             sigqueue(getpid(), SIGFPE, {});
             return sceKernelSleepThreadCB();
         },
         "Floating point exception, sent by process %d"},
        {SIGSEGV,
         [](SceSize, void *) {
             // Being volatile, the address is not a constant to the compiler, and the load below
             // is really carried out.
             volatile std::uintptr_t address = 0x18;
             auto *nowhere = reinterpret_cast<int *>(address);  // NOLINT(performance-no-int-to-ptr)
             return *static_cast<volatile int *>(nowhere);
         },
         "Segmentation fault at 0x18"},
    };
    for (const auto &[signal, crash, report] : crashes) {
        EXPECT_EXIT(program(signal, crash), testing::KilledBySignal(signal),
                    testing::MakePolymorphicMatcher(CrashReport(report)));
    }
}

}  // namespace
