/*
 * Creates the service threads and runs the periodic tick that brings controller input and
 * interrupts to the Mac. start_60hz_thread keeps the id that stop_60hz_thread needs, as the tick's
 * loop has no exit and runs until it is terminated.
 */
#include "startup/threads.h"

#include "cpu/glue.h"
#include "host/interrupts.h"
#include "psp/input_psp.h"

#include <pspctrl.h>
#include <pspdebug.h>

namespace {

// On the PSP, a lower number means a higher priority.
constexpr int SERVICE_PRIORITY = 0x11;

// In microseconds. The work of a tick comes on top.
constexpr uint32 TICK_DELAY = 16625;

SceUID SixtyHzThread = -1;

}  // namespace

SceUID start_service_thread(const char *name, SceKernelThreadEntry entry)
{
    const SceUID thread = sceKernelCreateThread(name, entry, SERVICE_PRIORITY, SERVICE_STACK_SIZE,
                                                PSP_THREAD_ATTR_USER, nullptr);
    if (thread < 0)
        return thread;
    if (const int started = sceKernelStartThread(thread, 0, nullptr); started < 0) {
        // A thread that was created but never started would otherwise stay allocated in the
        // kernel.
        sceKernelDeleteThread(thread);
        return started;
    }
    return thread;
}

void report_unstarted(const char *name)
{
    pspDebugScreenPrintf("Cannot start the thread %s.\n", name);
}

bool start_60hz_thread()
{
    constexpr char NAME[] = "60hz_thread";
    SixtyHzThread = start_service_thread(NAME, Psp60HzTimer);
    if (SixtyHzThread >= 0)
        return true;
    report_unstarted(NAME);
    return false;
}

// Cuts the thread off wherever it is. QuitEmulator does so before it stops the components and
// frees the Mac's memory.
void stop_60hz_thread()
{
    sceKernelTerminateDeleteThread(SixtyHzThread);
}

int Psp60HzTimer(SceSize, void *)
{
    for (;;) {
        // The delay alone would give about 60.15 ticks a second.
        sceKernelDelayThread(TICK_DELAY);
        SceCtrlData sample;
        sceCtrlReadBufferPositive(&sample, 1);
        ProcessEmuInput(&sample);

        // In this order, so that the CPU finds a source when it looks for one.
        SetInterruptFlag(IRQ_60HZ);
        TriggerInterrupt();
    }
}

void Delay_usec(uint32 microseconds)
{
    sceKernelDelayThread(microseconds);
}
