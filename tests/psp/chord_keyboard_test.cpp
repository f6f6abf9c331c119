/*
 * Feeds button samples to the chord keyboard and checks the keys, flags, groups and repeats that
 * come out. A chord is a prefix button pressed and released, then a second button. The keyboard
 * keeps its prefix, flags, group and repeat times between calls, so the order of samples matters
 * and the fixture resets that state after each test. Most tests pass samples in directly, while
 * the blocking reads take theirs from the controller queue through the PSP calls defined at the
 * end.
 */
#include "psp/chord_keyboard.h"

#include "buttons.h"
#include "psp/chord_layout.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using Samples = std::vector<int>;

std::deque<int> controller;

// The keys that the samples produce. Every button is released afterwards.
std::vector<ChordKey> keys_of(Samples samples)
{
    samples.push_back(0);
    std::vector<ChordKey> keys;
    for (const int buttons : samples) {
        ChordKey key;
        if (ChordReadKeyEx(&key, buttons))
            keys.push_back(key);
        else
            EXPECT_EQ(key.code, -1);
    }
    return keys;
}

ChordKey key_of(const Samples &samples)
{
    // One event is expected even from a fumble or a button without a key: it is reported with code
    // -1.
    const auto keys = keys_of(samples);
    EXPECT_EQ(keys.size(), 1U);
    return keys.empty() ? ChordKey{} : keys.front();
}

// The samples, counted from 0, at which a held button produces a key.
Samples repeats_of(int button, int samples)
{
    Samples times;
    ChordKey key;
    for (int time = 0; time < samples; time++) {
        if (ChordReadKeyEx(&key, button))
            times.push_back(time);
    }
    // The release stops the repeat, so that the next run counts from a new press. A prefix stays
    // pending all the same.
    ChordReadKeyEx(&key, 0);
    return times;
}

class ChordKeyboard : public testing::Test {
protected:
    ~ChordKeyboard() override
    {
        // The 0 releases whatever is held, so that SELECT counts as a new press.
        keys_of({0, SELECT});  // Uses up any prefix and flags.
        ChordSetActiveGroup(0);
        setCustomKeyRepeat(16, 2);
    }
};

TEST_F(ChordKeyboard, EveryPairHasItsKeyInEachGroup)
{
    // This order numbers both the rows and the columns below. LEFT then UP is row 0, column 1:
    // pair 1, id 4, and code 0x10 in group 0.
    constexpr int PREFIXES[] = {LEFT, UP, RIGHT, SQUARE, TRIANGLE, CIRCLE};
    constexpr int CODES[3][6][6] = {
        {
            {0x0B, 0x10, 0x05, 0x21, 0x27, 0x2B},
            {0x03, 0x1F, 0x20, 0x07, 0x09, 0x0A},
            {0x26, 0x25, 0x02, 0x2E, 0x06, 0x1E},
            {0x2A, 0x0C, 0x23, 0x01, 0x11, 0x08},
            {0x29, 0x0D, 0x28, 0x0F, 0x0E, 0x00},
            {0x2F, 0x1B, 0x2C, 0x04, 0x2D, 0x22},
        },
        {
            {0x7A, 0x78, 0x64, -1, 0x29, -1},
            {0x63, 0x76, 0x60, 0x4B, 0x6F, -1},
            {0x65, 0x61, 0x62, 0x6D, 0x67, -1},
            {-1, 0x43, 0x1D, 0x12, 0x13, 0x19},
            {-1, -1, 0x4E, 0x14, 0x15, 0x17},
            {-1, 0x18, -1, 0x1C, 0x16, 0x1A},
        },
        {
            {0x3B, 0x73, 0x72, -1, -1, -1},
            {0x77, 0x3E, 0x74, 0x71, 0x69, -1},
            {0x75, 0x79, 0x3C, -1, -1, -1},
            {-1, 0x6B, -1, -1, -1, 0x32},
            {-1, 0x47, -1, -1, -1, -1},
            {-1, -1, -1, 0x39, -1, 0x30},
        },
    };
    // Group 3 has no table, since none of its pairs has a key. The ids do not depend on the group.
    for (int group = 0; group < 4; group++) {
        ChordSetActiveGroup(group);
        for (int pair = 0; pair < 36; pair++) {
            const int first = pair / 6, second = pair % 6;
            const ChordKey key = key_of({PREFIXES[first], 0, PREFIXES[second]});
            EXPECT_EQ(key.id, 3 + pair);
            EXPECT_EQ(key.code, group < 3 ? CODES[group][first][second] : -1)
                << "pair " << pair << " in group " << group;
        }
    }
}

