// The chip that keeps the date and parameter RAM, as seen through the ROM's routine for it.
#pragma once

#include "types.h"

// Runs one command. Gives the byte read, or otherwise the data, as it was sent to the chip.
uint32 clock_chip_command(uint32 command, uint32 data);
