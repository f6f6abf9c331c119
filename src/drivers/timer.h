// The Time Manager: Mac OS's timed tasks, run from the 60 Hz tick by the host's clock.
#pragma once

#include "types.h"

void TimerInit();
void TimerExit();

// Forgets every task.
void TimerReset();

// These take the Mac address of a TMTask, and always return noErr. The trap word tells InsTime from
// InsXTime. A positive delay is in milliseconds, any other in negated microseconds.
int16 InsTime(uint32 tm, uint16 trap);
int16 RmvTime(uint32 tm);
int16 PrimeTime(uint32 tm, int32 delay);

// Calls the tasks that are due.
void TimerInterrupt();
