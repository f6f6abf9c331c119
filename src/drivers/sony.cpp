#include "drivers/sony.h"

#include "cpu/memory.h"
#include "drivers/drives.h"
#include "drivers/icons.h"
#include "host/sys.h"
#include "mac_os.h"

namespace {

constexpr int16 verErr = -84;

// Control codes.
constexpr uint16 kSetTagBuffer = 8;
constexpr uint16 kTrackCache = 9;
constexpr uint16 kFormatAndCopy = 0x5343;  // 'SC'. As a Status code, asks for the format byte.
constexpr uint32 COPY_SOURCE = 2;          // In its csParam, after a word that is not used.

// Status codes.
constexpr uint16 kReturnFormatList = 6;
constexpr uint16 kMFMStatus = 10;
constexpr uint16 kDuplicatorVersion = 0x4456;  // 'DV'

// The floppy driver's own fields of the status record, each a flag.
constexpr uint32 dsTwoSideFmt = 18;
constexpr uint32 dsNewIntf = 19;
constexpr uint32 dsMFMDrive = 22;
constexpr uint32 dsMFMDisk = 23;
constexpr uint32 dsTwoMegFmt = 24;

// Low-memory globals.
constexpr uint32 SonyVars = 0x0134;
constexpr uint32 DskErr = 0x0142;
constexpr uint32 BufTgFNum = 0x02FC;  // The twelve tag bytes of the block last read.
constexpr uint32 TAG_SIZE = 12;

// Units, whose entries in the unit table are longs.
constexpr uint32 HD20_UNIT = 1;
constexpr uint32 SONY_UNIT = 4;

constexpr uint8 DRIVER_VERSION = 3;
constexpr uint16 DUPLICATOR_VERSION = 0x0410;  // The answer to kDuplicatorVersion.

// Answers to kDriveInfo.
constexpr uint32 INTERNAL_SUPERDRIVE = 0x004;
constexpr uint32 EXTERNAL_SUPERDRIVE = 0x104;

// Every disk is said to be of 1440 KB, whatever the size of its image.
constexpr uint32 TRACKS = 80;
constexpr uint32 SIDES = 2;
constexpr uint32 SECTORS_PER_TRACK = 18;
constexpr uint32 DISK_BLOCKS = TRACKS * SIDES * SECTORS_PER_TRACK;
constexpr uint32 FORMAT_FLAGS = 0xD0 | SIDES;  // The geometry is valid, current and high density.

// csParam holds the room in the caller's list, which becomes the number of entries, and the list's
// address. An entry gives the number of blocks, and then the geometry.
int16 list_formats(uint32 param)
{
    constexpr uint32 ROOM = 0;
    constexpr uint32 LIST = 2;
    constexpr uint32 GEOMETRY = 4;
    constexpr uint32 ENTRY_SIZE = 8;
    const uint32 list = mac_read32(param + LIST);
    if (mac_read16(param + ROOM) == 0 || !mac_writable_span(list, ENTRY_SIZE))
        return paramErr;
    mac_write16(param + ROOM, 1);
    mac_write32(list, DISK_BLOCKS);
    mac_write32(list + GEOMETRY, FORMAT_FLAGS << 24 | SECTORS_PER_TRACK << 16 | TRACKS);
    return noErr;
}

class FloppyDrive final : public DriveInfo {
public:
    using DriveInfo::DriveInfo;

    void open() override
    {
        for (const uint32 flag :
             {dsSides, dsTwoSideFmt, dsNewIntf, dsMFMDrive, dsMFMDisk, dsTwoMegFmt})
            mac_write8(status_rec + flag, 0xFF);
        if (SysIsDiskInserted(image_handle))
            mount();
    }

    void mount() override { mount_image(); }

    int16 prime(uint32 /*pb*/, Transfer request) override
    {
        set_disk_in_place(DISK_IN_USE);
        const int16 result = transfer(request);
        if (result == noErr && request.is_read) {
            for (uint32 i = 0; i < TAG_SIZE; i += 4)  // An image holds no tags.
                mac_write32(BufTgFNum + i, 0);
        }
        return result;
    }

