// Fuzzes the emulator operations and the drivers behind them, with real images open.
//
// An input is a model, a byte of options, and then calls. A call is an operation and changes to the
// machine; an interrupt also has its sources, what the user did, and how often it comes.
#include "fuzz/operations.h"
#include "cpu/dispatch.h"
#include "cpu/registers.h"
#include "cpu/run.h"
#include "drivers/adb.h"
#include "drivers/audio.h"
#include "drivers/cdrom.h"
#include "drivers/disk.h"
#include "drivers/ether.h"
#include "drivers/sony.h"
#include "fuzz/devices.h"
#include "fuzz/fuzzer.h"
#include "fuzz/watched_image.h"
#include "host/interrupts.h"
#include "host/prefs.h"
#include "mac_os.h"
#include "rom/emul_op.h"

#include <algorithm>

namespace {

constexpr uint32 INSTRUCTIONS_PER_CALL = 400;  // Enough for nested runs to reach their limit.

constexpr uint32 WarmStart = 0x0CFC;
constexpr uint32 ADB_GLOBALS = 0xC000;
constexpr uint32 ADB_SERVICES[] = {0x04, 0x10};

constexpr char FLOPPY_NAME[] = "floppy.dsk";
constexpr char DISK_NAME[] = "disk.hfv";
constexpr uint32 IMAGE_SIZE = 32 * 512;

WatchedImage &floppy()
{
    static WatchedImage image(FLOPPY_NAME, patterned_bytes(84 + IMAGE_SIZE));
    return image;
}

// It is in the CD drive as well, so the guest can write the partition map that is read there.
WatchedImage &disk()
{
    static WatchedImage image(DISK_NAME, [] {
        Bytes bytes = patterned_bytes(IMAGE_SIZE, 2);
        std::ranges::copy(hex("504D 0000 00000001 00000004"), &bytes[512]);
        std::ranges::copy("Apple_HFS", &bytes[512 + 48]);
        return bytes;
    }());
    return image;
}

void check_transfer(WatchedImage &image, const Request &request, uint32 opcode)
{
    image.check_transfer(request, [=] {
        op_illg(opcode);
        return int16(data_register(0));
    });
}

// In the guard past an area, an opcode is not executed at all.
bool is_in_guard()
{
    const uint32 pc = current_pc() - OPCODE_SKIPPED;
    return !mac_span(pc, 1) || mac_to_host(pc) != fetch_pointer() - OPCODE_SKIPPED;
}

void watched_prime(uint32 opcode)
{
    constexpr uint8 aRdCmd = 2;
    constexpr uint16 kUseWidePositioning = 0x0100;
    if (is_in_guard())
        return op_illg(opcode);

    const uint32 pb = address_register(0);
    mac_write32(pb + ioActCount, 0);  // As the driver will, before it reads a position from there.
    Request request{uint8(mac_read16(pb + ioTrap)) == aRdCmd, mac_read32(pb + ioBuffer),
                    mac_read32(pb + ioReqCount), mac_read32(address_register(1) + dCtlPosition)};
    if (opcode == EOP_DISK_PRIME && mac_read16(pb + ioPosMode) & kUseWidePositioning) {
        request.position =
            uint64(mac_read32(pb + ioWPosOffset)) << 32 | mac_read32(pb + ioWPosOffset + 4);
    }
    check_transfer(opcode == EOP_DISK_PRIME ? disk() : floppy(), request, opcode);
}

void watched_floppy_control(uint32 opcode)
{
    constexpr uint32 FLOPPY_SIZE = 1440 * 1024;
    const uint32 pb = address_register(0);
    if (is_in_guard() || mac_read16(pb + csCode) != kFormatAndCopy)
        return op_illg(opcode);
    check_transfer(floppy(), {false, mac_read32(pb + csParam + 2), FLOPPY_SIZE, 0}, opcode);
}

void adapt_handlers()
{
    serve_traps();
    cpufunctbl[EOP_SONY_PRIME] = cpufunctbl[EOP_DISK_PRIME] = watched_prime;
    cpufunctbl[EOP_SONY_CONTROL] = watched_floppy_control;
}

constexpr FuzzedModel MODELS[] = {
    {OPERATION_MACHINES[0], FRAME_HOST_565, adapt_handlers},
    {OPERATION_MACHINES[1], FRAME_HOST_565, adapt_handlers},
    {OPERATION_MACHINES[2], FRAME_DIRECT, adapt_handlers},
};

// The registers are as a driver expects them, but for what the input changes.
void prepare_call()
{
    std::fill_n(&data_register(0), 8, 0);
    std::fill_n(&address_register(0), 7, FuzzedMac::PARAMETERS);
    address_register(1) = FuzzedMac::RECORD;
    stack_pointer() = TestMachine::STACK;
}

bool call(uint16 operation)
{
    TestMachine::write_words(TestMachine::CODE, {operation, EOP_RETURN_TO_HOST});
    return FuzzedMac::run(TestMachine::CODE, INSTRUCTIONS_PER_CALL);
}

void open_images(bool locked)
{
    const auto add = [](const char *key, const char *prefix, const char *name) {
        PrefsAddString(key, (prefix + ProgramFolder::stick_path(name)).c_str());
    };
    floppy();
    disk();
    PrefsInit();
    add("floppy", locked ? "*" : "", FLOPPY_NAME);
    add("disk", locked ? "*" : "", DISK_NAME);
    add("cdrom", "", DISK_NAME);
    SonyInit();
    DiskInit();
    CDROMInit();
}

void start_mac_os()
{
    mac_write32(WarmStart, fourcc("WLSC"));
    mac_write32(ADBBase, ADB_GLOBALS);
    for (const uint32 service : ADB_SERVICES)
        mac_write32(ADB_GLOBALS + service, FuzzedMac::ROUTINE);
    for (const uint16 open : {EOP_SONY_OPEN, EOP_DISK_OPEN, EOP_CDROM_OPEN}) {
        prepare_call();
        call(open);
    }
}

bool interrupt(Input &input)
{
    const uint8 sources = input.byte();
    const uint8 key = input.byte();
    (key & 0x80 ? ADBKeyUp : ADBKeyDown)(key & 0x7F);
    const uint8 button = input.byte();
    (button & 4 ? ADBMouseUp : ADBMouseDown)(button & 3);
    const auto x = int16(input.word());
    ADBMouseMoved(x, int16(input.word()));

    for (int repeats = input.byte(); repeats >= 0; repeats--) {
        SetInterruptFlag(sources);
        if (!call(EOP_INTERRUPT))
            return false;
    }
    return true;
}

}  // namespace

void try_input(Input &input)
{
    FuzzedMac::start(input.one_of(MODELS));
    reset_devices();

    const uint8 options = input.byte();
    net_open = audio_open = !(options & NO_STREAMS);
    VideoMonitor.depth_mode = options & WITH_PALETTE ? DEPTH_8BIT : DEPTH_16BIT;
    ADBSetRelMouseMode(!(options & ABSOLUTE_MOUSE));
    open_images(options & LOCKED_IMAGES);
    if (!(options & BEFORE_MAC_OS))
        start_mac_os();

    for (bool going = true; going && !input.empty();) {
        const uint16 operation = EOP_RETURN_TO_HOST + input.byte() % OPERATION_COUNT;
        prepare_call();
        input.change_machine();
        going = operation == EOP_INTERRUPT ? interrupt(input) : call(operation);
    }

    SonyExit();
    DiskExit();
    CDROMExit();
    FuzzedMac::check_guards();
    floppy().check_and_restore();
    disk().check_and_restore();
}
