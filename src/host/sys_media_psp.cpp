// What a real drive could do with its medium, and an image on the memory stick cannot.
#include "host/sys.h"

bool SysIsDiskInserted(void *)
{
    return true;
}

bool SysFormat(void *)
{
    return false;
}

void SysEject(void *) {}

void SysPreventRemoval(void *) {}

void SysAllowRemoval(void *) {}

bool SysCDReadTOC(void *, uint8 *)
{
    return false;
}

bool SysCDGetPosition(void *, uint8 *)
{
    return false;
}

bool SysCDPlay(void *, uint8, uint8, uint8, uint8, uint8, uint8)
{
    return false;
}

bool SysCDPause(void *)
{
    return false;
}

bool SysCDResume(void *)
{
    return false;
}

bool SysCDStop(void *, uint8, uint8, uint8)
{
    return false;
}

bool SysCDScan(void *, uint8, uint8, uint8, bool)
{
    return false;
}

void SysCDSetVolume(void *, uint8, uint8) {}

void SysCDGetVolume(void *, uint8 &, uint8 &) {}
