#include "drivers/audio_mixer.h"

#include "code_words.h"
#include "cpu/glue.h"
#include "cpu/memory.h"
#include "drivers/audio.h"
#include "drivers/toolbox.h"
#include "mac_os.h"

namespace {

constexpr auto badComponentInstance = int32(0x80008001);

// The block: seven routines, and the records that they need.
constexpr uint32 DELEGATE = 0;
constexpr uint32 OPEN_MIXER = 14;
constexpr uint32 CLOSE_MIXER = 36;
constexpr uint32 GET_INFO = 54;
constexpr uint32 SET_INFO = 78;
constexpr uint32 PLAY_SOURCE_BUFFER = 102;
constexpr uint32 GET_SOURCE_DATA = 126;  // For a host half that wants samples.
constexpr uint32 OUTPUT_DESCRIPTION = 146;
constexpr uint32 NEW_MIXER = 174;
constexpr uint32 SOURCE_DATA = 178;
constexpr uint32 MIXER_BLOCK_SIZE = 182;

// The output description (SoundComponentData).
constexpr uint32 scdFlags = 0;
constexpr uint32 scdFormat = 4;
constexpr uint32 scdNumChannels = 8;
constexpr uint32 scdSampleSize = 10;
constexpr uint32 scdSampleRate = 12;
constexpr uint32 scdSampleCount = 16;
constexpr uint32 scdBuffer = 20;
constexpr uint32 scdReserved = 24;

// clang-format off
constexpr uint16 ROUTINES[] = {
    // DELEGATE
    0x598F,                  // subq.l #4,sp
    0x2F09,                  // move.l a1,-(sp)          the call's parameters
    0x2F08,                  // move.l a0,-(sp)          the mixer
    0x7024,                  // moveq  #$24,d0           DelegateComponentCall
    0xA82A,                  // _ComponentDispatch
    0x201F,                  // move.l (sp)+,d0
    RTS,                     // rts

    // OPEN_MIXER
    0x558F,                  // subq.l #2,sp
    0x2F09,                  // move.l a1,-(sp)          the output description
    0x2F00,                  // move.l d0,-(sp)          flags
    0x2F08,                  // move.l a0,-(sp)          where to store the mixer
    0x203C, 0x0614, 0x0018,  // move.l #$06140018,d0     OpenMixerSoundComponent
    0xA800,                  // _SoundDispatch
    0x301F,                  // move.w (sp)+,d0
    0x48C0,                  // ext.l  d0
    RTS,                     // rts

    // CLOSE_MIXER
    0x558F,                  // subq.l #2,sp
    0x2F08,                  // move.l a0,-(sp)          the mixer
    0x203C, 0x0218, 0x0018,  // move.l #$02180018,d0     CloseMixerSoundComponent
    0xA800,                  // _SoundDispatch
    0x301F,                  // move.w (sp)+,d0
    0x48C0,                  // ext.l  d0
    RTS,                     // rts

    // GET_INFO
    0x598F,                  // subq.l #4,sp
    0x2F0A,                  // move.l a2,-(sp)          the mixer
    0x2F09,                  // move.l a1,-(sp)          the source
    0x2F00,                  // move.l d0,-(sp)          the selector
    0x2F08,                  // move.l a0,-(sp)          where to store the answer
    0x2F3C, 0x000C, 0x0103,  // move.l #$000C0103,-(sp)  SoundComponentGetInfo
    0x7000,                  // moveq  #0,d0
    0xA82A,                  // _ComponentDispatch
    0x201F,                  // move.l (sp)+,d0
    RTS,                     // rts

    // SET_INFO
    0x598F,                  // subq.l #4,sp
    0x2F0A,                  // move.l a2,-(sp)          the mixer
    0x2F09,                  // move.l a1,-(sp)          the source
    0x2F00,                  // move.l d0,-(sp)          the selector
    0x2F08,                  // move.l a0,-(sp)          the value
    0x2F3C, 0x000C, 0x0104,  // move.l #$000C0104,-(sp)  SoundComponentSetInfo
    0x7000,                  // moveq  #0,d0
    0xA82A,                  // _ComponentDispatch
    0x201F,                  // move.l (sp)+,d0
    RTS,                     // rts

    // PLAY_SOURCE_BUFFER
    0x598F,                  // subq.l #4,sp
    0x2F0A,                  // move.l a2,-(sp)          the mixer
    0x2F09,                  // move.l a1,-(sp)          the source
    0x2F08,                  // move.l a0,-(sp)          the buffer's parameter block
    0x2F00,                  // move.l d0,-(sp)          actions
    0x2F3C, 0x000C, 0x0108,  // move.l #$000C0108,-(sp)  SoundComponentPlaySourceBuffer
    0x7000,                  // moveq  #0,d0
    0xA82A,                  // _ComponentDispatch
    0x201F,                  // move.l (sp)+,d0
    RTS,                     // rts

    // GET_SOURCE_DATA
    0x598F,                  // subq.l #4,sp
    0x2F09,                  // move.l a1,-(sp)          the mixer
    0x2F08,                  // move.l a0,-(sp)          where to store the data's address
    0x2F3C, 0x0004, 0x0004,  // move.l #$00040004,-(sp)  SoundComponentGetSourceData
    0x7000,                  // moveq  #0,d0
    0xA82A,                  // _ComponentDispatch
    0x201F,                  // move.l (sp)+,d0
    RTS,                     // rts
};
// clang-format on

constexpr bool follows_a_routine(uint32 offset)
{
    return ROUTINES[offset / 2 - 1] == RTS;
}

static_assert(follows_a_routine(OPEN_MIXER) && follows_a_routine(CLOSE_MIXER) &&
              follows_a_routine(GET_INFO) && follows_a_routine(SET_INFO) &&
              follows_a_routine(PLAY_SOURCE_BUFFER) && follows_a_routine(GET_SOURCE_DATA) &&
              sizeof ROUTINES == OUTPUT_DESCRIPTION);

int32 run(uint32 routine, uint32 d0, uint32 a0, uint32 a1)
{
    if (!audio_data)
        return badComponentInstance;  // The component has never been opened.

    M68kRegisters r{};
    r.data_regs[0] = d0;
    r.addr_regs[0] = a0;
    r.addr_regs[1] = a1;
    r.addr_regs[2] = AudioStatus.mixer_instance;
    Execute68k(audio_data + routine, &r);
    return int32(r.data_regs[0]);
}

void describe_output(uint32 record)
{
    const bool is_signed = AudioStatus.bits_per_sample == 16;
    mac_write32(record + scdFlags, 0);
    mac_write32(record + scdFormat, is_signed ? fourcc("twos") : fourcc("raw "));
    mac_write16(record + scdNumChannels, AudioStatus.channel_count);
    mac_write16(record + scdSampleSize, AudioStatus.bits_per_sample);
    mac_write32(record + scdSampleRate, AudioStatus.rate_fixed);
    mac_write32(record + scdSampleCount, audio_frames_per_block);
    mac_write32(record + scdBuffer, 0);
    mac_write32(record + scdReserved, 0);
}

}  // namespace

