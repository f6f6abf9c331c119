/*
 * Keeps a driver's drives in a linked list and carries each call from Mac OS to the drive that its
 * parameter block names. init opens the host files, open gives each drive its status record and
 * puts it in the drive queue, and prime, control and status then work through that record. Disks
 * are announced in two steps: a drive sets mount_pending, and mount_mountable_volumes later posts
 * the event, first from acc_run and then from the tick. The state of the disk is kept in the Mac's
 * memory, not in the C++ object.
 */
#include "drivers/drives.h"

#include "cpu/memory.h"
#include "drivers/cdrom.h"
#include "drivers/disk.h"
#include "drivers/sony.h"
#include "drivers/toolbox.h"
#include "host/prefs.h"
#include "host/sys.h"
#include "mac_os.h"
#include "macos_util.h"

#include <utility>

namespace {

constexpr uint32 STATUS_RECORD_SIZE = 30;
constexpr uint32 PUBLIC_STATUS_SIZE = 22;  // As much of it as fits into csParam.
// About two seconds at 60 ticks a second.
constexpr int32 TICKS_PER_POLL = 121;

constexpr uint8 aRdCmd = 2;           // The low byte of the Read trap.
constexpr uint16 dNeedTime = 0x2000;  // In dCtlFlags: send the driver accRun calls.
constexpr uint32 diskEvt = 7;

// Parameter block of the driver gestalt.
constexpr uint32 driverGestaltSelector = csParam;
constexpr uint32 driverGestaltResponse = csParam + 4;

}  // namespace

// The drive owns the handle from here on, and its destructor closes it. A fixed device gets the
// largest possible size, so the bounds check in transfer lets its requests through to the host.
DriveInfo::DriveInfo(void *handle)
    : image_handle(handle), write_protected(SysIsReadOnly(handle)),
      disk_size_(SysIsFixedDisk(handle) ? UINT64_MAX : SysGetFileSize(handle))
{
}

DriveInfo::~DriveInfo()
{
    Sys_close(image_handle);
}

int16 DriveInfo::status(uint16 code, uint32 param)
{
    if (code != kDriveStatus)
        return statusErr;
    for (uint32 i = 0; i < PUBLIC_STATUS_SIZE; i++)
        mac_write8(param + i, mac_read8(status_rec + i));
    return noErr;
}

uint8 DriveInfo::disk_in_place() const
{
    // Read afresh each time, because the record is shared with Mac OS. has_disk takes any value
    // but NO_DISK as a disk in place.
    return mac_read8(status_rec + dsDiskInPlace);
}

void DriveInfo::set_disk_in_place(uint8 state) const
{
    mac_write8(status_rec + dsDiskInPlace, state);
}

void DriveInfo::post_disk_event() const
{
    call_trap(trapPostEvent, drive_number, diskEvt);
}

// Only flags the event. The poll posts it in the same pass if it found the disk itself; after a
// mount from elsewhere, it goes out with the next pass.
void DriveInfo::mount_image()
{
    write_protected = SysIsReadOnly(image_handle);
    mac_write8(status_rec + dsWriteProt, write_protected ? 0xFF : 0);
    set_disk_in_place(DISK_INSERTED);
    mount_pending = true;
}

void DriveInfo::eject() const
{
    if (has_disk()) {
        Sys_flush(image_handle);  // For the user, who may take the image away now.
        SysEject(image_handle);
        set_disk_in_place(NO_DISK);
    }
}

int16 DriveInfo::transfer(const Transfer &request) const
{
    const auto [is_read, address, count, position] = request;
    if (!request.is_whole_blocks(BLOCK_SIZE))
        return paramErr;
    if (!is_read && write_protected)
        return wPrErr;
    // Subtracting avoids the overflow that position + count could have with a wide position. On a
    // disk of 1,048,576 bytes, a request for 1,024 at 1,048,064 has only 512 left and is refused.
    if (position > disk_size_ || count > disk_size_ - position)
        return paramErr;
    const auto buffer = is_read ? mac_writable_span(address, count) : mac_span(address, count);
    if (!buffer)
        return paramErr;

    const int64 moved = is_read ? Sys_read(image_handle, buffer->data(), position, count)
                                : Sys_write(image_handle, buffer->data(), position, count);
    // A short transfer counts as a failure too, so the caller never reports part of a request as
    // done.
    if (moved != count)
        return is_read ? readErr : writErr;
    return noErr;
}

