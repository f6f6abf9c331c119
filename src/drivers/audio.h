// The sound output component. It tells the Sound Manager what the host can play, and leaves the
// mixing to the Mac's own mixer component.
#pragma once

#include "types.h"

// Answers one component call, given the Mac addresses of its parameters and of its storage.
int32 AudioDispatch(uint32 params, uint32 globals);

struct AudioState {
    uint32 rate_fixed;  // Samples a second, in 16.16 fixed point.
    uint32 bits_per_sample;
    uint32 channel_count;
    uint32 mixer_instance;  // 0 while no mixer is open.
    uint32 source_count;
};

inline AudioState AudioStatus;
inline uint32 audio_data;  // The Mac address of the component's block, once it has been opened.

// The host half. It also sets the format in AudioStatus.

inline bool audio_open;
inline uint32 audio_frames_per_block;
inline uint32 audio_component_flags;  // Goes into the component's 'thng' resource.

// The formats that the host can play.
extern const uint32 audio_sample_rates[];
extern const uint16 audio_sample_sizes[];
extern const uint16 audio_channel_counts[];
extern const int audio_num_sample_rates;
extern const int audio_num_sample_sizes;
extern const int audio_num_channel_counts;

// Left and right, each in 8.8 fixed point.
constexpr uint32 FULL_VOLUME = 0x01000100;

void AudioInit();
void AudioExit();
void AudioInterrupt();

void audio_enter_stream();
void audio_exit_stream();

// These take an index into the lists above.
void audio_set_sample_rate(int index);
void audio_set_sample_size(int index);
void audio_set_channels(int index);

bool audio_get_main_mute();
uint32 audio_get_main_volume();
bool audio_get_speaker_mute();
uint32 audio_get_speaker_volume();
void audio_set_main_mute(bool mute);
void audio_set_main_volume(uint32 volume);
void audio_set_speaker_mute(bool mute);
void audio_set_speaker_volume(uint32 volume);
