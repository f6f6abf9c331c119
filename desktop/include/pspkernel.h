// Threads, the exit callback, the caches and the way back to the system menu.
#pragma once

#include <psptypes.h>

enum PspThreadAttributes : SceUInt {
    PSP_THREAD_ATTR_VFPU = 0x00004000,
    PSP_THREAD_ATTR_USER = 0x80000000,
};

using SceKernelThreadEntry = int (*)(SceSize length, void *argument);
using SceKernelCallbackFunction = int (*)(int count, int event, void *argument);

// Threads run side by side, whatever their priority, and get no argument.
SceUID sceKernelCreateThread(const char *name, SceKernelThreadEntry entry, int priority,
                             int stack_size, SceUInt attributes, void *options);
int sceKernelStartThread(SceUID id, SceSize length, void *argument);

// Deletes a thread that was made and never started.
int sceKernelDeleteThread(SceUID id);

// Ends another thread where it next sleeps, and returns once it has gone.
int sceKernelTerminateDeleteThread(SceUID id);

int sceKernelDelayThread(SceUInt microseconds);

// Sleeps for good, but runs the exit callback on HOME if this thread created it.
int sceKernelSleepThreadCB();

SceUID sceKernelCreateCallback(const char *name, SceKernelCallbackFunction function,
                               void *argument);
int sceKernelRegisterExitCallback(SceUID id);

// Chooses the stack of the thread that runs main, which the start-up code otherwise gives 256 KB.
#define PSP_MAIN_THREAD_STACK_SIZE_KB(size_kb)                                                     \
    extern "C" const int sce_newlib_stack_kb_size = (size_kb)

// Ends the program at once, with status 0.
void sceKernelExitGame();

// A desktop's caches look after themselves.
inline void sceKernelIcacheClearAll() {}
inline void sceKernelDcacheWritebackRange(const void * /*start*/, unsigned /*size*/) {}
