/*
 * Checks how the command line and pad scripts are parsed, and what the controller reports from
 * them. Scripts come from strings in memory, or from a real file where --pad is tested. The
 * controller tests first connect a script of their own, since the controller is shared by the
 * whole process, and then read it through the PSP's call. Each read takes one sample, so the
 * number of reads decides which line of the script is in force.
 */
#include "desktop/command_line.h"

#include "support/program_folder.h"

#include <gtest/gtest.h>
#include <pspctrl.h>

#include <sstream>

namespace {

PadScript script_of(const std::string &text)
{
    std::istringstream stream(text);
    return parse_pad_script(stream, "pad");
}

PadState sample()
{
    SceCtrlData data;
    EXPECT_EQ(sceCtrlReadBufferPositive(&data, 1), 1);
    return {data.Buttons, data.Lx, data.Ly};
}

// Fails if the action returns normally or if the message lacks the text. An exception of another
// type is not caught here.
template <class Action>
void expect_error_naming(const std::string &text, Action action)
{
    try {
        action();
        ADD_FAILURE() << "no error for " << text;
    } catch (const UsageError &error) {
        EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
    }
}

TEST(CommandLine, OptionsComeInAnyOrder)
{
    const ProgramFolder folder;
    folder.write("pad", {'7', ' ', 'U', 'P'});
    const Options options = parse_command_line({"--frames", "0", "--pad", folder.path() / "pad",
                                                "mac", "--screenshot", "a.png", "--headless"});
    EXPECT_EQ(options.folder, "mac");
    EXPECT_EQ(options.frames, 0u);
    EXPECT_EQ(options.pad, (PadScript{{7, {PSP_CTRL_UP}}}));
    EXPECT_EQ(options.screenshot, "a.png");
    EXPECT_TRUE(options.headless);

    const Options plain = parse_command_line({"mac"});
    EXPECT_FALSE(plain.headless || plain.frames || plain.screenshot || plain.help);
}

TEST(CommandLine, AnErrorNamesItsCause)
{
    // Each pair holds the arguments and a text that the error must contain. The twenty nines are
    // all digits but exceed even 64 bits, so they have to fail by their size.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "FOLDER"},
        {{"mac", "other"}, "'other'"},
        {{"--fast", "mac"}, "'--fast'"},
        {{"mac", "--screenshot"}, "--screenshot"},
        {{"--frames", "-1", "mac"}, "'-1'"},
        {{"--frames", "3x", "mac"}, "'3x'"},
        {{"--frames", "", "mac"}, "--frames"},
        {{"--frames", "99999999999999999999", "mac"}, "--frames"},
        {{"--pad", "/no/such", "mac"}, "'/no/such': No such file"},
        {{"--pad", "/", "mac"}, "'/': Is a directory"},
    };
    for (const auto &test : cases)
        expect_error_naming(test.second, [&] { parse_command_line(test.first); });
}

TEST(PadScript, AnErrorNamesItsLineAndCause)
{
    const std::pair<std::string, std::string> cases[] = {
        {"9", "expected"},      {"9 UP 1", "expected"}, {"9 UP 1 2 3", "expected"}, {"x UP", "'x'"},
        {"-9 UP", "'-9'"},      {"4 UP", "sample 4"},   {"9 UP+JUMP", "'JUMP'"},    {"9 UP+", "''"},
        {"9 - 256 0", "'256'"}, {"9 - 0 -1", "'-1'"},
    };
    // The bad line comes third, after a good one and an empty one, so empty lines must be counted
    // too. "4 UP" is wrong only because sample 5 came before it.
    for (const auto &test : cases)
        expect_error_naming("pad, line 3: " + test.second,
                            [&] { script_of("5 -\n\n" + test.first); });
}

TEST(PadScript, ALineHoldsUntilTheNext)
{
    // Sample 0 precedes the first line and is empty. CROSS+UP holds for samples 1 and 2, L for
    // sample 3 with the stick back at 128, and nothing from 4 on.
    connect_controller(script_of("1 CROSS+UP 255 0\r\n3\tL\n4 -\n"), std::nullopt);
    const PadState held{PSP_CTRL_CROSS | PSP_CTRL_UP, 255, 0};
    for (const PadState &expected : {{}, held, held, {PSP_CTRL_LTRIGGER, 128, 128}, {}, PadState{}})
        EXPECT_EQ(sample(), expected);
}

TEST(LivePad, JoinsTheScriptAndLosesNoTap)
{
    connect_controller(script_of("0 START 10 20"), std::nullopt);
    // Three changes before the first sample are given out one to a sample, so the release between
    // the two presses is seen. The script's stick, 10 20, counts until the live one leaves the
    // centre.
    set_live_pad({PSP_CTRL_CROSS});
    set_live_pad({});
    set_live_pad({PSP_CTRL_CROSS, 0, 128});
    const PadState held{PSP_CTRL_START | PSP_CTRL_CROSS, 0, 128};
    for (const PadState &expected : {{held.buttons, 10, 20}, {PSP_CTRL_START, 10, 20}, held, held})
        EXPECT_EQ(sample(), expected);

    set_live_pad({});
    // Stick moves do not queue as button changes do: the next sample has 3 4 and skips 1 2.
    set_live_stick(1, 2);
    set_live_stick(3, 4);
    EXPECT_EQ(sample(), (PadState{PSP_CTRL_START, 3, 4}));
}

}  // namespace
