// ".AppleCD", the CD-ROM driver: one drive for each host device that a "cdrom" preference names.
#pragma once

#include "types.h"

void CDROMInit();
void CDROMExit();

int16 CDROMOpen(uint32 pb, uint32 dce);
int16 CDROMPrime(uint32 pb, uint32 dce);
int16 CDROMControl(uint32 pb, uint32 dce);
int16 CDROMStatus(uint32 pb, uint32 dce);

// Called on every 60 Hz tick.
void CDROMInterrupt();

// Has the disc in this host device mounted. False if the device is not one of this driver's.
bool CDROMMountVolume(void *fh);
