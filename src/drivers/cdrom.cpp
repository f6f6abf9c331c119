/*
 * Serves Mac OS's disk and audio calls for CD devices, shifting reads so that the disc seems to
 * begin at its HFS partition. The functions at the end are thin entry points to one shared
 * DriveList, which holds a CDROMDrive for each device. Mounting locks the disc in, reads its table
 * of contents and finds the partition; prime then adds that start to each position, so a new disc
 * must be mounted before it is read. Control codes that the drive does not handle go on to its
 * CDPlayer.
 */
#include "drivers/cdrom.h"

#include "byte_order.h"
#include "cpu/memory.h"
#include "drivers/cdrom_audio.h"
#include "drivers/drives.h"
#include "drivers/icons.h"
#include "host/sys.h"
#include "mac_os.h"

#include <algorithm>
#include <cstring>

namespace {

// Control codes, besides those for audio.
constexpr uint16 kSetPowerMode = 70;
constexpr uint16 kModifyPostEvent = 76;
constexpr uint16 kChangeBlockSize = 79;
constexpr uint16 kSetUserEject = 80;
constexpr uint16 kSetPollFreq = 81;
constexpr uint16 kGetSpindleSpeed = 113;
constexpr uint16 kSetSpindleSpeed = 114;

// Status codes.
constexpr uint16 kGetPowerMode = 70;
constexpr uint16 kGet2KOffset = 95;
constexpr uint16 kGetDriveType = 96;
constexpr uint16 kGetBlockSize = 98;
constexpr uint16 kGetDeviceIdent = 120;
constexpr uint16 kGetCDFeatures = 121;

// A block of the partition map.
constexpr uint32 pmSig = 0;
constexpr uint32 pmPyPartStart = 8;
constexpr uint32 pmParType = 48;
constexpr uint16 pMapSIG = 0x504D;  // 'PM'
constexpr uint32 MAX_MAP_BLOCKS = 64;

constexpr uint32 SECTOR_SIZE = 2048;
// An HFS volume keeps its master directory block in its third 512-byte block, at byte 1024.
constexpr uint32 MASTER_DIRECTORY_POSITION = 2 * BLOCK_SIZE;

constexpr uint8 MAX_POWER_MODE = 3;
constexpr uint16 FASTEST_SPEED = 0x00FF;
constexpr uint16 APPLE_CD_300 = 3;
constexpr uint32 EXTERNAL_SCSI_DRIVE = 0xB01;  // The answer to kDriveInfo.
constexpr uint32 DRIVER_VERSION = 0x05208000;  // 5.2, final.

// Only the length of the read matters; the data is thrown away. A short read counts as failure.
bool can_read_block(void *handle, uint64 position)
{
    uint8 block[BLOCK_SIZE];
    return Sys_read(handle, block, position, BLOCK_SIZE) == int(BLOCK_SIZE);
}

// The byte offset of the disc's HFS partition, or 0. One that would begin past the end of the disc
// is passed over, as a device's end is known only by trying to read there.
uint64 find_hfs_partition(void *handle)
{
    constexpr char HFS_TYPE[] = "Apple_HFS";
    uint8 block[BLOCK_SIZE];
    // A block that is not a map entry is skipped and does not end the search, since block 0 of a
    // partitioned disc is not one. A failed read does end it.
    for (uint32 n = 0; n < MAX_MAP_BLOCKS; n++) {
        if (Sys_read(handle, block, n * BLOCK_SIZE, BLOCK_SIZE) != int(BLOCK_SIZE))
            break;
        // The size includes the closing zero, so all 10 bytes must match and a longer type that
        // merely begins with this name is passed over.
        if (load_be16(block + pmSig) != pMapSIG ||
            std::memcmp(block + pmParType, HFS_TYPE, sizeof HFS_TYPE) != 0)
            continue;
        // The map counts in 512-byte blocks, so a start of 64 means byte 32768. Widening before
        // multiplying matters: block 0x800000 is at 4 GB, which would wrap to 0 in 32 bits.
        const uint64 start = uint64(load_be32(block + pmPyPartStart)) * BLOCK_SIZE;
        if (can_read_block(handle, start))
            return start;
    }
    return 0;
}

// Mac OS sees the HFS partition, if there is one, as the whole disc.
class CDROMDrive final : public DriveInfo {
public:
    explicit CDROMDrive(void *handle) : DriveInfo(handle), player_(handle) {}
    // Releases the lock that mount or kSetUserEject may have left on the device.
    ~CDROMDrive() override { SysAllowRemoval(image_handle); }

