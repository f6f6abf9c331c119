#include "drivers/cdrom_audio.h"

#include "cpu/memory.h"
#include "drivers/toolbox.h"
#include "host/sys.h"
#include "mac_os.h"

#include <algorithm>

namespace {

// Control codes.
enum : uint16 {
    kReadTOC = 100,
    kReadTheQSubcode = 101,
    kAudioTrackSearch = 103,
    kAudioPlay = 104,
    kAudioPause = 105,
    kAudioStop = 106,
    kAudioStatus = 107,
    kAudioScan = 108,
    kAudioControl = 109,
    kReadAudioVolume = 112,
    kGetPlayMode = 126,
};

// csParam of the calls that name a place on the disc. What the flag means depends on the call.
constexpr uint32 POSITION_TYPE = 0;
constexpr uint32 POSITION = 2;
constexpr uint32 FLAG = 6;
constexpr uint32 PLAY_MODE = 9;

enum : uint16 { BY_BLOCK, BY_TIME, BY_TRACK };

// csParam of kReadTOC: what it is asked for, and for the track starts, where they go.
constexpr uint32 TOC_REQUEST = 0;
constexpr uint32 TOC_BUFFER = 2;
constexpr uint32 TOC_BUFFER_SIZE = 6;  // In bytes.
constexpr uint32 TOC_FIRST_TRACK = 8;  // In BCD.

// What kReadTOC can be asked for.
enum : uint16 { TOC_TRACK_RANGE = 1, TOC_LEADOUT = 2, TOC_TRACK_STARTS = 3, TOC_SESSIONS = 5 };

// Its answers for the lead-out and the sessions.
constexpr uint32 LEADOUT_PAD = 3;
constexpr uint32 FIRST_SESSION = 0;
constexpr uint32 LAST_SESSION = 2;
constexpr uint32 SESSION_FIRST_TRACK = 4;
constexpr uint32 SESSION_START = 6;

// The answer of kReadTheQSubcode, after the control, the track and the index.
constexpr uint32 Q_TRACK_TIME = 3;
constexpr uint32 Q_DISC_TIME = 6;
constexpr uint32 Q_PAD = 9;  // The low byte of the last word, which holds nothing.

// The answer of kAudioStatus, after the audio status and the play mode.
constexpr uint32 STATUS_PLACE = 2;

constexpr uint8 LEADOUT_TRACK = 0xAA;
constexpr uint8 CONTROL_MASK = 0x0F;
constexpr uint32 FRAMES_PER_SECOND = 75;
constexpr uint32 Q_SUBCODE_SIZE = 10;

// The current position, laid out as a drive sends it.
struct SubChannel {
    uint8 unused_0;
    uint8 audio_status;
    uint8 unused_2[3];
    uint8 adr_control;
    uint8 track;
    uint8 index;
    uint8 unused_8;
    Msf absolute;
    uint8 unused_12;
    Msf relative;
};
static_assert(sizeof(SubChannel) == 16);

constexpr uint8 NOT_BCD = 0xFF;

constexpr auto bin2bcd = [] {
    std::array<uint8, 256> table{};
    table.fill(NOT_BCD);
    for (int n = 0; n < 100; n++)
        table[n] = n / 10 << 4 | n % 10;
    return table;
}();

constexpr auto bcd2bin = [] {
    std::array<uint8, 256> table{};
    table.fill(NOT_BCD);
    for (int n = 0; n < 100; n++)
        table[bin2bcd[n]] = n;
    return table;
}();

void put_time(uint32 address, Msf time)
{
    mac_write_bytes(address, {bin2bcd[time.minute], bin2bcd[time.second], bin2bcd[time.frame]});
}

void put_control_and_time(uint32 address, uint8 adr_control, Msf time)
{
    mac_write8(address, adr_control & CONTROL_MASK);
    put_time(address + 1, time);
}

std::optional<SubChannel> read_position(void *handle)
{
    SubChannel position{};
    if (!SysCDGetPosition(handle, reinterpret_cast<uint8 *>(&position)))
        return std::nullopt;
    return position;
}

uint8 mac_audio_status(uint8 drive_status)
{
    switch (drive_status) {
    case 0x11: return 0;  // Playing.
    case 0x12: return 1;  // Paused.
    case 0x13: return 3;  // Finished.
    case 0x14: return 4;  // Stopped by an error.
    default: return 5;    // Not asked to play.
    }
}

int16 result_of(bool success)
{
    return success ? noErr : paramErr;
}

}  // namespace

