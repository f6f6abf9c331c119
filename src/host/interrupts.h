// The emulated devices that are waiting for the Mac's level-1 interrupt. Any thread may raise one.
#pragma once

#include "types.h"

#include <atomic>

constexpr uint32 IRQ_60HZ = 0x1;
constexpr uint32 IRQ_SERIAL = 0x2;
constexpr uint32 IRQ_ETHER = 0x4;
constexpr uint32 IRQ_AUDIO = 0x8;

extern std::atomic<uint32> InterruptFlags;

void SetInterruptFlag(uint32 mask);
void ClearInterruptFlag(uint32 mask);
