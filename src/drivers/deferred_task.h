// The deferred task through which a driver completes a request that it left in progress. Mac OS
// runs it once interrupts are enabled again, and it jumps to IODone.
#pragma once

#include "types.h"

// Mac OS's own record is followed by the task's code, and then by these two longs for IODone.
constexpr uint32 TASK_RESULT = 30;
constexpr uint32 TASK_DCE = 34;
constexpr uint32 DEFERRED_TASK_SIZE = 38;

// The memory must be clear.
void build_deferred_task(uint32 task);

void queue_deferred_task(uint32 task);
