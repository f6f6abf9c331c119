// ".Disk", the hard-disk driver: one drive for each "disk" preference.
#pragma once

#include "types.h"

void DiskInit();
void DiskExit();

int16 DiskOpen(uint32 pb, uint32 dce);
int16 DiskPrime(uint32 pb, uint32 dce);
int16 DiskControl(uint32 pb, uint32 dce);
int16 DiskStatus(uint32 pb, uint32 dce);

// Called on every 60 Hz tick.
void DiskInterrupt();

// Has the disk in this host file mounted. False if the file is not one of this driver's.
bool DiskMountVolume(void *fh);
