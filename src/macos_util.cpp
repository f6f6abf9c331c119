/*
 * Reads and changes Mac OS records directly in the Mac's memory, following queue links as Mac
 * addresses, where 0 means no element.
 */
#include "macos_util.h"

#include "cpu/memory.h"
#include "mac_os.h"

#include <bitset>

namespace {

constexpr uint32 WarmStart = 0x0CFC;
constexpr uint32 DRIVE_NUMBERS = 0x10000;

}  // namespace

bool HasMacStarted()
{
    return mac_read32(WarmStart) == fourcc("WLSC");
}

int FindFreeDriveNumber(int num)
{
    // A queue with more elements than there are drive numbers can only be a loop.
    std::bitset<DRIVE_NUMBERS> taken;
    uint32 element = mac_read32(DrvQHdr + qHead);
    for (uint32 seen = 0; element != 0 && seen < DRIVE_NUMBERS; seen++) {
        taken[mac_read16(element + dQDrive)] = true;
        element = mac_read32(element + qLink);
    }

    // If numbers 1 and 2 are taken, a search from 1 gives 3.
    while (uint32(num) < DRIVE_NUMBERS && taken[num])
        num++;
    return num;
}

void EnqueueMac(uint32 elem, uint32 queue)
{
    mac_write32(elem + qLink, 0);
    const uint32 tail = mac_read32(queue + qTail);
    // An empty queue has no tail to link from, so its head takes the element.
    mac_write32(tail != 0 ? tail + qLink : queue + qHead, elem);
    mac_write32(queue + qTail, elem);
}
