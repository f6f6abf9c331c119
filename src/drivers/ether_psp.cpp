// The host half of the Ethernet driver. No network is ever opened: nothing is sent, and nothing
// arrives.
#include "drivers/ether.h"

#include "cpu/memory.h"
#include "mac_os.h"

void EtherInit() {}

void EtherExit() {}

void EtherReset() {}

void EtherInterrupt() {}

int16 ether_add_multicast(uint32 /*pb*/)
{
    return noErr;
}

int16 ether_del_multicast(uint32 /*pb*/)
{
    return noErr;
}

int16 ether_attach_ph(uint16 /*type*/, uint32 /*handler*/)
{
    return noErr;
}

int16 ether_detach_ph(uint16 /*type*/)
{
    return noErr;
}

int16 ether_write(uint32 wds)
{
    // The card fills in the source address, which follows the destination's.
    uint32 source = mac_read32(wds + wdsBuffer) + ether_addr.size();
    for (const uint8 byte : ether_addr)
        mac_write8(source++, byte);
    return noErr;
}
