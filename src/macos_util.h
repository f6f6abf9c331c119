// Small services that deal with Mac OS's own records, and with the layout of disk images.
#pragma once

#include "types.h"

// Has Mac OS come far enough to take the 60 Hz routines?
bool HasMacStarted();

// The lowest number, from num up, that no drive in the drive queue has.
int FindFreeDriveNumber(int num);

// Appends an element to a Mac OS queue, given the Mac addresses of both.
void EnqueueMac(uint32 elem, uint32 queue);

// Where the blocks of an image file lie, in bytes from the start of the file.
struct DiskLayout {
    uint64 start;
    uint64 length;
    uint32 checksum_offset;  // Of a long in the header that sums the blocks; 0 if there is none.
};

// From the file's size and at least its first 84 bytes, zeros past the end of a shorter one.
DiskLayout FileDiskLayout(uint64 size, const uint8 *header);

// The sum in a floppy copy's header, carried on over more of its blocks, which are whole words.
uint32 add_to_disk_checksum(uint32 sum, const uint8 *data, uint32 size);