    void open() override
    {
        player_.reset_play_mode();
        logical_block_size_ = BLOCK_SIZE;
        offset_in_2k_ = -1;
        power_state_ = 0;
        // This has to be set before the call to mount below, which reads it.
        allow_foreign_mount_ = true;

        // The top bit marks the disk as write-protected.
        mac_write8(status_rec + dsWriteProt, 0x80);
        mac_write8(status_rec + dsSides, 1);
        if (SysIsDiskInserted(image_handle))
            mount();
    }

    void mount() override
    {
        SysPreventRemoval(image_handle);
        set_disk_in_place(DISK_INSERTED);
        player_.read_toc();
        hfs_start_ = find_hfs_partition(image_handle);
        // A start of 0 means that no HFS partition was found. Such a disc is still put forward for
        // mounting, unless kModifyPostEvent has turned that off.
        if (hfs_start_ != 0 || allow_foreign_mount_)
            mount_pending = true;
    }

    int16 prime(uint32 /*pb*/, Transfer request) override
    {
        // The unit is whatever kChangeBlockSize last set: once that is 2048, a request for a
        // single 512-byte block is refused.
        if (!request.is_whole_blocks(logical_block_size_))
            return paramErr;
        // Checked while the position is still as Mac OS gave it, before the partition's start is
        // added.
        const bool is_master_directory =
            request.position == MASTER_DIRECTORY_POSITION && request.count == BLOCK_SIZE;
        request.position += hfs_start_;
        // Taken from the place on the real disc. With the partition at 32768, a read at 1024 lands
        // on 33792, which is 1024 bytes into its sector.
        offset_in_2k_ = int32(request.position % SECTOR_SIZE);

        const int16 result = transfer(request);
        // Only a read error on exactly that block is covered up. Other results, and errors
        // elsewhere, go back unchanged.
        if (result != readErr || !is_master_directory)
            return result;

        // An audio disc has no such block. Given zeros, Mac OS offers the disc to its other file
        // systems; given an error, it would eject it.
        std::ranges::fill(*mac_writable_span(request.buffer, request.count), 0);
        return noErr;
    }

    int16 control(uint16 code, uint32 param) override
    {
        const uint16 word = mac_read16(param);
        switch (code) {
        case kVerify: return has_disk() ? noErr : offLinErr;
        case kFormat: return writErr;
        case kEject:
            // Ejecting an empty drive succeeds and does nothing. Otherwise the lock is lifted
            // before the disk is dropped, and the remembered offset goes with it.
            if (has_disk()) {
                SysAllowRemoval(image_handle);
                eject();
                offset_in_2k_ = -1;
            }
            break;
        case kDriveIcon:
        case kMediaIcon: mac_write32(param, CDROMIconAddr); break;
        case kDriveInfo: mac_write32(param, EXTERNAL_SCSI_DRIVE); break;
        case kSetPowerMode:
            if (mac_read8(param) > MAX_POWER_MODE)
                return paramErr;
            // The mode is only remembered, for kGetPowerMode to give back.
            power_state_ = mac_read8(param);
            break;
        case kModifyPostEvent: allow_foreign_mount_ = word != 0; break;
        case kChangeBlockSize:
            if (word != BLOCK_SIZE && word != SECTOR_SIZE)
                return paramErr;
            logical_block_size_ = word;
            break;
        case kSetUserEject:
            if (!has_disk())
                return offLinErr;
            // Only 1 lets the user take the disc out; other values lock it in.
            if (word == 1)
                SysAllowRemoval(image_handle);
            else
                SysPreventRemoval(image_handle);
            break;
        case kGetSpindleSpeed: mac_write16(param, FASTEST_SPEED); break;
        // Accepted without effect, so kGetSpindleSpeed goes on answering with the fastest speed.
        case kSetSpindleSpeed: break;
        // The player is told whether there is a disc, as most of its calls fail with offLinErr
        // without one.
        default: return player_.control(code, param, has_disk());
        }
        return noErr;
    }

