// The clock chip with its parameter RAM, the 60 Hz interrupt and the Time Manager.
#include "checks.h"
#include "screen.h"

enum { CHIP_READ = 0x80, CHIP_EXTENDED = 0x38 };

// Mac OS keeps nothing in the byte that counts this ROM's starts.
enum { SECONDS_REGISTER = 0, CLASSIC_BYTE = 0x10, START_COUNT_BYTE = 0xFF };

enum { TICKS_TO_COUNT = 3, DELAY_MS = 50, LONG_DELAY_MS = 1000 * 1000 };

// Ticks are never early, so this many take far longer than the delay, however slow the host is.
enum { PATIENCE_TICKS = 30 };

typedef struct {
    void *qLink;
    int16_t qType;
    Routine *tmAddr;
    int32_t tmCount;
} TMTask;

uint8_t clock_chip(uint32_t command, uint32_t data);
Routine timer_task_glue;

static int task_runs;
static uint32_t task_time;

static uint32_t classic(int number)
{
    return number << 2 | 1;
}

static uint32_t extended(int address)
{
    return CHIP_EXTENDED | address >> 5 | (address & 0x1F) << 10;
}

static uint8_t read_chip(uint32_t command)
{
    return clock_chip(command | CHIP_READ, 0);
}

static uint32_t read_seconds(void)
{
    uint32_t seconds = 0;
    for (int i = 3; i >= 0; i--)
        seconds = seconds << 8 | read_chip(classic(SECONDS_REGISTER + i));
    return seconds;
}

Verdict check_clock(void)
{
    // The clock may move on between two of its bytes.
    uint32_t seconds;
    do
        seconds = read_seconds();
    while (seconds != read_seconds());
    print("% seconds since 1904", seconds);
    return passed_if(seconds != 0);
}

Verdict check_parameter_ram(void)
{
    const uint8_t starts = read_chip(extended(START_COUNT_BYTE)) + 1;
    clock_chip(extended(START_COUNT_BYTE), starts);
    print("start number %", starts);

    // The two kinds of command reach the same bytes.
    const uint8_t old = read_chip(classic(CLASSIC_BYTE)), changed = ~old;
    clock_chip(classic(CLASSIC_BYTE), changed);
    const bool shared = read_chip(extended(CLASSIC_BYTE)) == changed;
    clock_chip(classic(CLASSIC_BYTE), old);

    return passed_if(shared && read_chip(extended(START_COUNT_BYTE)) == starts);
}

Verdict check_ticks(void)
{
    for (int i = 0; i < TICKS_TO_COUNT; i++)
        wait_for_tick();
    print(HAS_VBL_TASKS ? "ticking, with VBL tasks" : "ticking");
    return passed_if(vbl_task_runs == (HAS_VBL_TASKS ? Ticks : 0));
}

static uint32_t microseconds(void)
{
    return TRAP(_Microseconds, NULL, 0);
}

void timer_task(void)
{
    task_runs++;
    task_time = microseconds();
}

Verdict check_time_manager(void)
{
    static TMTask task;
    task.tmAddr = timer_task_glue;
    TRAP(_InsTime, &task, 0);

    const uint32_t start = microseconds();
    TRAP(_PrimeTime, &task, DELAY_MS);
    for (int i = 0; i < PATIENCE_TICKS && !task_runs; i++)
        wait_for_tick();
    print("a task after % ms", DELAY_MS);

    // A task that is removed early is told the time left, as a negative count of microseconds.
    TRAP(_PrimeTime, &task, LONG_DELAY_MS);
    wait_for_tick();
    TRAP(_RmvTime, &task, 0);

    return passed_if(task_runs == 1 && task_time - start >= DELAY_MS * 1000 && task.tmCount < 0 &&
                     task.tmCount >= -LONG_DELAY_MS * 1000);
}
