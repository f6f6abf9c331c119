#include "startup/quit.h"

#include "cpu/glue.h"
#include "host/sys.h"
#include "host/xpram.h"
#include "startup/components.h"
#include "startup/mac_memory.h"
#include "startup/threads.h"

#include <pspkernel.h>

#include <atomic>

namespace {

// Without it, one thread could end the program while the other is saving parameter RAM.
std::atomic<bool> quitting;

}  // namespace

void QuitEmulator(int status)
{
    if (quitting.exchange(true)) {
        for (;;)
            sceKernelSleepThreadCB();
    }

    const bool saved = SaveXPRAM();
    Exit680x0();
    stop_60hz_thread();
    ExitAll();
    free_mac_memory();
    SysExit();

    // The system menu takes no status, but the C library's way there does.
    if (!saved && status == EXIT_SUCCESS)
        status = EXIT_FAILURE;
    if (status == EXIT_SUCCESS)
        sceKernelExitGame();
    std::exit(status);
}

void quit_at_once()
{
    if (quitting.exchange(true))
        return;
    const bool saved = SaveXPRAM();
    SysExit();
    if (saved)
        sceKernelExitGame();

    // Not exit, whose destructors would take the drivers from under the CPU thread.
    std::_Exit(EXIT_FAILURE);
}