void CDPlayer::read_toc()
{
    toc_buffer_ = {};
    SysCDReadTOC(handle_, reinterpret_cast<uint8 *>(&toc_buffer_));

    leadout_ = {};
    if (const Descriptor *end = find_track_or_leadout(LEADOUT_TRACK))
        stop_position_ = leadout_ = end->start;
}

int16 CDPlayer::control(uint16 code, uint32 param, bool has_disc)
{
    const auto with_disc = [&](int16 (CDPlayer::*call)(uint32)) {
        return has_disc ? (this->*call)(param) : offLinErr;
    };

    switch (code) {
    case kReadTOC: return with_disc(&CDPlayer::report_toc);
    case kAudioTrackSearch: return with_disc(&CDPlayer::search);
    case kAudioPlay: return with_disc(&CDPlayer::play);
    case kAudioPause: return with_disc(&CDPlayer::pause);
    case kAudioStop: return with_disc(&CDPlayer::stop);
    case kAudioStatus: return with_disc(&CDPlayer::report_status);
    case kAudioScan: return with_disc(&CDPlayer::scan);
    case kReadTheQSubcode:
        for (uint32 i = 0; !has_disc && i < Q_SUBCODE_SIZE; i++)
            mac_write8(param + i, 0);
        return with_disc(&CDPlayer::report_q_subcode);
    case kAudioControl:
        SysCDSetVolume(handle_, mac_read8(param), mac_read8(param + 1));
        return noErr;
    case kReadAudioVolume: {
        uint8 left = 0;
        uint8 right = 0;
        SysCDGetVolume(handle_, left, right);
        mac_write_bytes(param, {left, right});
        return noErr;
    }
    case kGetPlayMode: mac_write16(param, 0); return noErr;  // In order, and once.
    default: return controlErr;
    }
}

const CDPlayer::Descriptor *CDPlayer::find_track_or_leadout(int track) const
{
    for (const Descriptor &descriptor : toc_buffer_.descriptors) {
        if (descriptor.track == track || descriptor.track == LEADOUT_TRACK)
            return &descriptor;
    }
    return nullptr;
}

std::optional<Msf> CDPlayer::position2msf(uint32 param, bool stop) const
{
    const uint32 position = mac_read32(param + POSITION);
    const auto digits = [&](int shift) { return bcd2bin[uint8(position >> shift)]; };

    switch (mac_read16(param + POSITION_TYPE)) {
    case BY_BLOCK: {
        const uint32 seconds = position / FRAMES_PER_SECOND;
        return Msf{uint8(seconds / 60), uint8(seconds % 60), uint8(position % FRAMES_PER_SECOND)};
    }
    case BY_TIME: return Msf{digits(16), digits(8), digits(0)};
    case BY_TRACK:
        // A track ends where the next begins.
        if (const Descriptor *descriptor = find_track_or_leadout(digits(0) + (stop ? 1 : 0)))
            return descriptor->start;
        return std::nullopt;
    default: return std::nullopt;
    }
}

bool CDPlayer::play_from(uint32 param)
{
    const auto start = position2msf(param, false);
    if (!start)
        return false;
    audio_play_mode_ = mac_read8(param + PLAY_MODE) & 0x0F;
    return SysCDPlay(handle_, start->minute, start->second, start->frame, stop_position_.minute,
                     stop_position_.second, stop_position_.frame);
}

bool CDPlayer::set_stop_position(uint32 param)
{
    const auto end = position2msf(param, true);
    if (end)
        stop_position_ = *end;
    return end.has_value();
}

