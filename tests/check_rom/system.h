// As much of an operating system as the emulator's drivers and managers call upon.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#define COUNT(array) (sizeof(array) / sizeof *(array))

enum {
    _Open = 0xA000,
    _Read = 0xA002,
    _Write = 0xA003,
    _Control = 0xA004,
    _Status = 0xA005,
    _HLock = 0xA029,
    _BlockMove = 0xA02E,
    _PostEvent = 0xA02F,
    _DrvrInstall = 0xA03D,
    _SetTrapAddress = 0xA047,
    _AddDrive = 0xA04E,
    _InsTime = 0xA058,
    _RmvTime = 0xA059,
    _PrimeTime = 0xA05A,
    _PowerOff = 0xA05B,
    _DoVBLTask = 0xA072,
    _ADBOp = 0xA07C,
    _NewPtr = 0xA11E,
    _Microseconds = 0xA193,

    noQueueBit = 0x0200,  // In the trap word of a driver call.
};

enum { noErr = 0, ioInProgress = 1, fnfErr = -43 };

enum { SONY_REF_NUM = -5, VIDEO_REF_NUM = -49, CDROM_REF_NUM = -62, DISK_REF_NUM = -63 };

typedef void Routine(void);

typedef struct {
    uint32_t d0, d1;
    void *a0;
} Registers;

typedef struct {
    uint16_t drvrFlags, drvrDelay, drvrEMask, drvrMenu;
    uint16_t drvrOpen, drvrPrime, drvrCtl, drvrStatus, drvrClose;
    uint8_t drvrName[];
} Driver;

typedef struct {
    void *qLink;
    int16_t qType;
    uint16_t ioTrap;
    void *ioCmdAddr, *ioCompletion;
    int16_t ioResult;
    const uint8_t *ioNamePtr;
    int16_t ioVRefNum, ioRefNum, csCode;
    void *csParam;
    void *ioBuffer;
    uint32_t ioReqCount, ioActCount;
    int16_t ioPosMode;
    uint32_t ioPosOffset;
} ParamBlock;

typedef struct DrvQEl {
    struct DrvQEl *qLink;
    int16_t qType, dQDrive, dQRefNum, dQFSID;
    uint16_t dQDrvSz, dQDrvSz2;
} DrvQEl;

typedef struct {
    uint16_t qFlags;
    void *qHead, *qTail;
} QHdr;

extern QHdr DrvQHdr;
extern uint32_t Ticks;

extern uint32_t vbl_task_runs;
extern int16_t inserted_drive;  // As the last disk-inserted event named it.

// Executes a trap of the operating system, and gives the D0 that it returns.
#define TRAP(word, address, value)                                                                 \
    ({                                                                                             \
        const void *const address_ = (address);                                                    \
        register uint32_t d0_ asm("d0") = (value);                                                 \
        register const void *a0_ asm("a0") = address_;                                             \
        asm volatile(".word %c2" : "+d"(d0_), "+a"(a0_) : "i"(word) : "cc", "memory");             \
        d0_;                                                                                       \
    })

// Zeroed, and never freed.
void *allocate(size_t size);

bool same_bytes(const void *a, const void *b, size_t count);

// Installs a driver and opens it.
bool start_driver(const Driver *driver, int16_t ref_num);
bool is_driver_open(int16_t ref_num);

// Lets the emulator know that it may deliver input, run tasks and redraw the screen.
void finish_start_up(void);

// Interrupts are taken here and nowhere else. The ROM therefore needs no locks, and gets its work
// done even on a host so slow that each tick is due before the last has been served.
void wait_for_tick(void);
