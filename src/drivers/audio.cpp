/*
 * Turns each call on the sound component into a host setting, an answer from AudioStatus or a call
 * to the Mac's mixer. AudioDispatch chooses by the selector in the parameter block; questions
 * about the format and volume go to get_info and set_info, which hand selectors they don't know to
 * the mixer if one is open. Opening has to come first, as it installs the 68k routines that the
 * mixer calls run through, and initialising the output device then opens the mixer.
 * AudioStatus.source_count ties the calls together: adding and removing sources changes it, and
 * set_info refuses a new format until it is 0.
 */
#include "drivers/audio.h"

#include "cpu/memory.h"
#include "drivers/audio_mixer.h"
#include "drivers/toolbox.h"
#include "mac_os.h"

namespace {

// Result codes.
constexpr int32 noHardwareErr = -200;
constexpr int32 badChannel = -205;
constexpr int32 siInvalidSampleRate = -225;
constexpr int32 siInvalidSampleSize = -226;
constexpr int32 siDeviceBusyErr = -227;
constexpr auto badComponentSelector = int32(0x80008002);

// ComponentParameters. The arguments are as they were pushed, so the last comes first.
constexpr uint32 cpWhat = 2;
constexpr uint32 cpParams = 4;

enum : int16 {
    kComponentOpenSelect = -1,
    kComponentCloseSelect = -2,
    kComponentCanDoSelect = -3,
    kComponentVersionSelect = -4,
    kComponentRegisterSelect = -5,
    kSoundComponentInitOutputDeviceSelect = 1,
    // The names below count up from here, so their order matters: GetInfo is 0x103, SetInfo 0x104
    // and PlaySourceBuffer 0x108, the same numbers that the routines in audio_mixer.cpp push.
    kSoundComponentAddSourceSelect = 0x101,
    kSoundComponentRemoveSourceSelect,
    kSoundComponentGetInfoSelect,
    kSoundComponentSetInfoSelect,
    kSoundComponentStartSourceSelect,
    kSoundComponentStopSourceSelect,
    kSoundComponentPauseSourceSelect,
    kSoundComponentPlaySourceBufferSelect,
};

// Information selectors.
enum : uint32 {
    siNumberChannels = fourcc("chan"),
    siChannelAvailable = fourcc("chav"),
    siSampleRate = fourcc("srat"),
    siSampleRateAvailable = fourcc("srav"),
    siSampleSize = fourcc("ssiz"),
    siSampleSizeAvailable = fourcc("ssav"),
    siHardwareBusy = fourcc("hwbs"),
    siHardwareMute = fourcc("hmut"),
    siHardwareVolume = fourcc("hvol"),
    siHardwareVolumeSteps = fourcc("hstp"),
    siHeadphoneMute = fourcc("pmut"),
    siHeadphoneVolume = fourcc("pvol"),
    siHeadphoneVolumeSteps = fourcc("hdst"),
    siSpeakerMute = fourcc("smut"),
    siSpeakerVolume = fourcc("svol"),
};

constexpr int32 COMPONENT_VERSION = 0x00010003;
constexpr uint16 VOLUME_STEPS = 13;

// Opens not yet matched by a close. Only the first open starts the host's stream.
uint32 open_count;

int32 open_component()
{
    // This comes before the count is raised, so an open that fails for lack of memory needs no
    // close to balance it.
    if (!install_mixer_routines())
        return memFullErr;
    if (open_count++ == 0)
        audio_enter_stream();
    return noErr;
}

int32 close_component()
{
    // Testing for 0 first keeps a stray close from wrapping the unsigned count round to its
    // largest value.
    if (open_count == 0 || --open_count > 0)
        return noErr;
    if (AudioStatus.mixer_instance)
        return close_mixer();
    AudioStatus.source_count = 0;
    audio_exit_stream();
    return noErr;
}

int32 init_output_device()
{
    if (!audio_open)
        return noHardwareErr;
    // A mixer that is already open is kept, so initialising twice does not open a second one.
    return AudioStatus.mixer_instance ? noErr : open_mixer();
}

// Answers with a SoundInfoList: a count, and a new handle to that many words or longs.
template <class Value>
int32 list_choices(uint32 info, const Value *choices, int count)
{
    mac_write16(info, count);
    // The element type sets the size: one sample rate takes 4 bytes, one sample size takes 2.
    const uint32 handle = call_trap(trapNewHandle, count * sizeof(Value));
    if (!handle)
        return memFullErr;

    mac_write32(info + 2, handle);
    const auto write = sizeof(Value) == 2 ? mac_write16 : mac_write32;
    // A handle is the address of a pointer to the data, so it is read once more to find where the
    // items go.
    for (int i = 0; i < count; i++)
        write(mac_read32(handle) + i * sizeof(Value), choices[i]);
    return noErr;
}

// The answer goes to the Mac address in info, as a word or a long depending on the selector. The
// caller has room for just that size, so the width of each write matters.
int32 get_info(uint32 source, uint32 selector, uint32 info)
{
    switch (selector) {
    case siNumberChannels: mac_write16(info, AudioStatus.channel_count); break;
    case siSampleRate: mac_write32(info, AudioStatus.rate_fixed); break;
    case siSampleSize: mac_write16(info, AudioStatus.bits_per_sample); break;
    case siChannelAvailable:
        return list_choices(info, audio_channel_counts, audio_num_channel_counts);
    case siSampleRateAvailable:
        return list_choices(info, audio_sample_rates, audio_num_sample_rates);
    case siSampleSizeAvailable:
        return list_choices(info, audio_sample_sizes, audio_num_sample_sizes);
    case siHardwareBusy: mac_write16(info, AudioStatus.source_count != 0); break;
    case siHardwareMute: mac_write16(info, audio_get_main_mute()); break;
    case siHardwareVolume: mac_write32(info, audio_get_main_volume()); break;
    case siSpeakerMute: mac_write16(info, audio_get_speaker_mute()); break;
    case siSpeakerVolume: mac_write32(info, audio_get_speaker_volume()); break;
    // The headphones have no state of their own: they read as unmuted and at full volume, and
    // set_info accepts changes to them without effect.
    case siHeadphoneMute: mac_write16(info, 0); break;
    case siHeadphoneVolume: mac_write32(info, FULL_VOLUME); break;
    case siHardwareVolumeSteps:
    case siHeadphoneVolumeSteps: mac_write16(info, VOLUME_STEPS); break;
    default:
        return AudioStatus.mixer_instance ? mixer_get_info(source, selector, info)
                                          : badComponentSelector;
    }
    return noErr;
}

// Changes one side of the format, which cannot be done while anything may be playing.
template <class Value>
int32 choose(uint32 value, const Value *choices, int count, void (*set)(int), int32 not_found)
{
    // This is tested before the value is looked up, so even asking for the present format gives
    // the busy error while a source exists.
    if (AudioStatus.source_count != 0)
        return siDeviceBusyErr;
    // The setter takes the index, not the value. Rates are compared in 16.16 fixed point, so 44100
    // matches only as 0xAC440000.
    for (int i = 0; i < count; i++) {
        if (choices[i] == value) {
            set(i);
            return noErr;
        }
    }
    return not_found;
}

// Unlike in get_info, the last argument is the setting itself and not an address.
int32 set_info(uint32 source, uint32 selector, uint32 value)
{
    switch (selector) {
    case siNumberChannels:
        return choose(value, audio_channel_counts, audio_num_channel_counts, audio_set_channels,
                      badChannel);
    case siSampleRate:
        return choose(value, audio_sample_rates, audio_num_sample_rates, audio_set_sample_rate,
                      siInvalidSampleRate);
    case siSampleSize:
        return choose(value, audio_sample_sizes, audio_num_sample_sizes, audio_set_sample_size,
                      siInvalidSampleSize);
    // A mute setting is a word, so only the low half of the argument counts.
    case siHardwareMute: audio_set_main_mute(uint16(value) != 0); break;
    case siHardwareVolume: audio_set_main_volume(value); break;
    case siSpeakerMute: audio_set_speaker_mute(uint16(value) != 0); break;
    case siSpeakerVolume: audio_set_speaker_volume(value); break;
    case siHeadphoneMute:
    case siHeadphoneVolume: break;
    default:
        return AudioStatus.mixer_instance ? mixer_set_info(source, selector, value)
                                          : badComponentSelector;
    }
    return noErr;
}

}  // namespace

