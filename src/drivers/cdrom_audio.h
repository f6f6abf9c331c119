// The CD-ROM driver's audio side: a disc's table of contents, and playing its tracks. Mac OS speaks
// in BCD, the host in plain numbers.
#pragma once

#include "types.h"

#include <array>
#include <optional>

// A place on the disc.
struct Msf {
    uint8 minute;
    uint8 second;
    uint8 frame;
};

class CDPlayer {
public:
    explicit CDPlayer(void *handle) : handle_(handle) {}

    void reset_play_mode() { audio_play_mode_ = STEREO; }
    void read_toc();

    // Answers a Control call, given its csCode and the address of its csParam.
    int16 control(uint16 code, uint32 param, bool has_disc);

private:
    static constexpr uint8 STEREO = 9;
    static constexpr int MAX_DESCRIPTORS = 100;

    // The table of contents, laid out as a drive sends it.
    struct Descriptor {
        uint8 unused_0;
        uint8 adr_control;
        uint8 track;
        uint8 unused_3[2];
        Msf start;
    };

    struct Toc {
        uint8 length[2];
        uint8 first_track;
        uint8 last_track;
        std::array<Descriptor, MAX_DESCRIPTORS> descriptors;
    };
    static_assert(sizeof(Toc) == 804);

    const Descriptor *find_track_or_leadout(int track) const;
    std::optional<Msf> position2msf(uint32 param, bool stop) const;
    bool play_from(uint32 param);
    bool set_stop_position(uint32 param);
    int16 list_tracks(uint32 param) const;

    int16 report_toc(uint32 param);
    int16 report_q_subcode(uint32 param);
    int16 report_status(uint32 param);
    int16 search(uint32 param);
    int16 play(uint32 param);
    int16 pause(uint32 param);
    int16 stop(uint32 param);
    int16 scan(uint32 param);

    void *handle_;
    Toc toc_buffer_{};
    Msf leadout_{};
    Msf stop_position_{};
    uint8 audio_play_mode_ = 0;
};
