#include "drivers/driver_test.h"
#include "drivers/timer.h"
#include "host/host_time.h"

namespace {

int64 clock_microseconds;

}  // namespace

// The host's clocks.

void timer_current_time(tm_time_t &time)
{
    time = {int32(clock_microseconds / 1000000), int32(clock_microseconds % 1000000)};
}

uint32 TimerDateTime()
{
    return 0;
}

void Microseconds(uint32 &hi, uint32 &lo)
{
    hi = lo = 0;
}

namespace {

class TimeManager : public DriverTest {
protected:
    static constexpr uint16 INS_TIME = 0xA058;
    static constexpr uint16 INS_X_TIME = 0xA458;
    static constexpr uint32 TASK = BUFFER;
    static constexpr uint32 OTHER_TASK = BUFFER + 0x20;

    TimeManager()
    {
        clock_microseconds = 5900000;
        TimerInit();
        in_routine = [this](M68kRegisters &r) {
            EXPECT_EQ(r.addr_regs[0], ROUTINE);
            EXPECT_FALSE(is_active(r.addr_regs[1]));
            called_.push_back(r.addr_regs[1]);
            in_task();
        };
    }

    static void start(uint32 task, int32 delay, uint16 trap = INS_TIME)
    {
        mac_write32(task + 6, ROUTINE);
        EXPECT_EQ(InsTime(task, trap), 0);
        EXPECT_EQ(PrimeTime(task, delay), 0);
    }

    static bool is_active(uint32 task) { return mac_read16(task + 4) & 0x8000; }

    // The tasks that a tick calls, so many microseconds after the last.
    Numbers tick_after(int64 microseconds)
    {
        clock_microseconds += microseconds;
        TimerInterrupt();
        return std::exchange(called_, {});
    }

