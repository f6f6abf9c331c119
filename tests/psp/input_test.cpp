#include "psp/input_psp.h"

#include "buttons.h"
#include "drivers/adb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What reached the bus, such as "(0,-1) +m0 +24 -24": motion, a mouse button, a key down and up.
std::string events;

template <class... Values>
void record(const char *format, Values... values)
{
    char text[32];
    std::snprintf(text, sizeof text, format, values...);
    events += (events.empty() ? "" : " ") + std::string(text);
}

std::string sample(int buttons, uint8 x = 128, uint8 y = 128)
{
    events.clear();
    SceCtrlData data{0, unsigned(buttons), x, y, {}};
    ProcessEmuInput(&data);
    return events;
}

struct Step {
    int buttons;
    const char *events;
};

// Every script starts and ends in mouse mode, with nothing held.
void play(const std::vector<Step> &script)
{
    for (const Step &step : script)
        EXPECT_EQ(sample(step.buttons), step.events) << "at step " << &step - script.data();
}

void play_in_keyboard_mode(const std::vector<Step> &script)
{
    play({{SELECT, ""}, {0, ""}});
    play(script);
    play({{SELECT, ""}, {0, ""}});
}

TEST(Input, TheStickHasADeadZoneAndTwoSpeeds)
{
    const struct {
        uint8 from, to;
        const char *across, *down;
    } zones[] = {
        {0, 64, "(-2,0) (-2,0)", "(0,-2) (0,-2)"},
        {65, 108, "(-2,0)", "(0,-2)"},
        {109, 147, "", ""},
        {148, 200, "(2,0)", "(0,2)"},
        {201, 255, "(2,0) (2,0)", "(0,2) (0,2)"},
    };
    for (const auto &zone : zones) {
        for (const uint8 value : {zone.from, zone.to}) {
            EXPECT_EQ(sample(0, value, 128), zone.across) << +value;
            EXPECT_EQ(sample(0, 128, value), zone.down) << +value;
        }
    }
}

TEST(Input, MouseModeNudgesClicksAndSendsReturn)
{
    play({{UP | LEFT, "(0,-1) (-1,0)"}, {DOWN | RIGHT, "(0,1) (1,0)"}, {0, ""}});
    play({{CROSS, "+m0"}, {0, "-m0"}, {R, "+m0"}, {0, "-m0"}, {0, ""}});
    play({{START, "+24"}, {START, ""}, {START, ""}, {0, "-24"}, {0, ""}});
    play({{SQUARE | TRIANGLE | CIRCLE | L, ""}, {0, ""}});
}

TEST(Input, TheMouseButtonWaitsForEveryButtonButReturnFollowsStart)
{
    play({{CROSS | START, "+m0 +24"}, {START, ""}, {L, "-24"}, {0, "-m0"}});
    play({{L | START, "+24"}, {L, "-24"}, {L | START, "+24"}, {START, ""}, {0, "-24"}});
}

TEST(Input, SelectSwitchesModeOnTheRelease)
{
    play({{SELECT, ""}, {DOWN, "(0,1)"}, {0, ""}, {DOWN, "+33"}, {0, "-33"}});
    EXPECT_EQ(sample(0, 100, 150), "(-2,0) (0,2)");
    play({{SELECT, ""}, {0, ""}, {DOWN, "(0,1)"}, {0, ""}});
}

TEST(Input, LeavingAModeLetsGoOfWhatItPressed)
{
    // Shift is collected for a chord when SELECT comes. It is not down in mouse mode.
    play({{SELECT, ""},
          {0, ""},
          {LEFT, ""},
          {LEFT | UP, "+38"},
          {LEFT | UP | SELECT, ""},
          {0, "-38"},
          {CROSS, "+m0"},
          {CROSS, "+m0"},
          {0, "-m0"}});

    play(
        {{START | R | SELECT, "+24 +m0"}, {SELECT, "-24"}, {0, "-m0"}, {CROSS, "+31"}, {0, "-31"}});
    play({{SELECT, ""}, {0, ""}});
}

TEST(Input, SelectAbandonsAHalfTypedChord)
{
    // Each leaves keyboard mode with a prefix and perhaps Shift collected for it. Back in keyboard
    // mode, circle square and triangle triangle are "he" again.
    const std::vector<int> leave_with[] = {
        {TRIANGLE, TRIANGLE | UP, TRIANGLE, TRIANGLE | SELECT, 0},
        {TRIANGLE, TRIANGLE | UP, TRIANGLE | UP | SELECT, 0},
        {TRIANGLE, TRIANGLE | SELECT, 0},
        {TRIANGLE, TRIANGLE | UP, 0, SELECT, 0},
    };
    for (const auto &samples : leave_with) {
        SCOPED_TRACE(testing::Message() << "leaving with case " << &samples - leave_with);
        play({{SELECT, ""}, {0, ""}});
        for (const int buttons : samples)
            sample(buttons);
        play_in_keyboard_mode({{CIRCLE, ""},
                               {0, ""},
                               {SQUARE, "+04"},
                               {0, "-04"},
                               {TRIANGLE, ""},
                               {0, ""},
                               {TRIANGLE, "+0e"},
                               {0, "-0e"}});
    }
}

