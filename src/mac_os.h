// What more than one file needs to know of Mac OS, under the names that Mac programmers use:
// result codes, traps, low-memory globals and the offsets of record fields.
#pragma once

#include "types.h"

// A four-character code, such as a resource type.
constexpr uint32 fourcc(const char (&code)[5])
{
    return uint32(uint8(code[0])) << 24 | uint8(code[1]) << 16 | uint8(code[2]) << 8 |
           uint8(code[3]);
}

// Result codes.
constexpr int16 noErr = 0;
constexpr int16 qErr = -1;
constexpr int16 controlErr = -17;
constexpr int16 statusErr = -18;
constexpr int16 readErr = -19;
constexpr int16 writErr = -20;
constexpr int16 openErr = -23;
constexpr int16 closErr = -24;
constexpr int16 notOpenErr = -28;
constexpr int16 ioErr = -36;
constexpr int16 wPrErr = -44;
constexpr int16 paramErr = -50;
constexpr int16 nsDrvErr = -56;
constexpr int16 offLinErr = -65;
constexpr int16 memFullErr = -108;

// Traps.
constexpr uint16 trapDisposePtr = 0xA01F;
constexpr uint16 trapPostEvent = 0xA02F;
constexpr uint16 trapAddDrive = 0xA04E;
constexpr uint16 trapNewHandle = 0xA122;
constexpr uint16 trapNewPtrSysClear = 0xA71E;
constexpr uint16 trapPutScrap = 0xA9FE;

// Low-memory globals.
constexpr uint32 UTableBase = 0x011C;
constexpr uint32 DrvQHdr = 0x0308;
constexpr uint32 JIODone = 0x08FC;
constexpr uint32 ADBBase = 0x0CF8;

// Queue header (QHdr) and queue element (QElem).
constexpr uint32 qFlags = 0;
constexpr uint32 qHead = 2;
constexpr uint32 qTail = 6;
constexpr uint32 qLink = 0;
constexpr uint32 qType = 4;

// Drive queue element (DrvQEl).
constexpr uint32 dQDrive = 6;

// Parameter block of a driver call (IOParam, CntrlParam).
constexpr uint32 ioTrap = 6;
constexpr uint32 ioResult = 16;
constexpr uint32 ioNamePtr = 18;
constexpr uint32 ioVRefNum = 22;
constexpr uint32 csCode = 26;
constexpr uint32 csParam = 28;
constexpr uint32 ioBuffer = 32;
constexpr uint32 ioReqCount = 36;
constexpr uint32 ioActCount = 40;
constexpr uint32 ioPosMode = 44;
constexpr uint32 ioWPosOffset = 46;

// Device control entry (DCtlEntry).
constexpr uint32 dCtlDriver = 0;
constexpr uint32 dCtlFlags = 4;
constexpr uint32 dCtlQHdr = 6;
constexpr uint32 dCtlPosition = 16;
constexpr uint32 dCtlDelay = 34;

// Control codes that every driver gets.
constexpr uint16 killCode = 1;
constexpr uint16 accRun = 65;

// The unit in which disks are read and written.
constexpr uint32 BLOCK_SIZE = 512;

// The first mode of a video card, to its declaration ROM and to its driver.
constexpr uint8 firstVidMode = 0x80;

// Reference numbers of the storage drivers.
constexpr int16 SonyRefNum = -5;
constexpr int16 CDROMRefNum = -62;
constexpr int16 DiskRefNum = -63;
