/*
 * Brings up the emulated machine in stages and takes it down again. InitAll settles the model from
 * the ROM and the preferences, then starts parameter RAM and the drivers, and lastly the screen,
 * the CPU and the ROM patches. The first stage to report failure ends it, with nothing undone on
 * the spot.
 */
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

namespace {

// Where the Start Manager looks for the start-up disk.
constexpr uint32 XPRAM_BOOT_DRIVE = 0x78;
constexpr uint32 XPRAM_BOOT_DRIVER = 0x7A;

// Stores the high byte first, as the 68k reads it: 0x1234 for address 0x7A puts 0x12 there and
// 0x34 at 0x7B.
void store_xpram_word(uint32 address, uint16 value)
{
    XPRAM[address] = uint8(value >> 8);
    XPRAM[address + 1] = uint8(value);
}

}  // namespace

bool InitAll()
{
    const auto described =
        machine_for_rom(rom_version(), PrefsFindInt32("cpu"), PrefsFindBool("fpu"));
    if (!described)
        return fail_with(MSG_UNSUPPORTED_ROM);
    if (!rom_is_whole())
        return false;
    use_machine(*described);

    XPRAMInit();
    // These follow XPRAMInit so that the preferences win over a saved boot drive and driver.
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
    if (!VideoInit(described->rom_version == ROM_VERSION_CLASSIC))
        return false;
    Init680x0();
    return PatchROM() || fail_with(MSG_UNSUPPORTED_ROM);
}

// QuitEmulator calls this after a failed start too, so each part must accept being stopped
// unstarted.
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
