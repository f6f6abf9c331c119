#include "rom/clock_chip.h"

#include "host/host_time.h"
#include "host/xpram.h"
#include "machine.h"

namespace {

constexpr uint32 READ = 0x80;
constexpr uint32 EXTENDED_MASK = 0x78;
constexpr uint32 EXTENDED = 0x38;

// Bytes of extended parameter RAM that must agree with the emulated machine.
constexpr uint8 MISC_SETTINGS = 0x08;
constexpr uint8 MEMORY_MODE = 0x8A;
constexpr uint8 NETWORK_CHOICE = 0xE0;

constexpr uint8 SOUND_VOLUME = 0x07;    // In MISC_SETTINGS.
constexpr uint8 ADDRESS_32_BIT = 0x05;  // In MEMORY_MODE.

// While no network has been chosen, Mac OS is told of the Ethernet card's sResource, as it would
// otherwise fall back on LocalTalk and the serial chip.
constexpr uint8 DEFAULT_NETWORK[] = {0x00, 0xF1, 0x00, 0x0A};

uint8 read_extended(uint8 address)
{
    if (address == MISC_SETTINGS && machine().rom_version != ROM_VERSION_32)
        return XPRAM[address] & ~SOUND_VOLUME;
    if (address == MEMORY_MODE)
        return XPRAM[address] | ADDRESS_32_BIT;

    const uint32 network_byte = address - NETWORK_CHOICE;
    const bool network_chosen = XPRAM[NETWORK_CHOICE] != 0 || XPRAM[NETWORK_CHOICE + 1] != 0;
    if (network_byte < sizeof DEFAULT_NETWORK && !network_chosen)
        return DEFAULT_NETWORK[network_byte];
    return XPRAM[address];
}

uint32 extended_command(uint32 command, uint32 data)
{
    const auto address = uint8(command << 5 | (command >> 10 & 0x1F));
    if (command & READ)
        return read_extended(address);

    if (address == MEMORY_MODE && !machine().twenty_four_bit)
        data |= ADDRESS_32_BIT;
    XPRAM[address] = uint8(data);
    return data;
}

// Registers 0 to 7 are the seconds, twice over, and cannot be set. 12 to 15 control the chip
// itself. The others are the original twenty bytes of parameter RAM.
uint32 classic_command(uint32 command, uint32 data)
{
    const uint32 number = command >> 2 & 0x1F;
    if (number < 8)
        return command & READ ? uint8(TimerDateTime() >> number % 4 * 8) : data;
    if (number >= 12 && number < 16)
        return data;

    if (command & READ)
        return XPRAM[number];
    XPRAM[number] = uint8(data);
    return data;
}

}  // namespace

uint32 clock_chip_command(uint32 command, uint32 data)
{
    return (command & EXTENDED_MASK) == EXTENDED ? extended_command(command, data)
                                                 : classic_command(command, data);
}
