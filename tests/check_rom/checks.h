// The checks. Each may print a few words on what it found.
#pragma once

#include "system.h"

typedef enum { FAILED, PASSED, SKIPPED } Verdict;

static inline Verdict passed_if(bool condition)
{
    return condition ? PASSED : FAILED;
}

// machine_067c.c and machine_0276.c
extern const char MACHINE_NAME[];
extern const bool HAS_VBL_TASKS;
Verdict check_reset(void);
Verdict check_video(void);
void power_off(void);

// disks.c
Verdict check_drivers(void);
Verdict check_floppy(void);
Verdict check_hard_disk(void);
void leave_note_on_disks(const char *text);

// clock.c
Verdict check_clock(void);
Verdict check_parameter_ram(void);
Verdict check_ticks(void);
Verdict check_time_manager(void);

// input.c
enum { TEXT_SIZE = 56 };

typedef struct {
    int x, y;
    bool button_down;
    bool return_typed;
    char text[TEXT_SIZE];
} Input;

extern Input input;
Verdict check_adb(void);
