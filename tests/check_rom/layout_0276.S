// The fixed places of a 24-bit ROM. The emulator searches for nothing in this one.
#include "layout.inc"

        header  0x0276

        .org    0x2A
reset:  lea     0x10000,sp
        jsr     init_system
        go_to   0x50
        hardware 2
        go_to   0x6A
        hardware 2
        go_to   0x11E
        hardware 2
        go_to   0xD5A
        hardware 16
        go_to   0x1C40
        hardware 16
        go_to   0x1C6C
        hardware 1
        bsr     init_chips
        jmp     main

        .org    0x2B36
level_1_interrupt:
        movem.l d0-d1/a0-a1,-(sp)
        hardware 9
        bra     service_via

        .org    0x2BE2
        jmp     leave_interrupt
service_via:
        hardware 3                      // Goes back to 0x2BE2 unless there was a tick.
        jmp     count_tick

        .org    0x3364
init_chips:     hardware 1
                rts

        .org    0x3880
ADBOp:          hardware 27

        .org    0xA2C0
ClkNoMem:       hardware 2

        .org    0x12794
PutScrap:
BlockMove:
PowerOff:       hardware 1              // None of these is replaced on this machine.

        .org    0x1A206
SCSIDispatch:   hardware 3

        .org    0x1A95C
InsTime:        hardware 2
        .org    0x1A96A
RmvTime:        hardware 6
        .org    0x1A984
PrimeTime:      hardware 8              // Microseconds is put behind it.

        .org    0x20000
        trap_table

        .org    0x34680
floppy_driver:  hardware 0x680

        .org    0x3F826
install_drivers:
        move.l  4(sp),a0
        hardware 4
        rts
