#include "drivers/timer.h"

#include "cpu/glue.h"
#include "cpu/memory.h"
#include "host/host_time.h"
#include "mac_os.h"

#include <algorithm>
#include <array>

namespace {

// Task record (TMTask).
constexpr uint32 tmAddr = 6;
constexpr uint32 tmCount = 10;
constexpr uint32 tmWakeUp = 14;

// Flags in its qType. The lower two are bits 10 and 9 of the trap that inserted it.
constexpr uint16 TASK_ACTIVE = 0x8000;
constexpr uint16 TASK_EXTENDED = 0x4000;
constexpr uint16 TASK_TRAP_FLAGS = 0x6000;

// Of one task, in one tick.
constexpr int MAX_RUNS_PER_TICK = 1000;

constexpr int64 MILLISECONDS_PER_SECOND = 1000;
constexpr int64 MICROSECONDS_PER_MILLISECOND = 1000;

struct TimerSlot {
    uint32 task_addr;
    tm_time_t due_time;
    bool bound;
    uint32 wake_up;  // What PrimeTime last wrote to the task's tmWakeUp since it was bound, or 0.
};

std::array<TimerSlot, 64> desc;

TimerSlot *slot_of(uint32 tm)
{
    for (TimerSlot &slot : desc) {
        if (slot.bound && slot.task_addr == tm)
            return &slot;
    }
    return nullptr;
}

bool has_flag(uint32 tm, uint16 flag)
{
    return mac_read16(tm + qType) & flag;
}

void change_flags(uint32 tm, uint16 mask, uint16 flags)
{
    mac_write16(tm + qType, (mac_read16(tm + qType) & ~mask) | (flags & mask));
}

bool is_due(const TimerSlot &slot, tm_time_t now)
{
    return slot.bound && has_flag(slot.task_addr, TASK_ACTIVE) &&
           timer_cmp_time(slot.due_time, now) < 0;
}

void run(uint32 tm)
{
    change_flags(tm, TASK_ACTIVE, 0);
    if (const uint32 routine = mac_read32(tm + tmAddr)) {
        M68kRegisters r{};
        r.addr_regs[0] = routine;
        r.addr_regs[1] = tm;
        Execute68k(routine, &r);
    }
}

tm_time_t current_time()
{
    tm_time_t now;
    timer_current_time(now);
    return now;
}

int64 milliseconds_of(tm_time_t time)
{
    return int64(time.seconds) * MILLISECONDS_PER_SECOND +
           time.microseconds / MICROSECONDS_PER_MILLISECOND;
}

// An extended task's tmWakeUp is the time at which it is due, and the task takes it along when it
// is removed and inserted again. It is the clock's milliseconds, in 32 bits; 0 is for a task that
// has never been primed.
uint32 wake_up_of(tm_time_t time)
{
    const auto milliseconds = uint32(milliseconds_of(time));
    return milliseconds != 0 ? milliseconds : 1;
}

// The time nearest to now that has this tmWakeUp: some 24 days either way, as far as a delay goes.
tm_time_t time_of_wake_up(uint32 wake_up, tm_time_t now)
{
    const int64 milliseconds = milliseconds_of(now);
    const int64 due = milliseconds + int32(wake_up - uint32(milliseconds));
    const int64 seconds =
        (due >= 0 ? due : due - (MILLISECONDS_PER_SECOND - 1)) / MILLISECONDS_PER_SECOND;
    return {int32(seconds),
            int32((due - seconds * MILLISECONDS_PER_SECOND) * MICROSECONDS_PER_MILLISECOND)};
}

// The time that a primed extended task counts from: the one in its slot while that is the one that
// its tmWakeUp shows, since it is to the microsecond; otherwise the tmWakeUp.
tm_time_t last_due_time(const TimerSlot &slot, uint32 wake_up, tm_time_t now)
{
    return wake_up == slot.wake_up ? slot.due_time : time_of_wake_up(wake_up, now);
}

}  // namespace

void TimerInit()
{
    TimerReset();
}

void TimerExit() {}

void TimerReset()
{
    for (TimerSlot &slot : desc)
        slot.bound = false;
}

int16 InsTime(uint32 tm, uint16 trap)
{
    change_flags(tm, TASK_ACTIVE | TASK_TRAP_FLAGS, trap << 4 & TASK_TRAP_FLAGS);
    if (slot_of(tm))
        return noErr;

    // A task that finds no free slot never runs. The trap has no error for that.
    if (const auto slot = std::ranges::find(desc, false, &TimerSlot::bound); slot != desc.end()) {
        slot->bound = true;
        slot->task_addr = tm;
        slot->wake_up = 0;
    }
    return noErr;
}

int16 RmvTime(uint32 tm)
{
    TimerSlot *const slot = slot_of(tm);
    if (!slot)
        return noErr;

    tm_time_t time_left{};
    if (has_flag(tm, TASK_ACTIVE))
        timer_sub_time(time_left, slot->due_time, current_time());
    change_flags(tm, TASK_ACTIVE, 0);
    mac_write32(tm + tmCount, timer_host2mac_time(time_left));
    slot->bound = false;
    return noErr;
}

int16 PrimeTime(uint32 tm, int32 delay)
{
    TimerSlot *const slot = slot_of(tm);
    if (!slot)
        return noErr;

    // An extended task counts from when it was last due, so a periodic one does not drift. With a
    // delay of 0 it is due again at once.
    const bool extended = has_flag(tm, TASK_EXTENDED);
    const uint32 wake_up = extended ? mac_read32(tm + tmWakeUp) : 0;
    const tm_time_t now = current_time();

    tm_time_t interval;
    timer_mac2host_time(interval, delay);
    timer_add_time(slot->due_time, wake_up != 0 ? last_due_time(*slot, wake_up, now) : now,
                   interval);
    if (extended) {
        slot->wake_up = wake_up_of(slot->due_time);
        mac_write32(tm + tmWakeUp, slot->wake_up);
    }
    change_flags(tm, TASK_ACTIVE, TASK_ACTIVE);
    return noErr;
}

void TimerInterrupt()
{
    const tm_time_t now = current_time();

    // A task may insert, prime and remove any task, so no slot is looked at before its turn. An
    // extended task that its routine primes again may be due again at once, and runs as often as
    // its period asks; but one primed with 0 is not to hold the CPU.
    for (const TimerSlot &slot : desc) {
        for (int runs = 0; runs < MAX_RUNS_PER_TICK && is_due(slot, now); runs++)
            run(slot.task_addr);
    }
}
