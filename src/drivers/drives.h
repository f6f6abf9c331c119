// What the floppy, hard-disk and CD-ROM drivers have in common: a list of drives, each with a host
// file and a status record in the Mac's system heap, and the way that their disks get mounted.
#pragma once

#include "mac_os.h"
#include "types.h"

#include <memory>

// Drive status record (DrvSts). It holds the drive's element of the drive queue.
constexpr uint32 dsWriteProt = 2;
constexpr uint32 dsDiskInPlace = 3;
constexpr uint32 dsInstalled = 4;
constexpr uint32 dsSides = 5;
constexpr uint32 dsQLink = 6;
constexpr uint32 dsQType = 10;

// Values of dsDiskInPlace.
enum : uint8 { NO_DISK = 0, DISK_INSERTED = 1, DISK_IN_USE = 2, DISK_FIXED = 8 };

// Control and Status codes that all three drivers know.
constexpr uint16 kVerify = 5;
constexpr uint16 kFormat = 6;
constexpr uint16 kEject = 7;
constexpr uint16 kDriveIcon = 21;
constexpr uint16 kMediaIcon = 22;
constexpr uint16 kDriveInfo = 23;
constexpr uint16 kDriveStatus = 8;
constexpr uint16 kDriverGestaltCode = 43;

// A read or a write as Mac OS asked for it. Nothing in it has been checked.
struct Transfer {
    bool is_read;
    uint32 buffer;
    uint32 count;
    uint64 position;

    // A block's size is a power of two.
    bool is_whole_blocks(uint32 block_size) const
    {
        return ((count | position) & (block_size - 1)) == 0;
    }
};

// One drive. Its virtual functions are called only while it has a status record.
class DriveInfo {
public:
    explicit DriveInfo(void *handle);
    virtual ~DriveInfo();
    DriveInfo(const DriveInfo &) = delete;
    DriveInfo &operator=(const DriveInfo &) = delete;

    // Fills in a new status record.
    virtual void open() = 0;

    // Takes note of the disk that the host has in the drive.
    virtual void mount() = 0;

    // Called only with a disk in place.
    virtual int16 prime(uint32 pb, Transfer request) = 0;

    // These take the csCode, and the address of csParam.
    virtual int16 control(uint16 code, uint32 param) = 0;
    virtual int16 status(uint16 code, uint32 param);

    uint8 disk_in_place() const;
    bool has_disk() const { return disk_in_place() != NO_DISK; }
    void post_disk_event() const;

    std::unique_ptr<DriveInfo> next_drive;
    void *const image_handle;
    int32 drive_number = 0;
    uint32 status_rec = 0;  // 0 before Open, and when Mac OS had no memory for it.
    bool mount_pending = false;
    bool write_protected;

protected:
    void set_disk_in_place(uint8 state) const;
    void mount_image();
    void eject() const;

    // Checks the request, and serves it with one host read or write of the Mac's own buffer.
    int16 transfer(const Transfer &request) const;

private:
    // In bytes. Nothing is moved past it, so an image never grows. A device's end is the host's
    // to find.
    const uint64 disk_size_;
};

// How one driver's list differs from another's.
struct DriveKind {
    const char *prefs_key;
    void (*add_prefs)();  // Looks for disks, when no preference names one.
    void *(*open_host_file)(const char *preference);
    std::unique_ptr<DriveInfo> (*make_drive)(void *handle);
    int16 ref_num;
    bool polls_for_disks;  // An ejected disk comes back if the host still has it.
};

template <class Drive>
std::unique_ptr<DriveInfo> make_drive(void *handle)
{
    return std::make_unique<Drive>(handle);
}

// Opens an image for reading and writing, or for reading alone if a '*' comes before its path.
void *open_image(const char *preference);

// The answers to the driver gestalt that differ between drivers.
struct Gestalt {
    uint32 version;
    uint32 device_type;
    bool wide_positions;
};

// The drives of one driver. The list changes only in init and exit, never while 68k code runs.
class DriveList {
public:
    explicit constexpr DriveList(const DriveKind &kind) : kind_(kind) {}

    void init();
    void exit();

    int16 open(uint32 dce);
    int16 prime(uint32 pb, uint32 dce) const;
    int16 acc_run(uint32 dce);
    int16 gestalt(uint32 pb, const Gestalt &answers) const;
    void interrupt();
    bool mount_volume(void *fh) const;

    // The drive that a parameter block names, and the first of all. Null if there is none: a drive
    // without a status record is one that Mac OS has not heard of.
    DriveInfo *get_drive_info(uint32 pb) const;
    DriveInfo *first_drive() const;

private:
    template <class Predicate>
    DriveInfo *find(Predicate matches) const;
    void mount_mountable_volumes() const;

    DriveKind kind_;
    std::unique_ptr<DriveInfo> first_drive_info_;
    bool acc_run_called_ = false;
    int32 tick_count_ = 0;
};

// Pass a call on to a drive, or answer nsDrvErr for a null one.
int16 drive_control(DriveInfo *drive, uint32 pb);
int16 drive_status(DriveInfo *drive, uint32 pb);

// Has the storage driver that owns this host file mount its disk. False if none does. Nothing calls
// it yet: it is the way in for a host that learns of a disk put in while the Mac runs.
bool MountVolume(void *fh);
