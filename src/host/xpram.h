// The Mac's parameter RAM, and the file that keeps it from one run to the next.
#pragma once

#include "types.h"

#include <array>
#include <atomic>

constexpr uint32 XPRAM_SIZE = 256;

// The bytes are atomic because the HOME exit saves them while the CPU thread runs on.
extern std::array<std::atomic<uint8>, XPRAM_SIZE> XPRAM;

void XPRAMInit();
void XPRAMExit();

void LoadXPRAM();

// Does nothing before XPRAMInit, so that a failed start leaves the file as it was. False if the
// file could not be written, and is then left as it was; a run says so once.
bool SaveXPRAM();

// Deletes the file.
void ZapPRAM();
