// The program, as the thread "user_main" runs it: start-up, the 68k, and the way out.
#include "cpu/glue.h"
#include "drivers/adb.h"
#include "host/prefs.h"
#include "host/sys.h"
#include "host/user_strings.h"
#include "startup/components.h"
#include "startup/mac_memory.h"
#include "startup/quit.h"
#include "startup/threads.h"

#include <pspctrl.h>
#include <pspdebug.h>
#include <psprtc.h>

#include <cstdlib>
#include <new>

namespace {

constexpr uint32 DEBUG_SCREEN_BLUE = 0x00FF0000;  // As 0xAABBGGRR.

void seed_random_numbers()
{
    ScePspDateTime now;
    sceRtcGetCurrentClockLocalTime(&now);
    std::srand(now.microsecond);
}

void open_debug_screen()
{
    pspDebugScreenInit();
    pspDebugScreenSetBackColor(DEBUG_SCREEN_BLUE);
    pspDebugScreenClear();
}

// Should the way out of a failed start run short as well, it ends there: what failed has been said.
void end_at_once()
{
    std::set_new_handler(nullptr);
    std::_Exit(EXIT_FAILURE);
}

[[noreturn]] void quit_after_failed_start()
{
    std::set_new_handler(end_at_once);
    QuitEmulator(EXIT_FAILURE);
}

// Without exceptions, a shortage would otherwise end the program without a word, or not at all.
void out_of_memory()
{
    ErrorAlert(GetString(MSG_NO_MEMORY));
    quit_after_failed_start();
}

}  // namespace

int main(int, char **)
{
    seed_random_numbers();
    open_debug_screen();
    // While the Mac starts, no other thread of the PSP's allocates, and this one may quit.
    std::set_new_handler(out_of_memory);
    PrefsInit();
    SysInit();
    if (!home_is_served() || !allocate_mac_memory() || !load_rom() || !InitAll() ||
        !start_60hz_thread())
        quit_after_failed_start();
    std::set_new_handler(nullptr);

    sceCtrlSetSamplingCycle(0);
    sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
    ADBSetRelMouseMode(true);

    QuitEmulator(Start680x0());
}
