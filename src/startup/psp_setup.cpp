// The program as a PSP module: what it does in kernel mode before main, and after exit.
#include "startup/quit.h"
#include "startup/threads.h"

#include <pspdebug.h>
#include <pspkernel.h>

#ifdef __psp__
PSP_MODULE_INFO("QuilloryII", PSP_MODULE_KERNEL, 1, 0);
PSP_MAIN_THREAD_ATTR(PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU);
#endif
PSP_MAIN_THREAD_STACK_SIZE_KB(MAIN_STACK_SIZE / 1024);

namespace {

constexpr char UPDATE_THREAD[] = "update_thread";
SceUID UpdateThread = -1;

void CrashHandler(PspDebugRegBlock *registers)
{
    pspDebugScreenPrintf("Exception Occurred! Details:\n");
    pspDebugDumpException(registers);
}

// The user has chosen to quit from the HOME menu.
int exit_callback(int, int, void *)
{
    quit_at_once();
    return 0;
}

int update_thread(SceSize, void *)
{
    sceKernelRegisterExitCallback(sceKernelCreateCallback("Exit Callback", exit_callback, nullptr));
    sceKernelSleepThreadCB();
    return 0;
}

[[gnu::constructor]] void setup_callbacks()
{
#ifdef __psp__
    // Carry on at this code's alias in the kernel segment, from where the next calls must come.
    asm volatile("la $8, 1f\n"
                 "lui $9, 0x8000\n"
                 "or $8, $8, $9\n"
                 "jr $8\n"
                 "nop\n"
                 "1:" ::
                     : "$8", "$9", "memory");
#endif
    sceKernelIcacheClearAll();
    pspDebugInstallErrorHandler(CrashHandler);
    UpdateThread = start_service_thread(UPDATE_THREAD, update_thread);
}

[[gnu::destructor]] void back_to_kernel()
{
    sceKernelExitGame();
}

}  // namespace

// Told in main, where the debug screen is open: the constructor runs before it is.
bool home_is_served()
{
    if (UpdateThread >= 0)
        return true;
    report_unstarted(UPDATE_THREAD);
    return false;
}
