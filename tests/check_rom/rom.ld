/* A ROM of 512 KB. The C code lies above all that the emulator searches or patches. */
ENTRY(reset)

SECTIONS
{
    .rom LOAD_ADDRESS : {
        *(.layout)
        . = 0x60000;
        *(.text .text.* .rodata .rodata.*)
        . = 0x80000;
        rom_end = .;
    }

    .bss 0x2000 (NOLOAD) : {
        variables_start = .;
        *(.bss .bss.* COMMON)
        variables_end = .;
    }
    .data : { *(.data .data.*) }

    /DISCARD/ : { *(.comment .note.* .eh_frame) }
}

ASSERT(SIZEOF(.data) == 0, "Variables start as zero: nothing copies other values out of the ROM")
ASSERT(variables_end < 0xC000, "The variables leave no room for the stack below 0x10000")

/* Low memory. */
vectors = 0x0000;
UTableBase = 0x011C;
Ticks = 0x016A;
DrvQHdr = 0x0308;
JIODone = 0x08FC;
ADBBase = 0x0CF8;
WarmStart = 0x0CFC;
TimeDBRA = 0x0D00;
PhysicalRAMSize = 0x1EF8;