TEST_F(ChordKeyboard, TheOtherButtonsNeedNoPrefix)
{
    const struct {
        int button, id, codes[4];
    } singles[] = {
        {DOWN, 1, {0x33, 0x33, 0x3D, -1}},   {CROSS, 2, {0x31, 0x31, 0x31, -1}},
        {START, 39, {0x24, 0x24, 0x4C, -1}}, {SELECT, 40, {-1, -1, -1, -1}},
        {L, 41, {0x35, 0x35, 0x32, -1}},     {R, 42, {-1, -1, -1, -1}},
    };
    for (const auto &single : singles) {
        for (int group = 0; group < 4; group++) {
            ChordSetActiveGroup(group);
            const ChordKey key = key_of({single.button});
            EXPECT_EQ(key.id, single.id);
            EXPECT_EQ(key.code, single.codes[group]) << single.id << " in group " << group;
        }
    }
}

TEST_F(ChordKeyboard, AFumbledChordTypesNothingAndIsForgotten)
{
    for (const Samples &fumble : {Samples{LEFT | UP, 0, SQUARE}, Samples{LEFT, 0, UP | SQUARE},
                                  Samples{LEFT, 0, START}, Samples{LEFT, 0, DOWN}}) {
        EXPECT_EQ(key_of(fumble).code, -1);
        // A prefix left over from the fumble would pair with LEFT here, and give another key.
        EXPECT_EQ(key_of({LEFT, 0, UP}).code, 0x10);
    }
}

TEST_F(ChordKeyboard, ButtonsPressedWhileThePrefixIsHeldAddFlagsToOneKey)
{
    // The flags are bits that add up: UP, then L as well, is 2 + 8 = 10. UP pressed twice turns 2
    // into 4. Two buttons pressed in the same sample add nothing, and neither does RIGHT when it
    // replaces UP without a release between them.
    const struct {
        Samples others;
        int flags;
    } cases[] = {
        {{LEFT}, 1},        {{UP}, 2},          {{TRIANGLE}, 2},  {{RIGHT}, 4},
        {{CIRCLE}, 4},      {{L}, 8},           {{DOWN}, 16},     {{CROSS}, 16},
        {{UP, 0, UP}, 4},   {{UP, UP | L}, 10}, {{UP | LEFT}, 0}, {{UP, RIGHT}, 2},
        {{R, 0, START}, 0},
    };
    for (const auto &[others, flags] : cases) {
        Samples samples{SQUARE};
        for (const int other : others)
            samples.push_back(SQUARE | other);
        samples.insert(samples.end(), {0, TRIANGLE});

        const ChordKey key = key_of(samples);
        EXPECT_EQ(key.code, 0x11);
        EXPECT_EQ(key.flags, flags) << testing::PrintToString(others);
        EXPECT_EQ(key_of({CROSS}).flags, 0);
    }
    // With a direction as the prefix, the buttons on the other side give the flags: here SQUARE
    // gives 1, as LEFT does for SQUARE.
    EXPECT_EQ(key_of({UP, UP | SQUARE, 0, UP}).flags, 1);
}

