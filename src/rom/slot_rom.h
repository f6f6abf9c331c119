// The declaration ROM, from which the Slot Manager learns of the emulated video and Ethernet cards.
#pragma once

// Builds it for the screen in VideoMonitor, over the last bytes of the ROM image. Always true.
bool InstallSlotROM();