bool install_mixer_routines()
{
    if (!audio_data) {
        audio_data = call_trap(trapNewPtrSysClear, MIXER_BLOCK_SIZE);
        if (!audio_data)
            return false;
        mac_write_words(audio_data, ROUTINES);
    }
    return true;
}

int32 open_mixer()
{
    if (!audio_data)
        return badComponentInstance;
    describe_output(audio_data + OUTPUT_DESCRIPTION);
    mac_write32(audio_data + SOURCE_DATA, 0);

    const int32 result =
        run(OPEN_MIXER, 0, audio_data + NEW_MIXER, audio_data + OUTPUT_DESCRIPTION);
    if (result == noErr)
        AudioStatus.mixer_instance = mac_read32(audio_data + NEW_MIXER);
    return result;
}

int32 close_mixer()
{
    const int32 result = run(CLOSE_MIXER, 0, AudioStatus.mixer_instance, 0);
    AudioStatus.mixer_instance = 0;
    return result;
}

int32 mixer_get_info(uint32 source, uint32 selector, uint32 info)
{
    return run(GET_INFO, selector, info, source);
}

int32 mixer_set_info(uint32 source, uint32 selector, uint32 value)
{
    return run(SET_INFO, selector, value, source);
}

int32 mixer_play_source_buffer(uint32 source, uint32 buffer, uint32 actions)
{
    return run(PLAY_SOURCE_BUFFER, actions, buffer, source);
}

int32 delegate_to_mixer(uint32 params)
{
    return run(DELEGATE, 0, AudioStatus.mixer_instance, params);
}
