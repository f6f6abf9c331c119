// The fixed places of a 32-bit clean ROM.
#include "layout.inc"

.macro  resource type, id, data, next
        .long   0, 0, \next - rom, \data - rom
        .ascii  "\type"
        .word   \id
.endm

        header  0x067C, resources

        .org    0x2A
reset:  jsr     init_system
        go_to   0x8C
        hardware 4                      // Becomes the machine reset, and a jump to 0xBA.
        .org    0xBA
        movem.l d0-d2/a0-a1/a6,reset_registers
        hardware 17
        bsr     identify_cpu
        move.l  d7,cpu_type
        move.l  a6,a4
        go_to   0x10E
        hardware 2                      // Leaves the top of memory in A6.
        move.l  a6,memory_top
        go_to   0x190
        hardware 2
        bsr     size_memory
        bsr     time_loops
        bsr     init_scc
        jsr     init_via2
        go_to   0x226
        lea     rom,a0
        hardware 2
        lea     rom,a0
        hardware 2
        go_to   0x2EE
        lea     rom,a0
        hardware 2
        jmp     main

        .org    0x490
size_memory:
        hardware 12

        .org    0x7C0
identify_cpu:
        hardware 2

        .org    0x800
time_loops:
        hardware 13

        .org    0xA00
init_scc:
        btst    #1,0x0DD1.w
        beq.s   .+6
        hardware 3

        .org    0x113E
install_drivers:
        move.l  4(sp),a0
        hardware 5
        nop
        nop
        hardware 1
        rts

        .org    0x3400
        .globl  universal_info
universal_info:
        .long   decoder_info - universal_info, 0, 0, slot_table - universal_info
        .long   0xDC000505, 0x3FFF0100
        .ascii  "baseextr"              // The machine reset hands these back in D0 and D1.
        .globl  decoder_info
decoder_info:
        .long   0
slot_table:
        .space  16

// The MMU's set-up has only to be found.
        .org    0x4000
        cmpi.w  #3,d7
        bhi.w   .-0x100
        hardware 3
        cmpi.b  #1,-26(a6)
        bne.s   .+14
        movem.l -24(a5),d0-d2/d7/a0-a1

        .org    0x9BC0
level_1_interrupt:
        movem.l d0-d1/a0-a1,-(sp)
        hardware 5
        bra     service_via

        .org    0xA000
init_via2:
        move.l  0x0CEC.w,a0
        move.b  #0x90,19(a0)
        hardware 1

        .org    0xA294
        jmp     leave_interrupt
service_via:
        hardware 3                      // Goes back to 0xA294 unless there was a tick.
        jmp     count_tick

// The rest is found through the trap table and the resource list, so it could lie anywhere.
        .org    0x20000
        trap_table

SCSIDispatch:   hardware 3
PutScrap:       hardware 1
BlockMove:      hardware 3
ClkNoMem:       hardware 2
InsTime:        hardware 2
RmvTime:        hardware 6
PrimeTime:      hardware 8              // Microseconds is put behind it.
PowerOff:       hardware 1
ADBOp:          hardware 27

resources:
        .long   1f - rom
1:      resource PACK, 4, package, 2f
2:      resource SERD, 0, serial_drivers, 3f
3:      resource DRVR, 4, floppy_driver, rom

package:        hardware 1
serial_drivers: hardware 0x280
floppy_driver:  hardware 0x680
