#include "memory_stick.h"

#include <pspdebug.h>
#include <pspiofilemgr.h>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view PROGRAM_FOLDER = "ms0:/PSP/GAME/QuilloryIIPSP/";
constexpr char FOLDER_ITSELF[] = ".";
constexpr int FAILED = -1;

int mounted_folder = FAILED;

struct Listing {
    std::vector<std::string> names;
    std::size_t next = 0;
};

std::mutex mutex;
std::map<SceUID, Listing> listings;
SceUID next_listing;

// Kept here, so that a seek and a transfer make one system call and not two.
std::map<SceUID, SceOff> positions;

// Each is said once, however often the program opens it.
std::set<std::string> links_reported;

bool same_name(const std::string &a, const std::string &b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Alphabetical. Of names that differ only in case, the one with the earliest capitals is first.
std::vector<std::string> names_in_folder()
{
    std::vector<std::string> names;
    DIR *folder = fdopendir(openat(mounted_folder, FOLDER_ITSELF, O_RDONLY | O_CLOEXEC));
    if (!folder)
        return names;
    while (const dirent *entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != FOLDER_ITSELF && name != "..")
            names.emplace_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return same_name(a, b) ? a < b : strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

// The name in the mounted folder that a path stands for, whether or not the file exists.
std::optional<std::string> host_name(const char *path)
{
    if (mounted_folder < 0 || strncasecmp(path, PROGRAM_FOLDER.data(), PROGRAM_FOLDER.size()) != 0)
        return std::nullopt;
    std::string name = path + PROGRAM_FOLDER.size();
    if (name.empty())
        return FOLDER_ITSELF;
    if (name == ".." || name.find('/') != std::string::npos)
        return std::nullopt;

    if (faccessat(mounted_folder, name.c_str(), F_OK, 0) == 0)
        return name;
    for (const std::string &candidate : names_in_folder()) {
        if (same_name(candidate, name))
            return candidate;
    }
    return name;
}

int host_flags(int flags)
{
    // A symbolic link could lead out of the folder, and opening a FIFO could wait for ever.
    int result = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (flags & PSP_O_WRONLY)
        result |= flags & PSP_O_RDONLY ? O_RDWR : O_WRONLY;
    if (flags & PSP_O_CREAT)
        result |= O_CREAT;
    if (flags & PSP_O_TRUNC)
        result |= O_TRUNC;
    return result;
}

void report_link(const std::string &name)
{
    const std::lock_guard lock(mutex);
    if (links_reported.insert(name).second)
        pspDebugScreenPrintf("quillory: %s: symbolic links are not followed\n", name.c_str());
}

// Only a file is renamed, and only a file or nothing is replaced: a symbolic link is the user's,
// and stays where it is.
bool may_rename(const std::string &name, bool may_be_missing)
{
    struct stat status;
    if (fstatat(mounted_folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) < 0)
        return may_be_missing && errno == ENOENT;
    if (S_ISLNK(status.st_mode))
        report_link(name);
    return S_ISREG(status.st_mode);
}

// A file that has been deleted still takes writes, but nobody will see them again.
bool is_file_with_a_name(int file)
{
    struct stat status;
    return fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink > 0;
}

// Null unless the file is open. A file is used by one thread at a time.
SceOff *position_of(SceUID file)
{
    const std::lock_guard lock(mutex);
    const auto found = positions.find(file);
    return found == positions.end() ? nullptr : &found->second;
}

template <class Data>
int transfer(ssize_t (*call)(int, Data *, std::size_t, off_t), SceUID file, Data *data,
             SceSize size)
{
    SceOff *position = position_of(file);
    const ssize_t count = position ? call(file, data, size, *position) : FAILED;
    if (count > 0)
        *position += count;
    return int(count);
}

}  // namespace

bool mount_program_folder(const char *path)
{
    if (mounted_folder >= 0)
        close(mounted_folder);
    mounted_folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    links_reported.clear();
    return mounted_folder >= 0;
}

SceUID sceIoOpen(const char *path, int flags, SceMode mode)
{
    const auto name = host_name(path);
    if (!name)
        return FAILED;
    const int file = openat(mounted_folder, name->c_str(), host_flags(flags), mode & DEFFILEMODE);
    if (file < 0) {
        if (errno == ELOOP)
            report_link(*name);
        return FAILED;
    }
    if (*name != FOLDER_ITSELF && !is_file_with_a_name(file)) {
        close(file);
        return FAILED;
    }
    const std::lock_guard lock(mutex);
    positions[file] = 0;
    return file;
}

int sceIoClose(SceUID file)
{
    const std::lock_guard lock(mutex);
    return positions.erase(file) ? close(file) : FAILED;
}

int sceIoRead(SceUID file, void *data, SceSize size)
{
    return transfer(pread, file, data, size);
}

int sceIoWrite(SceUID file, const void *data, SceSize size)
{
    const int count = transfer(pwrite, file, data, size);
    return is_file_with_a_name(file) ? count : FAILED;
}

SceOff sceIoLseek(SceUID file, SceOff offset, int whence)
{
    SceOff *position = position_of(file);
    const SceOff target = whence == PSP_SEEK_END ? lseek(file, offset, SEEK_END) : offset;
    return position && target >= 0 ? *position = target : FAILED;
}

int sceIoGetstat(const char *path, SceIoStat *status)
{
    const auto name = host_name(path);
    struct stat host;
    if (!name || fstatat(mounted_folder, name->c_str(), &host, AT_SYMLINK_NOFOLLOW) < 0)
        return FAILED;
    const SceMode kind = S_ISDIR(host.st_mode)   ? FIO_S_IFDIR
                         : S_ISREG(host.st_mode) ? FIO_S_IFREG
                         : S_ISLNK(host.st_mode) ? FIO_S_IFLNK
                                                 : 0;
    *status = {SceMode(kind | (host.st_mode & ACCESSPERMS)), host.st_size};
    return 0;
}

int sceIoRemove(const char *path)
{
    const auto name = host_name(path);
    return name ? unlinkat(mounted_folder, name->c_str(), 0) : FAILED;
}

int sceIoRename(const char *oldname, const char *newname)
{
    const auto from = host_name(oldname), to = host_name(newname);
    return from && to && may_rename(*from, false) && may_rename(*to, true)
               ? renameat(mounted_folder, from->c_str(), mounted_folder, to->c_str())
               : FAILED;
}

SceUID sceIoDopen(const char *path)
{
    if (host_name(path) != FOLDER_ITSELF)
        return FAILED;

    // Names that differ only in case would open one file twice, and two drives would ruin it.
    auto names = names_in_folder();
    names.erase(std::unique(names.begin(), names.end(), same_name), names.end());

    const std::lock_guard lock(mutex);
    listings[next_listing].names = std::move(names);
    return next_listing++;
}

int sceIoDread(SceUID folder, SceIoDirent *entry)
{
    const std::lock_guard lock(mutex);
    const auto found = listings.find(folder);
    if (found == listings.end())
        return FAILED;
    auto &[names, next] = found->second;
    if (next == names.size())
        return 0;
    std::snprintf(entry->d_name, sizeof entry->d_name, "%s", names[next++].c_str());
    return 1;
}

int sceIoDclose(SceUID folder)
{
    const std::lock_guard lock(mutex);
    return listings.erase(folder) ? 0 : FAILED;
}