    int16 status(uint16 code, uint32 param) override
    {
        switch (code) {
        // The answer is a byte at param, and the high byte of a big-endian word comes first: mode
        // 3 is written as 0x0300.
        case kGetPowerMode: mac_write16(param, power_state_ << 8); break;
        case kGet2KOffset:
            // An error stands both for no read yet (-1) and for a read that began right on a
            // sector boundary (0).
            if (offset_in_2k_ <= 0)
                return statusErr;
            mac_write16(param, offset_in_2k_);
            break;
        case kGetDriveType: mac_write16(param, APPLE_CD_300); break;
        case kGetBlockSize: mac_write16(param, logical_block_size_); break;
        case kGetDeviceIdent: mac_write32(param, 0); break;
        case kGetCDFeatures: mac_write16(param, 0x0300); break;
        default: return DriveInfo::status(code, param);
        }
        return noErr;
    }

private:
    CDPlayer player_;
    uint32 logical_block_size_ = BLOCK_SIZE;
    int32 offset_in_2k_ = -1;  // Where the last read began within its sector.
    uint64 hfs_start_ = 0;
    uint8 power_state_ = 0;
    // Read only when a disc is mounted, so a change does not affect the one already in place.
    bool allow_foreign_mount_ = true;
};

DriveList drives({.prefs_key = "cdrom",
                  .add_prefs = SysAddCDROMPrefs,
                  .open_host_file = [](const char *path) { return Sys_open(path, true); },
                  .make_drive = make_drive<CDROMDrive>,
                  .ref_num = CDROMRefNum,
                  .polls_for_disks = true});

// Audio players call the driver without knowing a drive number.
DriveInfo *named_or_first_drive(uint32 pb)
{
    // Control and status calls use this fallback; reads go through drives.prime instead.
    DriveInfo *const named = drives.get_drive_info(pb);
    return named ? named : drives.first_drive();
}

}  // namespace

void CDROMInit()
{
    drives.init();
}

void CDROMExit()
{
    drives.exit();
}

int16 CDROMOpen(uint32 /*pb*/, uint32 dce)
{
    return drives.open(dce);
}

int16 CDROMPrime(uint32 pb, uint32 dce)
{
    return drives.prime(pb, dce);
}

int16 CDROMControl(uint32 pb, uint32 dce)
{
    // The codes handled here concern the driver as a whole, so they work without looking up a
    // drive.
    switch (mac_read16(pb + csCode)) {
    case killCode: return noErr;
    case accRun: return drives.acc_run(dce);
    // dCtlDelay is the number of ticks that Mac OS leaves between its periodic calls to the
    // driver.
    case kSetPollFreq: mac_write16(dce + dCtlDelay, mac_read16(pb + csParam)); return noErr;
    default: return drive_control(named_or_first_drive(pb), pb);
    }
}

int16 CDROMStatus(uint32 pb, uint32 /*dce*/)
{
    // Driver gestalt describes the driver and not a disc, so it too is answered without choosing a
    // drive.
    if (mac_read16(pb + csCode) != kDriverGestaltCode)
        return drive_status(named_or_first_drive(pb), pb);
    return drives.gestalt(
        pb, {.version = DRIVER_VERSION, .device_type = fourcc("cdrm"), .wide_positions = false});
}

void CDROMInterrupt()
{
    drives.interrupt();
}

bool CDROMMountVolume(void *fh)
{
    return drives.mount_volume(fh);
}
