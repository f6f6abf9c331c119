#include "host/sys.h"

#include "host/file.h"
#include "host/heap.h"
#include "host/prefs.h"
#include "macos_util.h"

#include <pspdebug.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

namespace {

constexpr uint32 PATH_SIZE = 256;
constexpr uint32 IMAGE_HEADER_SIZE = 256;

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
};

SysFileHandle *first_file_handle;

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
    FileDiskLayout(size, header, handle.data_start, handle.data_size);
    return true;
}

template <class Transfer>
int transfer_at(void *fh, uint64 offset, Transfer transfer)
{
    SysFileHandle *handle = handle_of(fh);
    if (!handle)
        return 0;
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
        // The memory stick ignores case, so the changed name still opens the file.
        if (!names_image(strupper(entry.d_name)))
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

}  // namespace

void SysInit() {}

void SysExit() {}

void *Sys_open(const char *path, bool read_only)
{
    std::unique_ptr<SysFileHandle> handle(new (std::nothrow) SysFileHandle(path, read_only));
    if (!handle || !handle->descriptor.is_open() ||
        (handle->is_image_file && !find_image_data(*handle))) {
        // The Mac will never hear of this disk, so only we can say where it went.
        pspDebugScreenPrintf("Cannot open %s for %s.\n", path,
                             read_only ? "reading" : "reading and writing");
        return nullptr;
    }
    return link_to(nullptr) = handle.release();
}

void Sys_close(void *fh)
{
    const std::unique_ptr<SysFileHandle> handle(handle_of(fh));
    if (handle)
        link_to(handle.get()) = handle->next_handle;
}

int Sys_read(void *fh, void *buffer, uint64 offset, uint32 length)
{
    return transfer_at(fh, offset, [=](File &file) { return file.read(buffer, length); });
}

int Sys_write(void *fh, const void *buffer, uint64 offset, uint32 length)
{
    return transfer_at(fh, offset, [=](File &file) { return file.write(buffer, length); });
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
