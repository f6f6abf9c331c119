// The threads that serve the CPU thread, and the 60 Hz tick above all.
#pragma once

#include "types.h"

#include <pspkernel.h>

// In bytes. The CPU thread's runs nested loops for Mac OS; a service thread's must hold the deepest
// chain of calls that it makes.
constexpr int MAIN_STACK_SIZE = 0x40000;
constexpr int SERVICE_STACK_SIZE = 4000;

// The thread outranks the CPU thread, which never sleeps. Gives its id, or the kernel's negative
// error code if the thread could not be made or started.
SceUID start_service_thread(const char *name, SceKernelThreadEntry entry);

// Says that the thread could not start, to be taken as a failure of start-up.
void report_unstarted(const char *name);

// Whether the thread that serves HOME started, before main. False after a message if not.
bool home_is_served();

// False after a message if the thread cannot start: the Mac would have no ticks and no input.
bool start_60hz_thread();
void stop_60hz_thread();

// On every tick, hands a controller sample to the Mac and interrupts it.
[[noreturn]] int Psp60HzTimer(SceSize length, void *argument);

void Delay_usec(uint32 microseconds);
