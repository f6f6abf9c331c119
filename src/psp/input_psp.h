// The controller as the Mac's mouse and keyboard. The stick always moves the pointer; SELECT
// switches the buttons between mouse mode and the chorded keyboard.
#pragma once

#include <pspctrl.h>

// Turns one sample into ADB events. For the 60 Hz thread alone.
void ProcessEmuInput(SceCtrlData *sample);