int32 AudioDispatch(uint32 params, uint32 /*globals*/)
{
    // For a GetInfo call, info is at params + 4, the selector at + 8 and the source at + 12.
    // Reading from the far end restores the order in which the handlers declare them.
    const auto with_arguments = [&](int32 (*call)(uint32, uint32, uint32)) {
        const uint32 last = params + cpParams;
        return call(mac_read32(last + 8), mac_read32(last + 4), mac_read32(last));
    };

    // The cast to a signed word is what lets 0xFFFF match kComponentOpenSelect, which is -1.
    switch (int16(mac_read16(params + cpWhat))) {
    case kComponentOpenSelect: return open_component();
    case kComponentCloseSelect: return close_component();
    case kComponentVersionSelect: return COMPONENT_VERSION;
    case kComponentCanDoSelect:
    case kComponentRegisterSelect:
    case kSoundComponentStartSourceSelect: return noErr;
    case kSoundComponentInitOutputDeviceSelect: return init_output_device();
    case kSoundComponentAddSourceSelect:
        // Counted here because the mixer keeps the sources themselves; siHardwareBusy and choose
        // need only to know whether there are some.
        AudioStatus.source_count++;
        return delegate_to_mixer(params);
    case kSoundComponentRemoveSourceSelect:
        // Without this test, an extra removal would wrap the count, and the format would then stay
        // locked as busy.
        if (AudioStatus.source_count > 0)
            AudioStatus.source_count--;
        return delegate_to_mixer(params);
    case kSoundComponentStopSourceSelect:
    case kSoundComponentPauseSourceSelect: return delegate_to_mixer(params);
    case kSoundComponentGetInfoSelect: return with_arguments(get_info);
    case kSoundComponentSetInfoSelect: return with_arguments(set_info);
    case kSoundComponentPlaySourceBufferSelect: return with_arguments(mixer_play_source_buffer);
    default: return badComponentSelector;
    }
}
