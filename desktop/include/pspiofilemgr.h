// Files on the memory stick, of which only the program folder exists. Every call gives a negative
// result when it fails.
#pragma once

#include <psptypes.h>

constexpr int PSP_O_RDONLY = 0x001;
constexpr int PSP_O_WRONLY = 0x002;
constexpr int PSP_O_RDWR = PSP_O_RDONLY | PSP_O_WRONLY;
constexpr int PSP_O_CREAT = 0x200;
constexpr int PSP_O_TRUNC = 0x400;

constexpr int PSP_SEEK_SET = 0;
constexpr int PSP_SEEK_END = 2;

struct SceIoDirent {
    char d_name[256];
};

// Of the kinds of entry, these three.
constexpr SceMode FIO_S_IFMT = 0xF000;
constexpr SceMode FIO_S_IFDIR = 0x1000;
constexpr SceMode FIO_S_IFREG = 0x2000;
constexpr SceMode FIO_S_IFLNK = 0x4000;
#define FIO_S_ISDIR(mode) (((mode)&FIO_S_IFMT) == FIO_S_IFDIR)
#define FIO_S_ISREG(mode) (((mode)&FIO_S_IFMT) == FIO_S_IFREG)
#define FIO_S_ISLNK(mode) (((mode)&FIO_S_IFMT) == FIO_S_IFLNK)

struct SceIoStat {
    SceMode st_mode;  // The kind and the permissions, as 0777 gives them.
    SceOff st_size;
};

SceUID sceIoOpen(const char *path, int flags, SceMode mode);
int sceIoClose(SceUID file);
int sceIoRead(SceUID file, void *data, SceSize size);
int sceIoWrite(SceUID file, const void *data, SceSize size);
SceOff sceIoLseek(SceUID file, SceOff offset, int whence);
int sceIoRemove(const char *path);
// Takes the place of a file that has the new name. A symbolic link is neither moved nor replaced.
int sceIoRename(const char *oldname, const char *newname);
int sceIoGetstat(const char *path, SceIoStat *status);

// The entries come in alphabetical order. A read gives 1 for each, and then 0.
SceUID sceIoDopen(const char *path);
int sceIoDread(SceUID folder, SceIoDirent *entry);
int sceIoDclose(SceUID folder);
