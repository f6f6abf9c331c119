/*
 * Calls the sound component as the Mac would, through a parameter block given to AudioDispatch,
 * and checks the results, the host's settings and the calls made to the Mac's own managers. The
 * host side of the driver is replaced here by functions that note what they are told in one global
 * record. Traps to the Sound Manager and Component Manager end in serve_manager, which takes the
 * arguments off the 68k stack and answers with a result that the test has chosen. The constructor
 * resets the driver's globals, since they outlive each test.
 */
#include "drivers/audio.h"
#include "drivers/driver_test.h"
#include "mac_os.h"

namespace {

struct Stream {
    int entered = 0;
    int left = 0;
    bool main_mute = false;
    bool speaker_mute = false;
    uint32 main_volume = 0;
    uint32 speaker_volume = 0;
} stream;

}  // namespace

// A host that can play, in two of everything.

const uint32 audio_sample_rates[] = {0x56220000, 0xAC440000};
const uint16 audio_sample_sizes[] = {8, 16};
const uint16 audio_channel_counts[] = {1, 2};
// The counts must match the arrays above, which the driver's indexes refer to.
const int audio_num_sample_rates = 2;
const int audio_num_sample_sizes = 2;
const int audio_num_channel_counts = 2;

// clang-format off
void AudioInit() {}
void AudioExit() {}
void AudioInterrupt() {}
void audio_enter_stream() { stream.entered++; }
void audio_exit_stream() { stream.left++; }
// The setters write the chosen format back to AudioStatus, which is where the driver's answers
// about it come from.
void audio_set_sample_rate(int index) { AudioStatus.rate_fixed = audio_sample_rates[index]; }
void audio_set_sample_size(int index) { AudioStatus.bits_per_sample = audio_sample_sizes[index]; }
void audio_set_channels(int index) { AudioStatus.channel_count = audio_channel_counts[index]; }
bool audio_get_main_mute() { return stream.main_mute; }
uint32 audio_get_main_volume() { return stream.main_volume; }
bool audio_get_speaker_mute() { return stream.speaker_mute; }
uint32 audio_get_speaker_volume() { return stream.speaker_volume; }
void audio_set_main_mute(bool mute) { stream.main_mute = mute; }
void audio_set_main_volume(uint32 volume) { stream.main_volume = volume; }
void audio_set_speaker_mute(bool mute) { stream.speaker_mute = mute; }
void audio_set_speaker_volume(uint32 volume) { stream.speaker_volume = volume; }
// clang-format on

namespace {

class Sound : public DriverTest {
protected:
    enum : int16 { OPEN = -1, CLOSE = -2, INIT_OUTPUT = 1, ADD_SOURCE = 0x101, REMOVE_SOURCE };

    static constexpr uint32 MIXER = 0x00810001;
    static constexpr uint32 SOURCE = 0x5005;
    static constexpr int32 BAD_SELECTOR = int32(0x80008002);

    Sound()
    {
        stream = {};
        AudioStatus = {};
        audio_data = 0;
        audio_open = true;
        in_other_trap = [this](uint16 trap, M68kRegisters &r) { serve_manager(trap, r); };
    }

    // Closes what a test left open. One Close too many does no harm.
    ~Sound() override { dispatch(CLOSE); }

    // The arguments are in the order in which they lie in memory.
    static int32 dispatch(int16 selector, const Numbers &arguments = {})
    {
        // The selector is a word at PB + 2 and the arguments are longs from PB + 4, so get_info
        // has its buffer address at PB + 4, its selector at PB + 8 and its source at PB + 12.
        mac_write16(PB + 2, selector);
        for (std::size_t i = 0; i < arguments.size(); i++)
            mac_write32(PB + 4 + 4 * i, arguments[i]);
        return AudioDispatch(PB, 0);
    }

    static int32 get_info(const char (&selector)[5])
    {
        poke(BUFFER, padded({}, 8));
        return dispatch(0x103, {BUFFER, fourcc(selector), SOURCE});
    }

    static int32 set_info(const char (&selector)[5], uint32 value)
    {
        // The value itself takes the place that the buffer's address has in get_info.
        return dispatch(0x104, {value, fourcc(selector), SOURCE});
    }

