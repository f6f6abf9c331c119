// The program, as the thread "user_main" runs it: start-up, the 68k, and the way out.
#include "cpu/glue.h"
#include "drivers/adb.h"
#include "host/prefs.h"
#include "host/sys.h"
#include "startup/components.h"
#include "startup/mac_memory.h"
#include "startup/quit.h"
#include "startup/threads.h"

#include <pspctrl.h>
#include <pspdebug.h>
#include <psprtc.h>

#include <cstdlib>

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

}  // namespace

int main(int, char **)
{
    seed_random_numbers();
    open_debug_screen();
    PrefsInit();
    SysInit();
    if (!allocate_mac_memory() || !load_rom() || !InitAll())
        QuitEmulator(EXIT_FAILURE);

    start_60hz_thread();
    sceCtrlSetSamplingCycle(0);
    sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
    ADBSetRelMouseMode(true);

    QuitEmulator(Start680x0());
}
