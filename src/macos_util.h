// Small services that deal with Mac OS's own records, and with the layout of disk images.
#pragma once

#include "types.h"

// Has Mac OS come far enough to take the 60 Hz routines?
bool HasMacStarted();

// The lowest number, from num up, that no drive in the drive queue has.
int FindFreeDriveNumber(int num);

// Appends an element to a Mac OS queue, given the Mac addresses of both.
void EnqueueMac(uint32 elem, uint32 queue);

// Where the blocks of an image file of this size lie. The header's bytes make no difference.
void FileDiskLayout(uint64 size, uint8 *header, uint64 &start, uint64 &length);
