/*
 * Plays the host, and the few Mac OS traps that the drivers need, for the fuzz targets. Bytes in
 * Mac memory decide whether many of the calls succeed, and buffers handed to the palette and SCSI
 * functions are touched at both ends, so that a sanitizer notices a wrong one. The trap handler
 * answers out of the same memory, giving out blocks from a moving address. Between inputs,
 * reset_devices first restores that memory, then restarts the managers and undoes what the sound
 * and desktop bus drivers remember.
 */
#include "fuzz/devices.h"

#include "display.h"
#include "drivers/adb.h"
#include "drivers/audio.h"
#include "drivers/ether.h"
#include "drivers/scsi.h"
#include "drivers/serial.h"
#include "drivers/timer.h"
#include "fuzz/fuzzer.h"
#include "host/sys.h"
#include "host/xpram.h"
#include "mac_os.h"
#include "macos_util.h"
#include "psp/video_psp.h"

#include <pspdebug.h>
#include <psprtc.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr uint16 trapSoundDispatch = 0xA800;
constexpr uint16 trapComponentDispatch = 0xA82A;

// Blocks are this far apart whatever size was asked for, so a larger one overlaps the next.
constexpr uint32 BLOCK_SPACING = 0x100;
constexpr uint32 TICKS_PER_SECOND = 1000000;
// At a million ticks a second, each reading moves the clock on by 1 ms, so a loop that waits for a
// later time comes to an end.
constexpr uint32 TICKS_PER_READING = 1000;

bool works()
{
    return mac_read8(DEVICES_FAIL) == 0;
}

int16 result_or(int16 error)
{
    return works() ? noErr : error;
}

// Uses both ends of a buffer as a device would, which is enough to show a wrong one.
void touch(uint8 *buffer, uint32 size, bool writing)
{
    // Being volatile, the reads are made even though nothing may use the value. The size must be
    // at least 1, or the last byte would lie before the buffer.
    for (volatile uint8 *byte : {buffer, buffer + size - 1}) {
        const uint8 value = *byte;
        if (writing)
            *byte = ~value;
    }
}

// On failure the answer is left as it was.
bool report(uint32 address, uint32 size, uint8 *answer)
{
    if (works())
        std::copy_n(RAMBaseHost + address, size, answer);
    return works();
}

// Leaves every transfer in progress, and has it done by the next interrupt.
struct Port : SERDPort {
    int16 open(uint16) override { return result_or(openErr); }
    // The chained assignment also gives the result, 1, which is not negative and so is no error
    // code.
    int16 prime_in(uint32, uint32) override { return in_done = in_pending = true; }
    int16 prime_out(uint32, uint32) override { return out_done = out_pending = true; }
    int16 control(uint32, uint32, uint16) override { return result_or(controlErr); }
    int16 status(uint32, uint32, uint16) override { return result_or(statusErr); }
    int16 close() override { return result_or(closErr); }
};

std::optional<Port> port;
// Set by audio_exit_stream, and awaited by close_sound_component.
bool stream_left;
uint64 clock_ticks;

void serve_trap(uint16 trap, M68kRegisters &r)
{
    // The patch runs first and shares the registers, so the trap works on whatever the patch
    // leaves in them.
    if (const uint32 patch = mac_read32(TRAP_PATCH))
        Execute68k(patch, &r);

    const uint32 d0 = r.data_regs[0];
    // References, so that changes to a0 and sp reach the caller's registers.
    uint32 &a0 = r.addr_regs[0];
    uint32 &sp = r.addr_regs[7];
    switch (trap) {
    case trapNewHandle:
    case trapNewPtrSysClear:
        a0 = mac_read32(NEXT_BLOCK);
        mac_write32(NEXT_BLOCK, a0 + BLOCK_SPACING);
        break;
    case trapAddDrive:
        // One long fills two fields of the queue element: the drive number, and the driver's
        // reference number in the word after it.
        mac_write32(a0 + dQDrive, d0);
        EnqueueMac(a0, DrvQHdr);
        break;
    case trapSoundDispatch:  // The last argument takes a new mixer. The selector counts the words.
        mac_write32(mac_read32(sp), FuzzedMac::HEAP);
        // The top byte of d0 is the number of words to drop. With 6 there, sp moves up by 12
        // bytes, and the result goes where it then points.
        sp += 2 * (d0 >> 24);
        mac_write16(sp, result_or(memFullErr));
        break;
    // With d0 at 0 and a word of 4 on top of the stack, sp moves by 8 + 4 = 12 bytes.
    case trapComponentDispatch:  // A call counts its own bytes. One that is delegated has two
                                 // longs.
        sp += 8 + (d0 == 0 ? mac_read16(sp) : 0);
        break;
    }
}

