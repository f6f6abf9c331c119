// The host half of the sound component. No stream is ever opened, so the Mac stays silent.
#include "drivers/audio.h"

#include <iterator>

const uint32 audio_sample_rates[] = {44100U << 16};
const uint16 audio_sample_sizes[] = {16};
const uint16 audio_channel_counts[] = {2};
const int audio_num_sample_rates = std::size(audio_sample_rates);
const int audio_num_sample_sizes = std::size(audio_sample_sizes);
const int audio_num_channel_counts = std::size(audio_channel_counts);

void AudioInit() {}
void AudioExit() {}
void AudioInterrupt() {}

void audio_enter_stream() {}
void audio_exit_stream() {}

void audio_set_sample_rate(int /*index*/) {}
void audio_set_sample_size(int /*index*/) {}
void audio_set_channels(int /*index*/) {}

void audio_set_main_mute(bool /*mute*/) {}
void audio_set_main_volume(uint32 /*volume*/) {}
void audio_set_speaker_mute(bool /*mute*/) {}
void audio_set_speaker_volume(uint32 /*volume*/) {}

bool audio_get_main_mute()
{
    return false;
}

uint32 audio_get_main_volume()
{
    return FULL_VOLUME;
}

bool audio_get_speaker_mute()
{
    return false;
}

uint32 audio_get_speaker_volume()
{
    return FULL_VOLUME;
}
