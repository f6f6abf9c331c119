#include "host/xpram.h"

#include "host/file.h"

#include <pspdebug.h>

#include <algorithm>
#include <utility>

std::array<std::atomic<uint8>, XPRAM_SIZE> XPRAM;

namespace {

constexpr char XPRAM_PATH[] = PROGRAM_FOLDER "QuilloryII.xpram";

std::atomic<bool> loaded;
bool failure_reported;  // The quit path saves twice.

// The old bytes are written over where they lie. Were the file emptied first, a full memory stick
// or a flat battery would leave it so.
bool write_file(const uint8 *bytes)
{
    const bool too_long = File(XPRAM_PATH, PSP_O_RDONLY).seek_to_end() > XPRAM_SIZE;
    File file(XPRAM_PATH, PSP_O_WRONLY | PSP_O_CREAT | (too_long ? PSP_O_TRUNC : 0));
    return file.is_open() && file.write(bytes, XPRAM_SIZE) == int(XPRAM_SIZE);
}

}  // namespace

void XPRAMInit()
{
    std::ranges::fill(XPRAM, 0);
    LoadXPRAM();
    loaded = true;
}

void XPRAMExit()
{
    SaveXPRAM();
}

void LoadXPRAM()
{
    File file(XPRAM_PATH, PSP_O_RDONLY);
    if (!file.is_open())
        return;
    uint8 bytes[XPRAM_SIZE];
    const int count = file.read(bytes, sizeof bytes);
    std::copy_n(bytes, std::max(count, 0), XPRAM.begin());
}

bool SaveXPRAM()
{
    if (!loaded)
        return true;
    uint8 bytes[XPRAM_SIZE];
    std::ranges::copy(XPRAM, bytes);
    if (write_file(bytes))
        return true;
    if (!std::exchange(failure_reported, true))
        pspDebugScreenPrintf("Cannot save parameter RAM in %s.\n", XPRAM_PATH);
    return false;
}

void ZapPRAM()
{
    sceIoRemove(XPRAM_PATH);
}