// The drivers have no call for these, as the real program never starts again.

void close_sound_component()
{
    enum : int16 { kComponentOpenSelect = -1, kComponentCloseSelect = -2 };
    const auto dispatch = [](int16 selector) {
        // The selector lies two bytes into the parameters. It is zeroed after the call, so that it
        // does not stay behind in Mac memory.
        mac_write16(FuzzedMac::PARAMETERS + 2, selector);
        AudioDispatch(FuzzedMac::PARAMETERS, 0);
        mac_write16(FuzzedMac::PARAMETERS + 2, 0);
    };

    // Opened once more, and without a mixer, it is sure to leave the stream at its last Close.
    AudioStatus = {};
    audio_data = FuzzedMac::HEAP;
    dispatch(kComponentOpenSelect);
    // How many times an input left the component open is not known here, so it is closed until the
    // stream is left. After two such opens, the one above makes three, and three closes are
    // needed.
    for (stream_left = false; !stream_left;)
        dispatch(kComponentCloseSelect);
    audio_data = 0;
}

void reset_desktop_bus()
{
    constexpr uint8 SEND_RESET = 0;
    ADBOp(SEND_RESET, 0);
    // Turned off before the move, since in relative mode 0, 0 would be a distance and not a place.
    ADBSetRelMouseMode(false);
    ADBMouseMoved(0, 0);
}

}  // namespace

void serve_traps()
{
    TestMachine::on_trap(serve_trap);
}

void reset_devices()
{
    // Tracks 1 and 2, and the lead-out.
    static const Bytes contents = hex("001A 01 02  00 14 01 00 00 000200  00 10 02 00 00 0C2238"
                                      "            00 10 AA 00 00 2D0A14");
    poke(CD_CONTENTS, contents);
    // Set before the managers start, so that a block they ask for comes from the start of the
    // heap.
    mac_write32(NEXT_BLOCK, FuzzedMac::HEAP);
    mac_write32(PACKET_HANDLER, FuzzedMac::ROUTINE);

    // The same seed each time makes std::rand give every input the same numbers.
    std::srand(1);
    std::ranges::fill(XPRAM, 0);
    // Destroys the last input's port and builds a new one in its place, so no pending transfer is
    // carried over.
    the_serd_port[0] = &port.emplace();
    ether_data = 0;
    TimerInit();
    SCSIInit();
    close_sound_component();
    reset_desktop_bus();
}

// The clock moves on whenever it is read.

u32 sceRtcGetTickResolution()
{
    return TICKS_PER_SECOND;
}

int sceRtcGetCurrentTick(u64 *tick)
{
    *tick = clock_ticks += TICKS_PER_READING;
    return 0;
}

int sceRtcGetCurrentClockLocalTime(ScePspDateTime *time)
{
    *time = {};
    // A fixed date, midnight on 1 January 2000, keeps results from depending on the day of the
    // run.
    time->year = 2000;
    time->month = time->day = 1;
    return 0;
}

// The screens.

void pspDebugScreenPrintf(const char *, ...) {}

void VideoInterrupt() {}

void video_set_palette(uint8 *palette_rgb)
{
    touch(palette_rgb, 3 * 256, false);
}

// The SCSI bus, on which every even id and unit answers.

bool scsi_is_target_present(int id)
{
    require(id >= 0 && id < 8, "the host is asked only about SCSI ids that exist");
    return id % 2 == 0;
}

bool scsi_set_target(int, int lun)
{
    // The id plays no part here: unit 2 answers on whatever id is given, and unit 1 on none.
    return lun % 2 == 0;
}

