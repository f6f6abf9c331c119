// Starting and stopping every part of the emulated Mac, in the order that they need.
#pragma once

// Needs the preferences, and the ROM in memory. False, after any message, if the Mac cannot run.
bool InitAll();

// Safe however far InitAll got.
void ExitAll();
