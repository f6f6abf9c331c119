// ".Sony", the floppy driver: one drive for each "floppy" preference.
#pragma once

#include "types.h"

void SonyInit();
void SonyExit();

// The entries of every driver take the Mac addresses of the parameter block and the device control
// entry, and return a result code. The driver's 68k code completes the request.
int16 SonyOpen(uint32 pb, uint32 dce);
int16 SonyPrime(uint32 pb, uint32 dce);
int16 SonyControl(uint32 pb, uint32 dce);
int16 SonyStatus(uint32 pb, uint32 dce);

// Called on every 60 Hz tick.
void SonyInterrupt();

// Has the disk in this host file mounted. False if the file is not one of this driver's.
bool SonyMountVolume(void *fh);