    int16 control(uint16 code, uint32 param) override
    {
        switch (code) {
        case kVerify: return has_disk() ? noErr : verErr;
        case kFormat: return format();
        case kFormatAndCopy: return write_whole_disk(mac_read32(param + COPY_SOURCE));
        case kEject: eject(); break;
        case kSetTagBuffer: break;  // An image holds no tags to put there.
        case kDriveIcon: mac_write32(param, SonyDriveIconAddr); break;
        case kMediaIcon: mac_write32(param, SonyDiskIconAddr); break;
        case kDriveInfo:
            mac_write32(param, drive_number == 1 ? INTERNAL_SUPERDRIVE : EXTERNAL_SUPERDRIVE);
            break;
        default: return controlErr;
        }
        return noErr;
    }

    int16 status(uint16 code, uint32 param) override
    {
        switch (code) {
        case kReturnFormatList: return list_formats(param);
        case kMFMStatus:
            // The three MFM flags, and then the kind of controller: a SWIM.
            mac_write32(param, (mac_read32(status_rec + dsMFMDrive) & 0xFFFFFF00) | 0xFE);
            break;
        case kDuplicatorVersion: mac_write16(param, DUPLICATOR_VERSION); break;
        case kFormatAndCopy: mac_write8(param, 0x22); break;  // Two sides, 512-byte sectors.
        default: return DriveInfo::status(code, param);
        }
        return noErr;
    }

private:
    int16 format() const
    {
        if (write_protected)
            return wPrErr;
        if (!has_disk())
            return offLinErr;
        return SysFormat(image_handle) ? noErr : writErr;
    }

    // Only to a disk of 1440K or more: a smaller image answers paramErr, and never grows.
    int16 write_whole_disk(uint32 buffer) const
    {
        if (!has_disk())
            return offLinErr;
        return transfer(
            {.is_read = false, .buffer = buffer, .count = DISK_BLOCKS * BLOCK_SIZE, .position = 0});
    }
};

DriveList drives({.prefs_key = "floppy",
                  .add_prefs = SysAddFloppyPrefs,
                  .open_host_file = open_image,
                  .make_drive = make_drive<FloppyDrive>,
                  .ref_num = SonyRefNum,
                  .polls_for_disks = false});

}  // namespace

void SonyInit()
{
    drives.init();
}

void SonyExit()
{
    drives.exit();
}

int16 SonyOpen(uint32 /*pb*/, uint32 dce)
{
    const uint32 flags = dce + dCtlQHdr + qFlags;
    mac_write16(flags, (mac_read16(flags) & 0xFF00) | DRIVER_VERSION);

    // The ROM's own driver also answers for the Hard Disk 20.
    const uint32 unit_table = mac_read32(UTableBase);
    mac_write32(unit_table + 4 * HD20_UNIT, mac_read32(unit_table + 4 * SONY_UNIT));

    mac_write32(SonyVars, 0xDEADBEEF);  // There are no variables, but the pointer must look set.
    mac_write16(DskErr, noErr);
    return drives.open(dce);
}

int16 SonyPrime(uint32 pb, uint32 dce)
{
    return drives.prime(pb, dce);
}

int16 SonyControl(uint32 pb, uint32 dce)
{
    switch (mac_read16(pb + csCode)) {
    case killCode: return qErr;
    case kTrackCache: return noErr;
    case accRun: return drives.acc_run(dce);
    default: return drive_control(drives.get_drive_info(pb), pb);
    }
}

int16 SonyStatus(uint32 pb, uint32 /*dce*/)
{
    return drive_status(drives.get_drive_info(pb), pb);
}

void SonyInterrupt()
{
    drives.interrupt();
}

bool SonyMountVolume(void *fh)
{
    return drives.mount_volume(fh);
}
