/* A program that is copied to LOAD_ADDRESS and called there. */
ENTRY(entry)

SECTIONS
{
    .text LOAD_ADDRESS : { *(.text.entry) *(.text .text.*) *(.rodata .rodata.*) }

    /* Position-independent code reaches the entries of .got from _GLOBAL_OFFSET_TABLE_, which the
       linker puts at the start of .got.plt, so .got must follow it, as the toolchain's own script
       has it. The byte at the end makes the zeroed variables part of the file. */
    .data : {
        *(.data .data.*)
        *(.got.plt) *(.igot.plt) *(.got) *(.igot)
        *(.bss .bss.* COMMON)
        BYTE(0)
    }

    /DISCARD/ : { *(.comment .note.* .eh_frame) }
}
