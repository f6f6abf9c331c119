/*
 * Turns hexadecimal text into bytes, and copies bytes to and from Mac memory one at a time through
 * mac_read8 and mac_write8.
 */
#include "support/bytes.h"

#include "cpu/memory.h"

Bytes hex(const std::string &digits)
{
    std::string packed = digits;
    std::erase(packed, ' ');
    Bytes bytes;
    // "41F9" gives 0x41, then 0xF9.
    for (std::size_t i = 0; i < packed.size(); i += 2)
        bytes.push_back(std::stoi(packed.substr(i, 2), nullptr, 16));
    return bytes;
}

Bytes peek(uint32 address, std::size_t size)
{
    Bytes bytes(size);
    for (uint8 &byte : bytes)
        byte = mac_read8(address++);
    return bytes;
}

void poke(uint32 address, const Bytes &bytes)
{
    for (const uint8 byte : bytes)
        mac_write8(address++, byte);
}