void *open_image(const char *preference)
{
    const bool read_only = preference[0] == '*';
    return Sys_open(read_only ? preference + 1 : preference, read_only);
}

void DriveList::init()
{
    exit();
    if (!PrefsFindString(kind_.prefs_key, 0))
        kind_.add_prefs();

    // tail is the empty link that the next drive goes into. A file that does not open leaves it
    // where it is, so the list has no gaps and keeps the order of the preferences.
    std::unique_ptr<DriveInfo> *tail = &first_drive_info_;
    for (int i = 0; const char *preference = PrefsFindString(kind_.prefs_key, i); i++) {
        if (void *handle = kind_.open_host_file(preference)) {
            *tail = kind_.make_drive(handle);
            tail = &(*tail)->next_drive;
        }
    }
}

void DriveList::exit()
{
    // Moving the next drive out first means that each drive is destroyed alone, not through a
    // chain of nested destructors.
    while (first_drive_info_)
        first_drive_info_ = std::move(first_drive_info_->next_drive);
    acc_run_called_ = false;
    tick_count_ = 0;
}

template <class Predicate>
DriveInfo *DriveList::find(Predicate matches) const
{
    DriveInfo *drive = first_drive_info_.get();
    while (drive && !matches(*drive))
        drive = drive->next_drive.get();
    return drive;
}

DriveInfo *DriveList::get_drive_info(uint32 pb) const
{
    // For these calls ioVRefNum holds a drive number. It is widened without a sign, so 0xFFFE is
    // looked up as 65534, not -2.
    const int32 number = int32(mac_read16(pb + ioVRefNum));
    return find(
        [&](const DriveInfo &drive) { return drive.status_rec && drive.drive_number == number; });
}

DriveInfo *DriveList::first_drive() const
{
    return find([](const DriveInfo &drive) { return drive.status_rec != 0; });
}

int16 DriveList::open(uint32 dce)
{
    mac_write32(dce + dCtlPosition, 0);
    acc_run_called_ = false;

    // The records of an earlier Open went with the heap when the Mac restarted.
    for (DriveInfo *drive = first_drive_info_.get(); drive; drive = drive->next_drive.get()) {
        drive->drive_number = FindFreeDriveNumber(1);
        drive->mount_pending = false;
        drive->status_rec = call_trap(trapNewPtrSysClear, STATUS_RECORD_SIZE);
        // A drive without a record stays in the list but is passed over by every lookup for Mac
        // OS, and the Open still succeeds for the others.
        if (!drive->status_rec)
            continue;

        mac_write8(drive->status_rec + dsInstalled, 1);
        drive->open();
        // The drive number goes in the high word and the driver's reference number in the low. The
        // uint16 cast stops a negative reference from overwriting the drive number: drive 3 with
        // -2 gives 0x0003FFFE. The address is that of the queue element inside the record, not of
        // the record.
        call_trap(trapAddDrive, uint32(drive->drive_number) << 16 | uint16(kind_.ref_num),
                  drive->status_rec + dsQLink);
    }
    return noErr;
}

int16 DriveList::prime(uint32 pb, uint32 dce) const
{
    // Cleared first, so that every failure below reports nothing moved. Only a success sets the
    // count and advances the position.
    mac_write32(pb + ioActCount, 0);
    DriveInfo *const drive = get_drive_info(pb);
    if (!drive)
        return nsDrvErr;
    if (!drive->has_disk())
        return offLinErr;

    const uint32 position = mac_read32(dce + dCtlPosition);
    const Transfer request{.is_read = uint8(mac_read16(pb + ioTrap)) == aRdCmd,
                           .buffer = mac_read32(pb + ioBuffer),
                           .count = mac_read32(pb + ioReqCount),
                           .position = position};
    const int16 result = drive->prime(pb, request);
    if (result == noErr) {
        mac_write32(pb + ioActCount, request.count);
        mac_write32(dce + dCtlPosition, position + request.count);
    }
    return result;
}

