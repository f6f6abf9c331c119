#include "host/sys.h"

#include "byte_order.h"
#include "host/file.h"
#include "host/heap.h"
#include "host/prefs.h"
#include "mac_os.h"
#include "macos_util.h"

#include <pspdebug.h>
#include <pspkernel.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

namespace {

constexpr uint32 PATH_SIZE = 256;
constexpr uint32 IMAGE_HEADER_SIZE = 256;
constexpr int REFUSED = -1;
constexpr uint32 WAIT_FOR_TRANSFER = 1000;  // In microseconds.

// Such as "ms0:/" or "umd0:0".
bool names_device(std::string_view path)
{
    return path.ends_with('/') || (path.size() >= 2 && path[path.size() - 2] == ':');
}

struct SysFileHandle {
    SysFileHandle(const char *name, bool read_only)
        : path(strdup(name)), descriptor(name, read_only ? PSP_O_RDONLY : PSP_O_RDWR),
          is_image_file(!names_device(name)), write_protected(read_only)
    {
    }

    SysFileHandle *next_handle = nullptr;
    HeapBlock<char> path;
    File descriptor;
    bool is_image_file;
    bool write_protected;
    uint64 data_start = 0;
    uint64 data_size = 0;
    uint32 checksum_offset = 0;  // 0 if the file has no checksum to keep.
    bool checksum_stale = false;
};

SysFileHandle *first_file_handle;

// HOME ends the program from a thread of its own, wherever the CPU thread is. So that the two never
// use the files at once, the CPU thread says when it does, and once SysExit has begun, is refused.
std::atomic<bool> in_use;
std::atomic<bool> ended;

class Access {
public:
    Access()
    {
        in_use = true;
        granted_ = !ended;
        in_use = granted_;
    }
    ~Access() { in_use = false; }
    Access(const Access &) = delete;
    Access &operator=(const Access &) = delete;

    explicit operator bool() const { return granted_; }

private:
    bool granted_;
};

// Reading it in pieces keeps the stack small for HOME's thread, which has little.
uint8 checksum_buffer[0x4000];

std::optional<uint32> data_checksum(SysFileHandle &handle)
{
    uint32 sum = 0;
    for (uint64 done = 0; done < handle.data_size;) {
        const uint32 piece =
            uint32(std::min<uint64>(sizeof checksum_buffer, handle.data_size - done));
        handle.descriptor.seek(int64(handle.data_start + done));
        if (handle.descriptor.read(checksum_buffer, piece) != int(piece))
            return std::nullopt;
        sum = add_to_disk_checksum(sum, checksum_buffer, piece);
        done += piece;
    }
    return sum;
}

// Tools that check a floppy copy's sum refuse to open it once its blocks have changed.
void update_checksum(SysFileHandle &handle)
{
    const auto checksum = handle.checksum_stale ? data_checksum(handle) : std::nullopt;
    if (!checksum)
        return;
    uint8 sum[4];
    store_be32(sum, *checksum);
    handle.descriptor.seek(handle.checksum_offset);
    if (handle.descriptor.write(sum, sizeof sum) == int(sizeof sum))
        handle.checksum_stale = false;
}

// The pointer in the list that leads to a handle; for null, the end of the list.
SysFileHandle *&link_to(const SysFileHandle *handle)
{
    SysFileHandle **link = &first_file_handle;
    while (*link != handle)
        link = &(*link)->next_handle;
    return *link;
}

SysFileHandle *handle_of(void *fh)
{
    return static_cast<SysFileHandle *>(fh);
}

bool find_image_data(SysFileHandle &handle)
{
    const int64 size = handle.descriptor.seek_to_end();
    if (size < 0)
        return false;
    uint8 header[IMAGE_HEADER_SIZE] = {};
    handle.descriptor.seek(0);
    handle.descriptor.read(header, sizeof header);
    const DiskLayout layout = FileDiskLayout(size, header);
    handle.data_start = layout.start;
    handle.data_size = layout.length;
    handle.checksum_offset = layout.checksum_offset;
    return true;
}

template <class Transfer>
int transfer_at(void *fh, uint64 offset, Transfer transfer)
{
    SysFileHandle *handle = handle_of(fh);
    if (!handle)
        return 0;
    const Access access;
    if (!access)
        return REFUSED;
    const int64 position = handle->descriptor.seek(int64(handle->data_start + offset));
    return position < 0 ? int(position) : transfer(handle->descriptor);
}

bool names_hard_disk(const char *name)
{
    return std::strstr(name, ".HFV") != nullptr;
}

// A name with both endings is one file, and two drives writing it would corrupt it.
bool names_floppy(const char *name)
{
    return std::strstr(name, ".DSK") != nullptr && !names_hard_disk(name);
}

void add_image_prefs(const char *key, bool (*names_image)(const char *name))
{
    const SceUID folder = sceIoDopen(PROGRAM_FOLDER);
    if (folder < 0)
        return;
    SceIoDirent entry{};
    while (sceIoDread(folder, &entry) > 0) {
        // The memory stick ignores case. The path keeps the name as it is spelt, for messages.
        char name[sizeof entry.d_name];
        std::snprintf(name, sizeof name, "%s", entry.d_name);
        if (!names_image(strupper(name)))
            continue;
        char path[PATH_SIZE];
        if (std::snprintf(path, sizeof path, "%s%s", PROGRAM_FOLDER, entry.d_name) < int(PATH_SIZE))
            PrefsAddString(key, path);
        else
            pspDebugScreenPrintf("Cannot open %s%s: the path is longer than %u characters.\n",
                                 PROGRAM_FOLDER, entry.d_name, unsigned(PATH_SIZE - 1));
    }
    sceIoDclose(folder);
}

// Why an image did not open, in words that tell the user what to put right.
void report_unopened(const char *path, bool read_only)
{
    SceIoStat status;
    const bool found = !names_device(path) && sceIoGetstat(path, &status) >= 0;
    if (found && FIO_S_ISLNK(status.st_mode))
        return;  // The open has said that a link is not followed.
    if (found && FIO_S_ISDIR(status.st_mode))
        pspDebugScreenPrintf("Cannot use %s as a disk: it is a folder.\n", path);
    // Only a file can be read-only. Opening anything else again would only fail again, and say so.
    else if (!read_only && (!found || FIO_S_ISREG(status.st_mode)) &&
             File(path, PSP_O_RDONLY).is_open())
        pspDebugScreenPrintf("Cannot use %s as a disk: it is read-only, and a disk must be "
                             "writable.\n",
                             path);
    else
        pspDebugScreenPrintf("Cannot open %s for %s.\n", path,
                             read_only ? "reading" : "reading and writing");
}

}  // namespace

