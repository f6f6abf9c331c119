// A program for the classic ROM that reads and writes the hard disk, round and round, until a call
// fails. It then leaves the result's low byte in parameter RAM, and powers off.
//
// Write number n, from 1, fills the next 4 KB of the first 64 KB with the long n. An illegal
// instruction follows each that succeeded, so that it is counted on the debug text screen.

#define EOP_POWER_OFF   .word 0x7102
#define EOP_CLOCK_PRAM  .word 0x7104
#define EOP_DISK_OPEN   .word 0x7110
#define EOP_DISK_PRIME  .word 0x7111

        .equ    CHUNK_SIZE, 0x1000
        .equ    RESULT_BYTE, 0x10

        .equ    PB, 0x4000
        .equ    DCE, 0x4100
        .equ    STATUS_RECORD, 0x4200
        .equ    BUFFER, 0x5000

        .equ    ILLEGAL_VECTOR, 0x10
        .equ    LINE_A_VECTOR, 0x28

        .equ    ioTrap, 6
        .equ    ioVRefNum, 22
        .equ    ioBuffer, 32
        .equ    ioReqCount, 36
        .equ    dCtlPosition, 16
        .equ    _Read, 0xA002
        .equ    _Write, 0xA003

        .section .text.entry, "ax"
        .globl  entry
entry:  move.l  #skip, ILLEGAL_VECTOR
        move.l  #any_trap, LINE_A_VECTOR
        lea     PB, a0
        lea     DCE, a1
        EOP_DISK_OPEN
        move.w  #1, ioVRefNum(a0)
        move.l  #BUFFER, ioBuffer(a0)
        move.l  #CHUNK_SIZE, ioReqCount(a0)
        moveq   #0, d6                  // The position, which wraps as a word.
        moveq   #1, d7                  // The number of the write.

next:   move.w  #_Read, ioTrap(a0)
        bsr.s   transfer
        lea     BUFFER, a2
        move.w  #CHUNK_SIZE / 4 - 1, d0
fill:   move.l  d7, (a2)+
        dbra    d0, fill
        move.w  #_Write, ioTrap(a0)
        bsr.s   transfer
        illegal
        add.w   #CHUNK_SIZE, d6
        addq.l  #1, d7
        bra.s   next

transfer:
        move.l  d6, dCtlPosition(a1)
        EOP_DISK_PRIME
        move.l  d0, d2
        bne.s   failed
        rts
failed: moveq   #RESULT_BYTE << 2, d1
        EOP_CLOCK_PRAM
        EOP_POWER_OFF

// All that the driver needs of Mac OS is memory for one record.
any_trap:
        lea     STATUS_RECORD, a0
skip:   addq.l  #2, 2(sp)
        rte