    std::function<void()> in_task = [] {};

private:
    Numbers called_;
};

TEST_F(TimeManager, ATaskRunsOnceOnTheFirstTickAfterItIsDue)
{
    const std::pair<int32, int64> delays[] = {
        {1200, 1200000}, {-500, 500}, {0, 0}, {INT32_MIN, 0x80000000LL}};
    for (const auto &[delay, microseconds] : delays) {
        start(TASK, delay);
        EXPECT_EQ(tick_after(microseconds), Numbers{}) << delay;
        EXPECT_EQ(tick_after(1), Numbers{TASK}) << delay;
        EXPECT_EQ(tick_after(5000000), Numbers{}) << delay;
    }
}

TEST_F(TimeManager, InsertingSetsTheFlagsFromTheTrapWord)
{
    for (const auto &[trap, type] :
         {std::pair{0xA058, 0x1FFFU}, {0xA458, 0x5FFFU}, {0xAA58, 0x3FFFU}}) {
        mac_write16(TASK + 4, 0xFFFF);
        InsTime(TASK, trap);
        EXPECT_EQ(mac_read16(TASK + 4), type);
    }
}

TEST_F(TimeManager, RemovingGivesTheTimeLeft)
{
    const struct {
        int32 delay, waited, left;
    } cases[] = {{1000, 750000, -250000}, {3600000, 0, 3600000}, {10, 20000, 0}};
    for (const auto [delay, waited, left] : cases) {
        start(TASK, delay);
        clock_microseconds += waited;
        EXPECT_EQ(RmvTime(TASK), 0);
        EXPECT_EQ(int32(mac_read32(TASK + 10)), left);
        EXPECT_FALSE(is_active(TASK));
    }

    // Inserted again, it is not running, whatever its slot remembers.
    start(TASK, 1000);
    InsTime(TASK, INS_TIME);
    RmvTime(TASK);
    EXPECT_EQ(mac_read32(TASK + 10), 0U);

    mac_write32(TASK + 10, 77);
    PrimeTime(TASK, 1);
    RmvTime(TASK);
    EXPECT_EQ(mac_read32(TASK + 10), 77U);

    // Some 50 days left, more than a count can hold: the most it can.
    start(TASK, INT32_MAX, INS_X_TIME);
    PrimeTime(TASK, INT32_MAX);
    RmvTime(TASK);
    EXPECT_EQ(mac_read32(TASK + 10), uint32(INT32_MAX));
}

TEST_F(TimeManager, AnExtendedTaskDoesNotDriftInAnHour)
{
    in_task = [] { PrimeTime(TASK, 900); };
    start(TASK, 900, INS_X_TIME);
    EXPECT_NE(mac_read32(TASK + 14), 0U);

    tick_after(30000);  // Every call is this late.
    for (int i = 0; i < 4000; i++)
        ASSERT_EQ(tick_after(900000), Numbers{TASK}) << i;
    EXPECT_EQ(tick_after(870000), Numbers{});
}

// Over ten seconds of ticks, one re-primed every 2 ms runs 500 times a second if it counts from its
// last due time, and once a tick if it counts from now.
TEST_F(TimeManager, ATaskThatDoesNotDriftKeepsItsRate)
{
    for (const auto &[trap, runs] : {std::pair{INS_X_TIME, 5000}, {INS_TIME, 600}}) {
        in_task = [] { PrimeTime(TASK, 2); };
        start(TASK, 2, trap);
        std::size_t called = 0;
        for (int i = 0; i < 600; i++)
            called += tick_after(16667).size();
        EXPECT_NEAR(double(called), runs, 2) << trap;
        RmvTime(TASK);
    }
}

TEST_F(TimeManager, AnExtendedTaskPrimedWithZeroRunsAgainAtTheNextTick)
{
    start(TASK, 100, INS_X_TIME);
    EXPECT_EQ(tick_after(100001), Numbers{TASK});
    PrimeTime(TASK, 0);
    EXPECT_TRUE(is_active(TASK));
    EXPECT_EQ(tick_after(16625), Numbers{TASK});
    EXPECT_EQ(tick_after(16625), Numbers{});

    // From its own routine, it is due again at once, but lets the tick end.
    in_task = [] { PrimeTime(TASK, 0); };
    PrimeTime(TASK, 0);
    for (int i = 0; i < 2; i++) {
        const std::size_t runs = tick_after(16625).size();
        EXPECT_GE(runs, 500U);
        EXPECT_LE(runs, 2000U);
    }
}

// Removed before it is due and inserted again, an extended task primed with 0 is due when it was,
// whatever has happened to the Time Manager's slots in between. With its tmWakeUp cleared, it
// counts from now.
TEST_F(TimeManager, AnExtendedTaskInsertedAgainCountsFromTheTimeInItsRecord)
{
    const struct {
        bool another_between, cleared;
        int32 delay;
        int due_at_tick;
    } cases[] = {{false, false, 0, 34},
                 {true, false, 0, 34},
                 {true, false, 200, 46},
                 {false, true, 300, 24}};
    for (const auto [another_between, cleared, delay, due_at_tick] : cases) {
        SCOPED_TRACE(testing::Message() << another_between << cleared << " " << delay);
        TimerReset();
        mac_write32(TASK + 14, 0);
        start(TASK, 550, INS_X_TIME);
        int tick = 0;
        for (; tick < 5; tick++)
            EXPECT_EQ(tick_after(16625), Numbers{});
        EXPECT_EQ(RmvTime(TASK), 0);
        if (another_between)
            start(OTHER_TASK, 10000);
        if (cleared)
            mac_write32(TASK + 14, 0);

        EXPECT_EQ(InsTime(TASK, INS_X_TIME), 0);
        EXPECT_EQ(PrimeTime(TASK, delay), 0);
        while (++tick < 100 && tick_after(16625) != Numbers{TASK})
            continue;
        EXPECT_EQ(tick, due_at_tick);
    }
}

TEST_F(TimeManager, ATaskMayChangeTheTasksInTheMiddleOfATick)
{
    start(TASK, 1);
    start(OTHER_TASK, 1);
    in_task = [] {
        PrimeTime(TASK, 1);
        RmvTime(OTHER_TASK);
    };
    EXPECT_EQ(tick_after(1000000), Numbers{TASK});
    EXPECT_EQ(tick_after(2000), Numbers{TASK});
}

TEST_F(TimeManager, ATaskWithoutARoutineJustExpires)
{
    start(TASK, 1);
    mac_write32(TASK + 6, 0);
    EXPECT_EQ(tick_after(2000), Numbers{});
    EXPECT_FALSE(is_active(TASK));
}

TEST_F(TimeManager, HoldsSixtyFourTasksUntilAReset)
{
    const auto task = [](int n) { return TASK + 0x20 * n; };
    for (int n = 0; n < 65; n++)
        start(task(n), 1);
    EXPECT_EQ(tick_after(2000).size(), 64U);

    RmvTime(task(3));
    start(task(5), 1);
    start(task(64), 1);
    EXPECT_EQ(tick_after(2000), (Numbers{task(64), task(5)}));

    start(TASK, 1);
    TimerReset();
    EXPECT_EQ(tick_after(2000), Numbers{});
}

}  // namespace
