// A file on the memory stick, open for as long as the object lives.
#pragma once

#include "types.h"

#include <pspiofilemgr.h>

#include <utility>

// Holds the ROM, the disk images and the parameter RAM. A macro, so that a name can follow it.
#define PROGRAM_FOLDER "ms0:/PSP/GAME/QuilloryIIPSP/"

// Negative results are the platform's error codes.
class File {
public:
    File(const char *path, int flags) : descriptor_(sceIoOpen(path, flags, 0777)) {}
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    ~File()
    {
        if (is_open())
            sceIoClose(descriptor_);
    }

    bool is_open() const { return descriptor_ >= 0; }

    int read(void *data, uint32 size) { return sceIoRead(descriptor_, data, size); }
    int write(const void *data, uint32 size) { return sceIoWrite(descriptor_, data, size); }

    // Before the object's end, for its result: a write that the platform held back may fail here.
    int close() { return sceIoClose(std::exchange(descriptor_, CLOSED)); }

    // Both give the new position.
    int64 seek(int64 position) { return sceIoLseek(descriptor_, position, PSP_SEEK_SET); }
    int64 seek_to_end() { return sceIoLseek(descriptor_, 0, PSP_SEEK_END); }

private:
    static constexpr SceUID CLOSED = -1;

    SceUID descriptor_;
};