void scsi_set_cmd(int length, uint8 *cdb)
{
    touch(cdb, length, false);
}

bool scsi_send_cmd(uint32 data_length, bool reading, int sg_size, uint8 **sg_ptr, uint32 *sg_len,
                   uint16 *stat, uint32)
{
    // Wider than the lengths, whose sum could wrap round in 32 bits and match by chance:
    // 0xFFFFFFFF + 2 would be 1.
    uint64 total = 0;
    for (int i = 0; i < sg_size; i++) {
        // A command that reads has the device write to memory, hence reading is passed as writing.
        touch(sg_ptr[i], sg_len[i], reading);
        total += sg_len[i];
    }
    require(total == data_length, "the segments of a SCSI command add up to its length");
    *stat = 0;
    // The status is 0 either way, so only the result tells of a failure.
    return works();
}

// The network, which brings the same packet at every interrupt.

void EtherInterrupt()
{
    static const Bytes packet = patterned_bytes(60);
    // The handler's address is read anew at each interrupt, so an input can change it in between.
    ether_receive(mac_read32(PACKET_HANDLER), packet);
}

// clang-format off
void EtherReset() {}
// These succeed even when DEVICES_FAIL is set.
int16 ether_add_multicast(uint32) { return noErr; }
int16 ether_del_multicast(uint32) { return noErr; }
int16 ether_attach_ph(uint16, uint32) { return noErr; }
int16 ether_detach_ph(uint16) { return noErr; }
int16 ether_write(uint32) { return noErr; }

// The drives.

bool SysIsDiskInserted(void *) { return mac_read8(DRIVES_EMPTY) == 0; }
bool SysFormat(void *) { return works(); }
void SysEject(void *) {}
void SysPreventRemoval(void *) {}
void SysAllowRemoval(void *) {}
bool SysCDReadTOC(void *, uint8 *toc) { return report(CD_CONTENTS, 804, toc); }
// The 16 bytes end just where CD_CONTENTS begins.
bool SysCDGetPosition(void *, uint8 *position) { return report(CD_POSITION, 16, position); }
bool SysCDPlay(void *, uint8, uint8, uint8, uint8, uint8, uint8) { return works(); }
bool SysCDPause(void *) { return works(); }
bool SysCDResume(void *) { return works(); }
bool SysCDStop(void *, uint8, uint8, uint8) { return works(); }
bool SysCDScan(void *, uint8, uint8, uint8, bool) { return works(); }
void SysCDSetVolume(void *, uint8, uint8) {}
void SysCDGetVolume(void *, uint8 &left, uint8 &right) { left = right = 0xFF; }

// The sound stream.

const uint32 audio_sample_rates[] = {22050U << 16, 44100U << 16};
const uint16 audio_sample_sizes[] = {8, 16};
const uint16 audio_channel_counts[] = {1, 2};
const int audio_num_sample_rates = std::size(audio_sample_rates);
const int audio_num_sample_sizes = std::size(audio_sample_sizes);
const int audio_num_channel_counts = std::size(audio_channel_counts);

void AudioInterrupt() {}
void audio_enter_stream() {}
// The loop in close_sound_component ends only through this.
void audio_exit_stream() { stream_left = true; }
// This and the next two setters look the index up unchecked, so it must be below the matching
// count above.
void audio_set_sample_rate(int index) { AudioStatus.rate_fixed = audio_sample_rates[index]; }
void audio_set_sample_size(int index) { AudioStatus.bits_per_sample = audio_sample_sizes[index]; }
void audio_set_channels(int index) { AudioStatus.channel_count = audio_channel_counts[index]; }
bool audio_get_main_mute() { return false; }
bool audio_get_speaker_mute() { return false; }
uint32 audio_get_main_volume() { return FULL_VOLUME; }
uint32 audio_get_speaker_volume() { return FULL_VOLUME; }
void audio_set_main_mute(bool) {}
void audio_set_speaker_mute(bool) {}
void audio_set_main_volume(uint32) {}
void audio_set_speaker_volume(uint32) {}
// clang-format on
