#include "host/xpram.h"

#include "host/file.h"

#include <pspdebug.h>

#include <algorithm>
#include <utility>

std::array<std::atomic<uint8>, XPRAM_SIZE> XPRAM;

namespace {

constexpr char XPRAM_PATH[] = PROGRAM_FOLDER "QuilloryII.xpram";
constexpr char NEW_XPRAM_PATH[] = PROGRAM_FOLDER "QuilloryII.xpram.new";  // Not an image's name.

std::atomic<bool> loaded;
bool failure_reported;  // Once a run: the quit path saves twice.

// Written beside the file, the bytes take its place only once they are all there: a write cut
// short, by a full memory stick or a flat battery, leaves the old file whole, or none where there
// was none.
bool write_file(const uint8 *bytes)
{
    File file(NEW_XPRAM_PATH, PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC);
    if (!file.is_open())
        return false;
    const bool written = file.write(bytes, XPRAM_SIZE) == int(XPRAM_SIZE);
    if (file.close() >= 0 && written && sceIoRename(NEW_XPRAM_PATH, XPRAM_PATH) >= 0)
        return true;
    sceIoRemove(NEW_XPRAM_PATH);
    return false;
}

}  // namespace

void XPRAMInit()
{
    failure_reported = false;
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
