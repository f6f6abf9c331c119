/*
 * Passes Mac OS's Open, Prime, Control and Status calls to one shared DriveList, which finds the
 * drive and calls back into HardDisk for what is particular to a hard disk. HardDisk counts the
 * blocks in the host file and copies the count into the drive queue element for Mac OS to read.
 * DiskInit has to build the list before DiskOpen, which would otherwise find no drives to install.
 */
#include "drivers/disk.h"

#include "cpu/memory.h"
#include "drivers/drives.h"
#include "drivers/icons.h"
#include "host/sys.h"
#include "mac_os.h"

namespace {

constexpr uint16 kGetPartitionSize = 24;
constexpr uint16 kUseWidePositioning = 0x0100;  // In ioPosMode.

// With this qType, the drive queue element ends in the number of blocks, low word first.
constexpr uint16 SIZED_DRIVE = 1;
constexpr uint32 dQDrvSz = 18;
constexpr uint32 dQDrvSz2 = 20;

// Answers to kDriveInfo.
constexpr uint32 REMOVABLE_SCSI_DRIVE = 0x201;
constexpr uint32 FIXED_SCSI_DRIVE = 0x601;

constexpr uint32 DRIVER_VERSION = 0x01008000;  // 1.0, final.

class HardDisk final : public DriveInfo {
public:
    using DriveInfo::DriveInfo;

    // DriveList::open calls this before it adds the drive to the queue, so the size is in place
    // when Mac OS first sees the element. A removable drive without a disk keeps the NO_DISK of
    // its cleared record and is left to the poll.
    void open() override
    {
        mac_write16(status_rec + dsQType, SIZED_DRIVE);
        const bool fixed = SysIsFixedDisk(image_handle);
        if (fixed || SysIsDiskInserted(image_handle)) {
            set_disk_in_place(fixed ? DISK_FIXED : DISK_INSERTED);
            mac_write8(status_rec + dsWriteProt, write_protected ? 0x80 : 0);
            measure();
            mount_pending = true;
        }
        publish_size();
    }

    void mount() override
    {
        mount_image();
        measure();
        publish_size();
    }

    int16 prime(uint32 pb, Transfer request) override
    {
        // A wide call has a 64-bit position in its parameter block, which replaces the 32-bit one
        // that DriveList::prime took from dCtlPosition. A high long of 1 and a low long of 0x200
        // give 0x100000200, just past 4 GB.
        if (mac_read16(pb + ioPosMode) & kUseWidePositioning) {
            request.position =
                uint64(mac_read32(pb + ioWPosOffset)) << 32 | mac_read32(pb + ioWPosOffset + 4);
        }
        return transfer(request);
    }

    int16 control(uint16 code, uint32 param) override
    {
        const bool fixed = disk_in_place() == DISK_FIXED;
        const int16 presence = has_disk() ? noErr : offLinErr;

        switch (code) {
        case kVerify: return presence;
        case kFormat: return write_protected ? wPrErr : presence;  // An image has no tracks to lay.
        case kEject:
            // Mac OS has unmounted the volume by now. One that cannot leave is mounted again.
            if (fixed)
                post_disk_event();
            else
                eject();
            return noErr;
        case kDriveIcon:
        case kMediaIcon: mac_write32(param, DiskIconAddr); return noErr;
        case kDriveInfo:
            mac_write32(param, fixed ? FIXED_SCSI_DRIVE : REMOVABLE_SCSI_DRIVE);
            return noErr;
        case kGetPartitionSize:
            if (has_disk())
                mac_write32(param, block_count_);
            return presence;
        default: return controlErr;
        }
    }

private:
    // The division drops a partial last block: if blocks have 512 bytes, a file of 1,300 bytes
    // counts as 2.
    void measure() { block_count_ = SysGetFileSize(image_handle) / BLOCK_SIZE; }

    void publish_size() const
    {
        // The 16-bit write keeps the low word alone: 200,000 blocks, or 0x30D40, are stored as
        // 0x0D40 and then 3.
        mac_write16(status_rec + dQDrvSz, block_count_);
        mac_write16(status_rec + dQDrvSz2, block_count_ >> 16);
    }

    uint32 block_count_ = 0;
};

DriveList drives({.prefs_key = "disk",
                  .add_prefs = SysAddDiskPrefs,
                  .open_host_file = open_image,
                  .make_drive = make_drive<HardDisk>,
                  .ref_num = DiskRefNum,
                  .polls_for_disks = true});

}  // namespace

void DiskInit()
{
    drives.init();
}

void DiskExit()
{
    drives.exit();
}

int16 DiskOpen(uint32 /*pb*/, uint32 dce)
{
    return drives.open(dce);
}

int16 DiskPrime(uint32 pb, uint32 dce)
{
    return drives.prime(pb, dce);
}

int16 DiskControl(uint32 pb, uint32 dce)
{
    // Both of these codes concern the whole driver, so they are answered before a drive is looked
    // up. killCode has nothing to stop, since a transfer is over before prime returns.
    switch (mac_read16(pb + csCode)) {
    case killCode: return noErr;
    case accRun: return drives.acc_run(dce);
    default: return drive_control(drives.get_drive_info(pb), pb);
    }
}

int16 DiskStatus(uint32 pb, uint32 /*dce*/)
{
    DriveInfo *const drive = drives.get_drive_info(pb);
    if (mac_read16(pb + csCode) != kDriverGestaltCode)
        return drive_status(drive, pb);

    // A call that names no known drive is still answered, as for a fixed disk.
    const bool removable = drive && drive->disk_in_place() != DISK_FIXED;
    return drives.gestalt(pb, {.version = DRIVER_VERSION,
                               .device_type = removable ? fourcc("rdsk") : fourcc("disk"),
                               .wide_positions = true});
}

void DiskInterrupt()
{
    drives.interrupt();
}

bool DiskMountVolume(void *fh)
{
    return drives.mount_volume(fh);
}
