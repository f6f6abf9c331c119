// The 24-bit machine has no slots and no power switch, though the screen is there all the same.
#include "checks.h"
#include "screen.h"

enum { MEGABYTE = 1 << 20, ADDRESS_SPACE = 16 * MEGABYTE, PROBE = 0x12345678 };

const char MACHINE_NAME[] = "Version $0276";
const bool HAS_VBL_TASKS = false;

// True if what is written here shows again where the addresses start to repeat.
static bool is_repeated_ram(uint32_t address)
{
    *(volatile uint32_t *)address = PROBE;
    return *(volatile uint32_t *)(address + ADDRESS_SPACE) == PROBE;
}

// To have come this far is to have come through the patched start-up code.
Verdict check_reset(void)
{
    int megabytes = 0;
    while (is_repeated_ram((megabytes + 1) * MEGABYTE - sizeof(uint32_t)))
        megabytes++;
    print("68000, % MB, 24-bit addresses", megabytes);
    return passed_if(megabytes > 0);
}

Verdict check_video(void)
{
    print("this machine has no slots");
    return SKIPPED;
}

void power_off(void) {}