TEST(Input, InKeyboardModeAKeyIsDownForOneSampleAndOnlyRClicks)
{
    play_in_keyboard_mode({{CROSS, "+31"}, {CROSS, "-31"}, {CROSS, ""}, {0, ""}});
    play_in_keyboard_mode({{R, "+m0"}, {0, "-m0"}});
    play_in_keyboard_mode({{TRIANGLE, ""}, {0, ""}, {CIRCLE, "+00"}, {0, "-00"}});
}

// Among the cursor keys, circle square is Caps Lock. It locks: one chord puts it down, however long
// it is held, and the next lets it up, with other keys and the other mode in between. A modifier
// collected for it goes up after the chord, as for any other key.
TEST(Input, CapsLockStaysDownUntilItsNextChord)
{
    std::vector<Step> held{{CIRCLE, ""}, {0, ""}, {SQUARE, "+39"}};
    held.insert(held.end(), 40, {SQUARE, ""});
    held.insert(held.end(), {{0, ""}, {CROSS, "+31"}, {0, "-31"}, {SELECT, ""}, {0, ""}});
    held.insert(held.end(), {{SELECT, ""}, {0, ""}, {CIRCLE, ""}, {0, ""}, {SQUARE, "-39"}});

    const std::vector<Step> shifted{{CIRCLE, ""}, {CIRCLE | UP, "+38"}, {0, ""}, {SQUARE, "+39"},
                                    {0, "-38"},   {CIRCLE, ""},         {0, ""}, {SQUARE, "-39"}};

    const std::vector<Step> cursor_keys{{0, ""}, {UP, ""}, {UP | CROSS, ""}, {0, ""}};
    for (std::vector<Step> script : {held, shifted}) {
        script.insert(script.begin(), cursor_keys.begin(), cursor_keys.end());
        script.insert(script.end(), cursor_keys.begin(), cursor_keys.end());
        play_in_keyboard_mode(script);
    }
}

// However long a chord takes, each modifier collected for it goes down once, as it is collected,
// and up after the chord's key, or when the chord comes to nothing.
TEST(Input, ACollectedModifierIsOnePress)
{
    std::vector<Step> slow{{TRIANGLE, ""}, {TRIANGLE | UP, "+38"}};
    slow.insert(slow.end(), 12, {TRIANGLE | UP, ""});
    slow.insert(slow.end(), 12, {0, ""});
    slow.insert(slow.end(), {{CIRCLE, "+00"}, {0, "-00 -38"}});  // A

    std::vector<Step> repeated{{LEFT, ""}, {LEFT | UP, "+38"}, {0, ""}, {RIGHT, "+05"}};  // G
    repeated.insert(repeated.end(), {RIGHT, "-05 -38"});
    repeated.insert(repeated.end(), 17, {RIGHT, ""});
    repeated.insert(repeated.end(), {{RIGHT, "+38 +05"}, {RIGHT, "-05 -38"}, {0, ""}});

    const std::vector<Step> scripts[] = {
        slow,
        repeated,
        {
            {CIRCLE, ""},
            {CIRCLE | UP, "+38"},
            {CIRCLE | UP | L, "+3a"},
            {CIRCLE | UP | L | RIGHT, "+37"},
            {CIRCLE | UP | L | RIGHT | LEFT, "+36"},
            {0, ""},
            {SQUARE, "+04"},  // H
            {0, "-04 -36 -38 -37 -3a"},
        },
        // Shift twice is Command.
        {{SQUARE, ""},
         {SQUARE | UP, "+38"},
         {SQUARE, ""},
         {SQUARE | UP, "-38 +37"},
         {0, ""},
         {UP, "+0c"},  // Q
         {0, "-0c -37"}},
        // A group switch, there and back, and a chord that has no key.
        {{LEFT, ""},
         {LEFT | UP, "+38"},
         {LEFT, ""},
         {LEFT | DOWN, "-38"},
         {0, ""},
         {LEFT, ""},
         {LEFT | DOWN, ""},
         {0, ""},
         {UP, ""},
         {UP | TRIANGLE, "+38"},
         {0, ""},
         {START, ""},
         {0, "-38"}},
    };
    for (const auto &script : scripts) {
        SCOPED_TRACE(testing::Message() << "script " << &script - scripts);
        play_in_keyboard_mode(script);
    }
}

}  // namespace

void ADBMouseMoved(int x, int y)
{
    record("(%d,%d)", x, y);
}

void ADBMouseDown(int button)
{
    record("+m%d", button);
}

void ADBMouseUp(int button)
{
    record("-m%d", button);
}

void ADBKeyDown(int code)
{
    record("+%02x", code);
}

void ADBKeyUp(int code)
{
    record("-%02x", code);
}
