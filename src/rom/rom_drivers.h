// The storage and serial drivers as Mac OS sees them. They move into the ROM resources of the two
// drivers whose hardware is missing, and are installed from there while Mac OS starts.
#pragma once

#include "rom/code_writer.h"

// The area at sony_offset also has room for two glue routines.
constexpr uint32 CHECK_LOAD_GLUE = 0x300;
constexpr uint32 PUT_SCRAP_GLUE = 0xC00;

// Writes ".Sony", ".Disk", ".AppleCD" and their icons, and sets sony_offset and the icon addresses.
void plant_storage_drivers(CodeWriter &rom, uint32 area);

// Writes the four serial drivers and the call of their installer, and sets serd_offset.
void plant_serial_drivers(CodeWriter &rom, uint32 area);

// Installs the Microseconds trap, then installs and opens ".Disk" and ".AppleCD", with a parameter
// block that the ROM lends. Mac OS opens ".Sony" itself, taking it for its own.
void InstallDrivers(uint32 pb);

// Installs the serial drivers, and leaves them closed.
void InstallSERD();
