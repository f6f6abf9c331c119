// The PSP's share of the preferences.
#include "host/prefs.h"

#include "machine.h"

// Only "extfs" can be seen. The rest come after a common default of the same type, or have a type
// that nobody asks for.
void AddPlatformPrefsDefaults()
{
    PrefsAddBool("nocdrom", true);
    PrefsAddBool("cdrom", false);
    PrefsAddString("extfs", "ms0:/");
    PrefsAddInt32("cpu", DEFAULT_CPU);
    PrefsAddInt32("fpu", 1);
    PrefsAddInt32("modelid", 20);
}

void LoadPrefs() {}

void SavePrefs() {}

bool PrefsEditor()
{
    return true;
}