// The first accRun shows that Mac OS is far enough on to take events. From then on the tick polls.
int16 DriveList::acc_run(uint32 dce)
{
    mount_mountable_volumes();
    // Stops further accRun calls, since interrupt does the polling from here on.
    mac_write16(dce + dCtlFlags, mac_read16(dce + dCtlFlags) & ~dNeedTime);
    acc_run_called_ = true;
    return noErr;
}

void DriveList::interrupt()
{
    // Ticks are not counted until acc_run has been called, so no event is posted before then.
    if (acc_run_called_ && ++tick_count_ >= TICKS_PER_POLL) {
        tick_count_ = 0;
        mount_mountable_volumes();
    }
}

void DriveList::mount_mountable_volumes() const
{
    for (DriveInfo *drive = first_drive_info_.get(); drive; drive = drive->next_drive.get()) {
        if (!drive->status_rec)
            continue;
        // If the host has a disk again, this sets mount_pending, and the exchange below posts its
        // event in the same pass. The exchange also clears the flag, so each mount is announced
        // once.
        if (kind_.polls_for_disks && !drive->has_disk())
            mount_volume(drive->image_handle);
        if (std::exchange(drive->mount_pending, false))
            drive->post_disk_event();
    }
}

bool DriveList::mount_volume(void *fh) const
{
    DriveInfo *const owner = find([&](const DriveInfo &drive) { return drive.image_handle == fh; });
    if (owner && owner->status_rec && SysIsDiskInserted(fh))
        owner->mount();
    // Tells whether the file belongs to this list, not whether a disk was mounted: an owned drive
    // that is still empty also gives true.
    return owner != nullptr;
}

int16 DriveList::gestalt(uint32 pb, const Gestalt &answers) const
{
    // May be null, since most answers describe the driver. Only the "boot" answer uses the number,
    // which is then 0.
    const DriveInfo *const drive = get_drive_info(pb);
    const uint32 number = drive ? drive->drive_number : 0;
    const uint32 response = pb + driverGestaltResponse;

    switch (mac_read32(pb + driverGestaltSelector)) {
    case fourcc("vers"): mac_write32(response, answers.version); break;
    case fourcc("devt"): mac_write32(response, answers.device_type); break;
    case fourcc("intf"): mac_write32(response, fourcc("quil")); break;
    case fourcc("boot"): mac_write32(response, number << 16 | uint16(kind_.ref_num)); break;
    case fourcc("wide"): mac_write16(response, answers.wide_positions ? 0x0100 : 0); break;
    case fourcc("sync"): mac_write32(response, 0x01000000); break;  // Never returns before the end.
    case fourcc("ejec"): mac_write32(response, 0x00030003); break;  // Stays in at a shutdown.
    case fourcc("flus"): mac_write16(response, 0); break;           // Has no cache to flush.
    case fourcc("purg"):
    case fourcc("vmop"): mac_write32(response, 0); break;
    default: return statusErr;
    }
    return noErr;
}

int16 drive_control(DriveInfo *drive, uint32 pb)
{
    return drive ? drive->control(mac_read16(pb + csCode), pb + csParam) : nsDrvErr;
}

int16 drive_status(DriveInfo *drive, uint32 pb)
{
    return drive ? drive->status(mac_read16(pb + csCode), pb + csParam) : nsDrvErr;
}

bool MountVolume(void *fh)
{
    // Stops at the first driver that owns the file.
    return SonyMountVolume(fh) || DiskMountVolume(fh) || CDROMMountVolume(fh);
}
