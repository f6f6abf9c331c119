// The keyboard and the mouse on the Apple Desktop Bus.
#pragma once

#include "types.h"

// The host's side. These only take note of what happened, and may be called by one thread other
// than the CPU's.

// A distance in relative mode, a position in absolute mode.
void ADBMouseMoved(int x, int y);
void ADBSetRelMouseMode(bool relative);

// Buttons are 0 to 2.
void ADBMouseDown(int button);
void ADBMouseUp(int button);

// Mac key codes are 0 to 127. Up to 15 events wait for the next tick; more are refused.
void ADBKeyDown(int code);
void ADBKeyUp(int code);

// The Mac's side.

// Runs one bus command. Its data is a counted string at a Mac address, whose range is checked here,
// not by the caller.
void ADBOp(uint8 command, uint32 data);

// Passes what has happened since the last tick to Mac OS's service routines.
void ADBInterrupt();
