// What the drivers share of their dealings with Mac OS: calling its traps, and filling in records.
#pragma once

#include "types.h"

#include <initializer_list>
#include <span>

// Runs a trap that takes its arguments in D0 and A0, and gives the A0 that it leaves. Like all 68k
// code, the trap may call any driver again before it returns.
uint32 call_trap(uint16 trap, uint32 d0, uint32 a0 = 0);

// Like mac_write8 and mac_write16, these are safe at any address.
void mac_write_bytes(uint32 address, std::initializer_list<uint8> bytes);
void mac_write_words(uint32 address, std::span<const uint16> words);
