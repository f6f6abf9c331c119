#include "startup/threads.h"

#include "cpu/glue.h"
#include "host/interrupts.h"
#include "psp/input_psp.h"

#include <pspctrl.h>

namespace {

constexpr int SERVICE_PRIORITY = 0x11;

// In microseconds. The work of a tick comes on top.
constexpr uint32 TICK_DELAY = 16625;

SceUID SixtyHzThread = -1;

}  // namespace

SceUID start_service_thread(const char *name, SceKernelThreadEntry entry)
{
    const SceUID thread = sceKernelCreateThread(name, entry, SERVICE_PRIORITY, SERVICE_STACK_SIZE,
                                                PSP_THREAD_ATTR_USER, nullptr);
    if (thread >= 0)
        sceKernelStartThread(thread, 0, nullptr);
    return thread;
}

void start_60hz_thread()
{
    SixtyHzThread = start_service_thread("60hz_thread", Psp60HzTimer);
}

void stop_60hz_thread()
{
    sceKernelTerminateDeleteThread(SixtyHzThread);
}

int Psp60HzTimer(SceSize, void *)
{
    for (;;) {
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