void SysInit() {}

void SysExit()
{
    ended = true;
    while (in_use)
        sceKernelDelayThread(WAIT_FOR_TRANSFER);
    for (SysFileHandle *handle = first_file_handle; handle; handle = handle->next_handle)
        update_checksum(*handle);
}

void *Sys_open(const char *path, bool read_only)
{
    const Access access;
    if (!access)
        return nullptr;
    std::unique_ptr<SysFileHandle> handle(new (std::nothrow) SysFileHandle(path, read_only));
    const bool opened = handle && handle->descriptor.is_open() &&
                        (!handle->is_image_file || find_image_data(*handle));

    // The Mac will never hear of this disk, so only we can say where it went.
    if (opened && handle->is_image_file && handle->data_size < BLOCK_SIZE) {
        pspDebugScreenPrintf("Cannot use %s as a disk: it is shorter than one block of %u bytes.\n",
                             path, unsigned(BLOCK_SIZE));
        return nullptr;
    }
    if (!opened) {
        report_unopened(path, read_only);
        return nullptr;
    }
    return link_to(nullptr) = handle.release();
}

void Sys_close(void *fh)
{
    const Access access;
    if (!fh || !access)
        return;  // Once SysExit has begun, the files are left for the program's end to close.
    const std::unique_ptr<SysFileHandle> handle(handle_of(fh));
    update_checksum(*handle);
    link_to(handle.get()) = handle->next_handle;
}

void Sys_flush(void *fh)
{
    const Access access;
    if (fh && access)
        update_checksum(*handle_of(fh));
}

int Sys_read(void *fh, void *buffer, uint64 offset, uint32 length)
{
    return transfer_at(fh, offset, [=](File &file) { return file.read(buffer, length); });
}

int Sys_write(void *fh, const void *buffer, uint64 offset, uint32 length)
{
    SysFileHandle *handle = handle_of(fh);
    return transfer_at(fh, offset, [=](File &file) {
        handle->checksum_stale = handle->checksum_offset != 0;
        return file.write(buffer, length);
    });
}

uint64 SysGetFileSize(void *fh)
{
    return fh ? handle_of(fh)->data_size : 1;
}

bool SysIsReadOnly(void *fh)
{
    return SysIsFixedDisk(fh) || handle_of(fh)->write_protected;
}

bool SysIsFixedDisk(void *fh)
{
    return !fh || !handle_of(fh)->is_image_file;
}

void SysAddFloppyPrefs()
{
    add_image_prefs("floppy", names_floppy);
}

void SysAddDiskPrefs()
{
    add_image_prefs("disk", names_hard_disk);
}

void SysAddCDROMPrefs() {}

void SysAddSerialPrefs() {}

char *strupper(char *text)
{
    for (char *c = text; *c; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c += 'A' - 'a';
    }
    return text;
}