    // The last call to a manager: the trap, D0, and the longs that it took off the stack.
    Numbers manager_call;
    // What the managers answer until a test changes it.
    int16 manager_result = 0;

private:
    // Takes as many arguments as the real manager would, so a routine that pushes others crashes.
    void serve_manager(uint16 trap, M68kRegisters &r)
    {
        // The Sound Manager's selector gives the size in words in its top byte: 0x06140018 takes
        // 6, which is 12 bytes or three longs. Selector 0x24 takes two longs. Otherwise the stack
        // begins with a long whose second byte is the size of the arguments, and that long and the
        // instance add 8: 0x0C makes 20 bytes.
        const uint32 selector = r.data_regs[0];
        uint32 &sp = r.addr_regs[7];
        const bool sound_manager = trap == 0xA800;
        const uint32 size = sound_manager      ? 2 * (selector >> 24)
                            : selector == 0x24 ? 8
                                               : 8 + mac_read8(sp + 1);
        // Stored even when the result is an error, so a failed open must not leave the driver with
        // this instance.
        if (selector == 0x06140018)
            mac_write32(mac_read32(sp), MIXER);

        manager_call = {trap, selector};
        // sp is A7 itself, so the loop really pops the arguments and ends at the space kept for
        // the result, a word for the Sound Manager and a long for the other.
        for (const uint32 end = sp + size; sp < end; sp += 4)
            manager_call.push_back(mac_read32(sp));
        (sound_manager ? mac_write16 : mac_write32)(sp, manager_result);
    }
};

TEST_F(Sound, TheStreamRunsFromTheFirstOpenToTheLastClose)
{
    allocations_to_refuse = 1;
    EXPECT_EQ(dispatch(OPEN), -108);
    EXPECT_EQ(dispatch(CLOSE), 0);  // One too many, which must not be held against the next Open.

    // Two opens and one close leave one open. Had the failed Open or the extra Close been counted,
    // the stream would start or stop at the wrong call.
    for (const int16 selector : {OPEN, OPEN, ADD_SOURCE, CLOSE})
        EXPECT_EQ(dispatch(selector), 0);
    EXPECT_EQ(block_sizes, Numbers{182});
    EXPECT_EQ(stream.entered, 1);
    EXPECT_EQ(stream.left, 0);
    EXPECT_EQ(dispatch(CLOSE), 0);
    EXPECT_EQ(stream.left, 1);
    // The source was never removed, so the last Close must have cleared the count.
    EXPECT_EQ(AudioStatus.source_count, 0U);
}

TEST_F(Sound, RunsNo68kCodeBeforeItHasWrittenAny)
{
    for (const int16 selector : {0x001, 0x101, 0x106, 0x108})
        EXPECT_EQ(dispatch(selector), int32(0x80008001));
    EXPECT_EQ(peek(0x80, 64), Bytes(64));

    // These selectors are answered without an Open.
    EXPECT_EQ(dispatch(-4), 0x00010003);
    for (const int16 selector : {-3, -5, 0x105})
        EXPECT_EQ(dispatch(selector), 0);
    EXPECT_EQ(dispatch(0x109), BAD_SELECTOR);
}

TEST_F(Sound, ReportsWhatWasSet)
{
    // The rows build on each other: a refused value must leave the one before it. 0x10001 would
    // pass as one channel if cut to 16 bits, and 44100 is refused because rates are 16.16 fixed
    // point, where it is 0xAC440000.
    const struct {
        const char selector[5];
        uint32 value;
        int32 result;
        const char *info;
    } cases[] = {
        {"chan", 2, 0, "0002"},
        {"chan", 0x10001, -205, "0002"},
        {"ssiz", 16, 0, "0010"},
        {"ssiz", 24, -226, "0010"},
        {"srat", 0xAC440000, 0, "AC440000"},
        {"srat", 44100, -225, "AC440000"},
        {"hmut", 5, 0, "0001"},
        {"smut", 0x10000, 0, "0000"},
        {"hvol", 0x00800040, 0, "00800040"},
        {"svol", 0x00200010, 0, "00200010"},
        {"pmut", 1, 0, "0000"},
        {"pvol", 1, 0, "01000100"},
        {"hstp", 1, BAD_SELECTOR, "000D"},
        {"hdst", 1, BAD_SELECTOR, "000D"},
    };
    for (const auto &[selector, value, result, info] : cases) {
        EXPECT_EQ(set_info(selector, value), result) << selector;
        EXPECT_EQ(get_info(selector), 0) << selector;
        // The padding shows that no more bytes were written than the answer has.
        EXPECT_EQ(peek(BUFFER, 8), padded(hex(info), 8)) << selector;
    }
    EXPECT_EQ(get_info("what"), BAD_SELECTOR);
}

TEST_F(Sound, ListsItsFormatsInNewHandles)
{
    const struct {
        const char selector[5];
        const char *list;
    } cases[] = {{"chav", "0001 0002"}, {"ssav", "0008 0010"}, {"srav", "56220000 AC440000"}};
    for (const auto &[selector, list] : cases) {
        ASSERT_EQ(get_info(selector), 0);
        EXPECT_EQ(mac_read16(BUFFER), 2U);
        // A count and then a handle, which is followed twice to reach the data. The block must be
        // exactly as long as the list.
        EXPECT_EQ(peek(mac_read32(mac_read32(BUFFER + 2)), block_sizes.back()), hex(list));
    }
    allocations_to_refuse = 1;
    EXPECT_EQ(get_info("srav"), -108);
}

TEST_F(Sound, TheFormatIsFixedWhileThereAreSources)
{
    dispatch(OPEN);
    dispatch(ADD_SOURCE);
    EXPECT_EQ(set_info("chan", 2), -227);
    get_info("hwbs");
    EXPECT_EQ(mac_read16(BUFFER), 1U);

    dispatch(REMOVE_SOURCE);
    // One removal more than there were sources. The count must stop at zero, or the format would
    // stay fixed.
    dispatch(REMOVE_SOURCE);
    EXPECT_EQ(set_info("chan", 2), 0);
}

TEST_F(Sound, OpensOneMixerForTheHostsFormatAndClosesIt)
{
    dispatch(OPEN);
    AudioStatus = {0xAC440000, 16, 2, 0, 0};
    audio_frames_per_block = 1024;

    manager_result = -201;
    EXPECT_EQ(dispatch(INIT_OUTPUT), -201);
    EXPECT_EQ(AudioStatus.mixer_instance, 0U);

    manager_result = 0;
    EXPECT_EQ(dispatch(INIT_OUTPUT), 0);
    // The driver's block starts at HEAP. The 28 bytes at 146 describe the format, and the long
    // after them, at 174, receives the mixer. The last argument lies lowest on the stack.
    EXPECT_EQ(std::exchange(manager_call, {}),
              (Numbers{0xA800, 0x06140018, HEAP + 174, 0, HEAP + 146}));
    EXPECT_EQ(peek(HEAP + 146, 28),
              hex("00000000 74776F73 0002 0010 AC440000 00000400 00000000 00000000"));
    EXPECT_EQ(dispatch(INIT_OUTPUT), 0);
    EXPECT_EQ(manager_call, Numbers{});

    EXPECT_EQ(dispatch(CLOSE), 0);
    EXPECT_EQ(manager_call, (Numbers{0xA800, 0x02180018, MIXER}));
    EXPECT_EQ(AudioStatus.mixer_instance, 0U);
}

TEST_F(Sound, PassesTheRestToTheMixerWithItsArgumentsInOrder)
{
    dispatch(OPEN);
    dispatch(INIT_OUTPUT);
    // Set only now, so that opening the mixer succeeds.
    manager_result = -7;

    for (const uint16 selector : {0x101, 0x102, 0x106, 0x107}) {
        EXPECT_EQ(dispatch(selector), -7);
        // These calls hand on the parameter block as it is, while those below push their three
        // arguments again, 12 bytes, hence the 0x0C in the long before them.
        EXPECT_EQ(manager_call, (Numbers{0xA82A, 0x24, MIXER, PB}));
    }
    for (const uint16 selector : {0x103, 0x104, 0x108}) {
        EXPECT_EQ(dispatch(selector, {1, 2, 3}), -7);
        EXPECT_EQ(manager_call, (Numbers{0xA82A, 0, 0xC0000U + selector, 1, 2, 3, MIXER}));
    }
}

}  // namespace
