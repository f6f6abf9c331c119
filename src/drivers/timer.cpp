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

// The due time is kept in the slot, so tmWakeUp only has to show that there is one.
constexpr uint32 HAS_DUE_TIME = 0x12345678;

struct TimerSlot {
    uint32 task_addr;
    tm_time_t due_time;
    bool bound;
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
    const bool continues = extended && mac_read32(tm + tmWakeUp) != 0;

    tm_time_t interval;
    timer_mac2host_time(interval, delay);
    timer_add_time(slot->due_time, continues ? slot->due_time : current_time(), interval);
    if (extended)
        mac_write32(tm + tmWakeUp, HAS_DUE_TIME);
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
