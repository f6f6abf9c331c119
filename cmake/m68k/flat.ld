/* A program that is copied to LOAD_ADDRESS and called there. */
ENTRY(entry)

SECTIONS
{
    .text LOAD_ADDRESS : { *(.text.entry) *(.text .text.*) *(.rodata .rodata.*) }

    /* The byte at the end makes the zeroed variables part of the file. */
    .data : { *(.data .data.*) *(.got .got.*) *(.bss .bss.* COMMON) BYTE(0) }

    /DISCARD/ : { *(.comment .note.* .eh_frame) }
}