TEST_F(ChordKeyboard, DownOrCrossWithADirectionHeldTogglesAGroup)
{
    // Each row starts in the group that the row before left. Either button switches back to group
    // 0, and RIGHT goes from group 2 straight to 3.
    const struct {
        int held, pressed, group;
    } switches[] = {
        {LEFT, DOWN, 1}, {LEFT, CROSS, 0}, {UP, CROSS, 2}, {RIGHT, DOWN, 3}, {RIGHT, DOWN, 0},
    };
    for (const auto &[held, pressed, group] : switches) {
        // The single event must come from CROSS alone: the switch types nothing and uses up its
        // prefix.
        const ChordKey next = key_of({held, held | pressed, 0, CROSS});
        EXPECT_EQ(next.group, group);
        EXPECT_EQ(next.id, 2);
        EXPECT_EQ(next.flags, 0);
    }
}

TEST_F(ChordKeyboard, AHeldKeyRepeatsAndAHeldPrefixDoesNot)
{
    // With times 16 and 2, the first repeat comes after 16 + 2 + 1 = 19 samples and the others 2 +
    // 1 = 3 apart. With 3 and 1 below, these are 5 and 2.
    EXPECT_EQ(repeats_of(DOWN, 26), (Samples{0, 19, 22, 25}));
    EXPECT_EQ(repeats_of(DOWN, 19), Samples{0});
    EXPECT_EQ(repeats_of(LEFT, 50), Samples{});
    // LEFT is still pending from the line above, so UP completes a chord here, and its key
    // repeats.
    EXPECT_EQ(repeats_of(UP, 20), (Samples{0, 19}));

    setCustomKeyRepeat(3, 1);
    EXPECT_EQ(repeats_of(DOWN, 8), (Samples{0, 5, 7}));
}

TEST_F(ChordKeyboard, ARepeatKeepsItsModifiers)
{
    keys_of({LEFT, LEFT | UP});
    // Twenty samples, counted from 0, just reach the first repeat at 19.
    const auto keys = keys_of(Samples(20, RIGHT));
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[1].code, 0x05);
    EXPECT_EQ(keys[1].flags, 2);
}

TEST_F(ChordKeyboard, CharactersAndNamesGoByPcKeyCodes)
{
    ChordInit();
    const struct {
        int code, flags, character;
    } cases[] = {
        {'A', 0, 'a'}, {'A', 2, 'A'}, {'A', 1, 0}, {'Z', 1, 26}, {'2', 2, '@'},
        {222, 2, '"'}, {'A', 4, 0},   {-1, 0, 0},  {255, 0, 0},
    };
    for (const auto &[code, flags, character] : cases)
        EXPECT_EQ(ChordGetKeyCharFromKeyCode(code, flags), character) << code << ", " << flags;

    EXPECT_STREQ(ChordGetKeycodeFriendlyName('Q'), "Q");
    EXPECT_STREQ(ChordGetKeycodeFriendlyName(27), "Escape");
    EXPECT_STREQ(ChordGetKeycodeFriendlyName(-1), "");
}

TEST_F(ChordKeyboard, BlockingReadsWaitForAKeyOrACharacter)
{
    // The first read takes four samples, up to UP. The second passes over R, which has no
    // character, and ends at RIGHT, so the last 0 is left over.
    controller = {0, LEFT, 0, UP, 0, R, 0, UP, 0, RIGHT, 0};
    ChordKey key;
    ChordGetKey(&key);
    EXPECT_EQ(key.code, 0x10);
    EXPECT_NE(ChordGetChar(), 0);
    EXPECT_EQ(controller.size(), 1U);
}

}  // namespace

int sceCtrlSetSamplingCycle(int /*cycle*/)
{
    return 0;
}

int sceCtrlSetSamplingMode(int /*mode*/)
{
    return 0;
}

int sceCtrlReadBufferPositive(SceCtrlData *samples, int /*count*/)
{
    // at() throws when the queue is empty, so a blocking read that waits for too much fails
    // instead of hanging.
    samples->Buttons = controller.at(0);
    controller.pop_front();
    return 1;
}
