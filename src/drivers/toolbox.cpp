/*
 * Runs traps with a fresh set of 68k registers, and stores lists of bytes or words at consecutive
 * Mac addresses.
 */
#include "drivers/toolbox.h"

#include "cpu/glue.h"
#include "cpu/memory.h"

uint32 call_trap(uint16 trap, uint32 d0, uint32 a0)
{
    // Registers other than D0 and A0 go in as zero.
    M68kRegisters r{};
    r.data_regs[0] = d0;
    r.addr_regs[0] = a0;
    Execute68kTrap(trap, &r);
    return r.addr_regs[0];
}

void mac_write_bytes(uint32 address, std::initializer_list<uint8> bytes)
{
    for (const uint8 byte : bytes)
        mac_write8(address++, byte);
}

void mac_write_words(uint32 address, std::span<const uint16> words)
{
    for (const uint16 word : words) {
        mac_write16(address, word);
        address += 2;
    }
}