// Gives as many whole entries as the caller has room for, from a track up to the lead-out.
int16 CDPlayer::list_tracks(uint32 param) const
{
    constexpr uint32 ENTRY_SIZE = 4;
    uint32 buffer = mac_read32(param + TOC_BUFFER);
    uint32 room = mac_read16(param + TOC_BUFFER_SIZE) / ENTRY_SIZE;
    const uint8 first_track = bcd2bin[mac_read8(param + TOC_FIRST_TRACK)];

    const auto &descriptors = toc_buffer_.descriptors;
    auto next = std::find_if(descriptors.begin(), descriptors.end(),
                             [&](const Descriptor &entry) { return entry.track == first_track; });
    for (; next != descriptors.end() && room > 0; ++next, room--, buffer += ENTRY_SIZE) {
        if (!mac_writable_span(buffer, ENTRY_SIZE))
            return paramErr;
        put_control_and_time(buffer, next->adr_control, next->start);
        if (next->track == LEADOUT_TRACK)
            break;
    }
    return noErr;
}

int16 CDPlayer::report_toc(uint32 param)
{
    const uint8 first_track = bin2bcd[toc_buffer_.first_track];
    const Descriptor &first = toc_buffer_.descriptors[0];

    switch (mac_read16(param + TOC_REQUEST)) {
    case TOC_TRACK_RANGE:
        mac_write_bytes(param, {first_track, bin2bcd[toc_buffer_.last_track], 0, 0});
        return noErr;
    case TOC_LEADOUT:
        put_time(param, leadout_);
        mac_write8(param + LEADOUT_PAD, 0);
        return noErr;
    case TOC_TRACK_STARTS: return list_tracks(param);
    case TOC_SESSIONS:
        mac_write16(param + FIRST_SESSION, 1);  // A disc is taken to have just one.
        mac_write16(param + LAST_SESSION, 1);
        mac_write16(param + SESSION_FIRST_TRACK, first_track);
        put_control_and_time(param + SESSION_START, first.adr_control, first.start);
        return noErr;
    default: return paramErr;
    }
}

int16 CDPlayer::report_q_subcode(uint32 param)
{
    const auto position = read_position(handle_);
    if (!position)
        return ioErr;
    mac_write_bytes(param, {uint8(position->adr_control & CONTROL_MASK), bin2bcd[position->track],
                            bin2bcd[position->index]});
    put_time(param + Q_TRACK_TIME, position->relative);
    put_time(param + Q_DISC_TIME, position->absolute);
    mac_write8(param + Q_PAD, 0);
    return noErr;
}

int16 CDPlayer::report_status(uint32 param)
{
    const auto position = read_position(handle_);
    if (!position)
        return paramErr;
    mac_write_bytes(param, {mac_audio_status(position->audio_status), audio_play_mode_});
    put_control_and_time(param + STATUS_PLACE, position->adr_control, position->absolute);
    return noErr;
}

// The flag says to play on from the place found, rather than wait there.
int16 CDPlayer::search(uint32 param)
{
    if (!play_from(param))
        return paramErr;
    if (mac_read16(param + FLAG) == 0)
        SysCDPause(handle_);
    return noErr;
}

// The flag says that the place is where to stop, rather than where to start.
int16 CDPlayer::play(uint32 param)
{
    return result_of(mac_read16(param + FLAG) ? set_stop_position(param) : play_from(param));
}

int16 CDPlayer::pause(uint32 param)
{
    switch (mac_read32(param)) {
    case 0: return result_of(SysCDResume(handle_));
    case 1: return result_of(SysCDPause(handle_));
    default: return paramErr;
    }
}

// Block 0 means at once.
int16 CDPlayer::stop(uint32 param)
{
    if (mac_read16(param + POSITION_TYPE) == BY_BLOCK && mac_read32(param + POSITION) == 0)
        return result_of(SysCDStop(handle_, leadout_.minute, leadout_.second, leadout_.frame));
    return result_of(set_stop_position(param));
}

// The flag says to scan backwards.
int16 CDPlayer::scan(uint32 param)
{
    const auto start = position2msf(param, false);
    return result_of(start && SysCDScan(handle_, start->minute, start->second, start->frame,
                                        mac_read16(param + FLAG) != 0));
}
