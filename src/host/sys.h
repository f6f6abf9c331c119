// Disk images and devices on the memory stick, as the storage drivers reach them. A handle is
// opaque, and every function accepts a null one.
#pragma once

#include "types.h"

void SysInit();

// Waits for the read or write in progress, refuses every later call, and brings the header of each
// image that is still open up to date. For any thread: HOME does not wait for the CPU thread.
void SysExit();

// A message that says why, and null, if the path cannot be opened, or is a file too short for a
// block.
void *Sys_open(const char *path, bool read_only);
void Sys_close(void *fh);

// Brings what the image's header says of its blocks up to date, as closing it does.
void Sys_flush(void *fh);

// Offset 0 is the first byte after any image header. The result is the number of bytes moved, or a
// negative error code.
int Sys_read(void *fh, void *buffer, uint64 offset, uint32 length);
int Sys_write(void *fh, const void *buffer, uint64 offset, uint32 length);

uint64 SysGetFileSize(void *fh);
bool SysIsReadOnly(void *fh);
bool SysIsFixedDisk(void *fh);

// An image is always in its drive, and cannot be formatted. These and the CD calls have a file of
// their own, which a host with real drives would replace.
bool SysIsDiskInserted(void *fh);
bool SysFormat(void *fh);
void SysEject(void *fh);
void SysPreventRemoval(void *fh);
void SysAllowRemoval(void *fh);

// A PSP has no CD drive, so these all refuse and fill in nothing. Positions are minute, second and
// frame.
bool SysCDReadTOC(void *fh, uint8 *toc);
bool SysCDGetPosition(void *fh, uint8 *position);
bool SysCDPlay(void *fh, uint8 start_m, uint8 start_s, uint8 start_f, uint8 end_m, uint8 end_s,
               uint8 end_f);
bool SysCDPause(void *fh);
bool SysCDResume(void *fh);
bool SysCDStop(void *fh, uint8 m, uint8 s, uint8 f);
bool SysCDScan(void *fh, uint8 m, uint8 s, uint8 f, bool reverse);
void SysCDSetVolume(void *fh, uint8 left, uint8 right);
void SysCDGetVolume(void *fh, uint8 &left, uint8 &right);

// Add a "disk" preference for each name in the program folder that contains ".HFV", in any case,
// and a "floppy" preference for each other that contains ".DSK". There are no CD-ROM drives or
// serial ports to find.
void SysAddFloppyPrefs();
void SysAddDiskPrefs();
void SysAddCDROMPrefs();
void SysAddSerialPrefs();

// Changes a-z to A-Z in place, and returns the text.
char *strupper(char *text);
