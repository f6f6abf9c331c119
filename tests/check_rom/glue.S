// What C cannot say: exceptions, and routines that take their arguments in registers.

        .text

.macro  routine name
        .globl  \name
\name:
.endm

// Defines name_glue, which calls the C function with a pointer to its Registers.
.macro  glue name
routine \name\()_glue
        lea     \name,a2
        bra     call_c
.endm

        glue    open_driver
        glue    call_driver
        glue    new_pointer
        glue    install_driver
        glue    set_trap_address
        glue    add_drive
        glue    post_event
        glue    do_vbl_task
        glue    timer_task
        glue    keyboard_service
        glue    mouse_service

call_c: movem.l d0-d1/a0,-(sp)
        move.l  sp,-(sp)
        jsr     (a2)
        addq.l  #4,sp
        movem.l (sp)+,d0-d1/a0
routine do_nothing
        rts

// Knows the operating system's traps only. They get the trap word in D1, and return D0, and A0 too
// if bit 8 is set.
routine dispatch_trap
        movem.l d1-d2/a0-a2,-(sp)
        move.l  22(sp),a2
        move.w  (a2)+,d1
        move.l  a2,22(sp)
        moveq   #0,d2
        move.b  d1,d2
        lsl.w   #2,d2
        lea     os_traps,a2
        move.l  (a2,d2.w),a2
        move.w  d1,-(sp)
        jsr     (a2)
        move.w  (sp)+,d1
        btst    #8,d1
        beq.s   1f
        move.l  a0,8(sp)
1:      movem.l (sp)+,d1-d2/a0-a2
        rte

routine count_tick
        addq.l  #1,Ticks
routine leave_interrupt
        movem.l (sp)+,d0-d1/a0-a1
        rte

// Completes the request at the head of the queue of the driver in A1.
routine io_done
        move.l  8(a1),a0                // dCtlQHdr.qHead
        move.w  d0,16(a0)               // ioResult
        rts

// uint8_t clock_chip(uint32_t command, uint32_t data)
routine clock_chip
        movem.l d2/a5,-(sp)
        movem.l 12(sp),d1-d2
        lea     1f(pc),a5
        jmp     ClkNoMem
1:      move.l  d2,d0
        movem.l (sp)+,d2/a5
        rts

routine fatal_error
        .word   0x7101                  // Asks the emulator to stop.
