/*
 * Writes driver images into the ROM while it is being patched, and later has the running Mac OS
 * install drivers from them. The planting half records where its area starts in sony_offset or
 * serd_offset. The installing half adds that offset to the ROM base to find the same images again,
 * so planting has to come first. Both halves read the same Driver constants, which keeps offsets,
 * flags and reference numbers in step.
 */
#include "rom/rom_drivers.h"

#include "cpu/memory.h"
#include "drivers/icons.h"
#include "drivers/toolbox.h"
#include "host/prefs.h"
#include "mac_os.h"
#include "machine.h"
#include "rom/driver_image.h"
#include "rom/emul_op.h"
#include "rom/rom_patches.h"

namespace {

constexpr uint16 trapOpen = 0xA000;
constexpr uint16 trapHLock = 0xA029;
constexpr uint16 trapMicroseconds = 0xA093;
constexpr uint16 trapSetOSTrapAddress = 0xA247;
constexpr uint16 trapDrvrInstall = 0xA43D;
constexpr uint16 trapDrvrInstallKeepA0 = 0xA53D;  // Leaves the new entry's handle in A0.

struct Driver {
    const char *name;
    uint16 flags;
    int16 ref_num;
    uint32 offset;  // In its area.
};

// The offsets leave each image 0x100 bytes: ".AppleCD" starts at 0x200 and must end before
// CHECK_LOAD_GLUE at 0x300.
constexpr Driver sony_driver = {".Sony", 0x6F00, SonyRefNum, 0x000};
constexpr Driver disk_driver = {".Disk", 0x6F04, DiskRefNum, 0x100};
constexpr Driver cdrom_driver = {".AppleCD", 0x6D04, CDROMRefNum, 0x200};

constexpr Driver ain_driver = {".AIn", 0x4D00, -6, 0x100};
constexpr Driver aout_driver = {".AOut", 0x4E00, -7, 0x200};
constexpr Driver bin_driver = {".BIn", 0x4D00, -8, 0x300};
constexpr Driver bout_driver = {".BOut", 0x4E00, -9, 0x400};

// In the order of their port numbers.
constexpr Driver SERIAL_DRIVERS[] = {ain_driver, aout_driver, bin_driver, bout_driver};
constexpr uint8 SERIAL_VERSION = 9;
constexpr uint32 SERD_ENTRY = 0x0C;  // Where Mac OS enters the 'SERD' resource.

// A storage driver's operations are numbered Open, Prime, Control, Status.
void plant_storage_driver(CodeWriter &rom, const Driver &driver, uint16 open)
{
    DriverImage image(rom.at(sony_offset).skip(driver.offset), driver.flags, driver.name);
    image.begin(drvrOpen).put(open, RTS);
    image.begin(drvrPrime).put(open + 1);
    image.complete();
    image.begin(drvrCtl).put(open + 2);
    image.complete_unless_killing();
    image.begin(drvrStatus).put(open + 3);
    image.put_completion();
    image.put_refusing_close();
}

void plant_serial_driver(CodeWriter &rom, const Driver &driver, int8 port)
{
    // Puts the port number in D0 ahead of each operation, because the four drivers share one set
    // of operations: ".BIn", third in the list, loads 2.
    const uint16 load_port = moveq(port, 0);
    DriverImage image(rom.at(serd_offset).skip(driver.offset), driver.flags, driver.name);
    // Lands where the image's constructor left the writer, so it must come before the first begin.
    rom.put_byte(SERIAL_VERSION);
    image.begin(drvrOpen).put(load_port, EOP_SERIAL_OPEN, RTS);
    image.begin(drvrPrime).put(load_port, EOP_SERIAL_PRIME);
    image.complete();
    image.begin(drvrCtl).put(load_port, EOP_SERIAL_CONTROL);
    image.complete_unless_killing();
    image.begin(drvrStatus).put(load_port, EOP_SERIAL_STATUS);
    image.complete();
    image.begin(drvrClose).put(load_port, EOP_SERIAL_CLOSE, RTS);
    image.put_completion();
}

// Gives the Mac address of the copy.
uint32 plant_icon(CodeWriter &rom, const DriveIcon &icon, uint32 offset)
{
    rom.at(sony_offset).skip(offset).put_bytes(icon);
    return machine().rom_base + sony_offset + offset;
}

// Locks a new device control entry and points it at its driver. Gives the entry's address.
uint32 fill_in_entry(uint32 handle, uint32 image, const Driver &driver)
{
    // The entry is a relocatable block. Unless it is locked before its address is read, it could
    // move and leave dce stale.
    call_trap(trapHLock, 0, handle);
    const uint32 dce = mac_read32(handle);
    mac_write32(dce + dCtlDriver, image);
    mac_write16(dce + dCtlFlags, driver.flags);
    return dce;
}

void install_and_open(const Driver &driver, uint32 pb)
{
    const uint32 image = machine().rom_base + sony_offset + driver.offset;
    call_trap(trapDrvrInstall, driver.ref_num, image);
    // Reference numbers are the complement of the unit number: -6 gives unit 5, whose handle lies
    // 20 bytes into the unit table.
    const uint32 unit = ~driver.ref_num;
    fill_in_entry(mac_read32(mac_read32(UTableBase) + unit * 4), image, driver);

    // Open finds a driver by name, and the name is read from the image itself. Setting it anew
    // each time lets one parameter block serve both drivers.
    mac_write32(pb + ioNamePtr, image + drvrName);
    call_trap(trapOpen, 0, pb);
}

}  // namespace

void plant_storage_drivers(CodeWriter &rom, uint32 area)
{
    // Must be set first, since the images and icons below are placed relative to it.
    sony_offset = area;
    plant_storage_driver(rom, sony_driver, EOP_SONY_OPEN);
    plant_storage_driver(rom, disk_driver, EOP_DISK_OPEN);
    plant_storage_driver(rom, cdrom_driver, EOP_CDROM_OPEN);

    SonyDiskIconAddr = plant_icon(rom, SonyDiskIcon, 0x400);
    SonyDriveIconAddr = plant_icon(rom, SonyDriveIcon, 0x600);
    DiskIconAddr = plant_icon(rom, DiskIcon, 0x800);
    CDROMIconAddr = plant_icon(rom, CDROMIcon, 0xA00);
}

void plant_serial_drivers(CodeWriter &rom, uint32 area)
{
    serd_offset = area;
    // Takes four bytes, 0x0C to 0x0F, well short of the first image at 0x100.
    rom.at(area).skip(SERD_ENTRY).put(EOP_INSTALL_SERD, RTS);
    int8 port = 0;
    for (const Driver &driver : SERIAL_DRIVERS)
        plant_serial_driver(rom, driver, port++);
}

void InstallDrivers(uint32 pb)
{
    call_trap(trapSetOSTrapAddress, trapMicroseconds, machine().rom_base + microseconds_offset);
    install_and_open(disk_driver, pb);
    if (!PrefsFindBool("nocdrom"))
        install_and_open(cdrom_driver, pb);
}

void InstallSERD()
{
    for (const Driver &driver : SERIAL_DRIVERS) {
        const uint32 image = machine().rom_base + serd_offset + driver.offset;
        // This form of the trap hands back the entry's handle, so the unit table need not be
        // searched as in install_and_open.
        const uint32 handle = call_trap(trapDrvrInstallKeepA0, driver.ref_num, image);
        const uint32 dce = fill_in_entry(handle, image, driver);
        mac_write16(dce + dCtlQHdr + qFlags, SERIAL_VERSION);
    }
}
