#include "startup/components.h"

#include "cpu/glue.h"
#include "drivers/audio.h"
#include "drivers/cdrom.h"
#include "drivers/disk.h"
#include "drivers/ether.h"
#include "drivers/scsi.h"
#include "drivers/serial.h"
#include "drivers/sony.h"
#include "drivers/timer.h"
#include "host/clip.h"
#include "host/prefs.h"
#include "host/user_strings.h"
#include "host/xpram.h"
#include "machine.h"
#include "psp/video_psp.h"
#include "rom/rom_patches.h"
#include "rom/rom_search.h"

#include <algorithm>

namespace {

// Where the Start Manager looks for the start-up disk.
constexpr uint32 XPRAM_BOOT_DRIVE = 0x78;
constexpr uint32 XPRAM_BOOT_DRIVER = 0x7A;

void choose_processor(bool classic)
{
    TwentyFourBitAddressing = classic;
    if (classic) {
        CPUType = CPU_68000;
        FPUType = 0;
    } else {
        CPUType = std::clamp<int32>(PrefsFindInt32("cpu"), CPU_68020, CPU_68040);
        FPUType = PrefsFindBool("fpu") || CPUType == CPU_68040;
    }
}

void store_xpram_word(uint32 address, uint16 value)
{
    XPRAM[address] = uint8(value >> 8);
    XPRAM[address + 1] = uint8(value);
}

}  // namespace

bool InitAll()
{
    if (!CheckROM())
        return fail_with(MSG_UNSUPPORTED_ROM);
    const bool classic = ROMVersion == ROM_VERSION_CLASSIC;
    choose_processor(classic);

    XPRAMInit();
    store_xpram_word(XPRAM_BOOT_DRIVE, PrefsFindInt16("bootdrive"));
    store_xpram_word(XPRAM_BOOT_DRIVER, PrefsFindInt16("bootdriver"));

    SonyInit();
    DiskInit();
    CDROMInit();
    SCSIInit();
    SerialInit();
    EtherInit();
    TimerInit();
    ClipInit();
    AudioInit();

    // The memory map needs the frame buffer, and the patches need the memory map.
    if (!VideoInit(classic) || !Init680x0())
        return false;
    return PatchROM() || fail_with(MSG_UNSUPPORTED_ROM);
}

void ExitAll()
{
    XPRAMExit();
    VideoExit();
    AudioExit();
    ClipExit();
    TimerExit();
    SerialExit();
    EtherExit();
    SCSIExit();
    CDROMExit();
    DiskExit();
    SonyExit();
}
