/*
 * Turns the command line into Options and the text of a controller script into a PadScript, a map
 * from sample numbers to pad states. parse_command_line loads the script as soon as it meets
 * --pad, so a bad script is reported like a bad option. Every complaint is thrown as a UsageError,
 * which parse_pad_script catches on its way up to add the file's name and the line.
 */
#include "command_line.h"

#include <pspctrl.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

const char HELP_TEXT[] =
    R"(Usage: quillory [--headless] [--frames N] [--pad FILE] [--screenshot FILE] FOLDER

Runs Quillory II, a 68k Macintosh emulator for the PSP, on this desktop.

FOLDER plays the program folder on the memory stick. These lie directly in it,
and are found whatever the case of their names. Symbolic links are not followed.
  mac.rom            your Macintosh ROM
  *.hfv*             hard-disk images: any name with .hfv in it, even a.hfv.bak
  *.dsk*             floppy images: any other name with .dsk in it
  QuilloryII.xpram   parameter RAM, saved when the program ends
The images must be writable.

Options:
  --headless         open no window
  --frames N         quit after N controller samples (60 a second), as HOME does
  --pad FILE         play a controller script
  --screenshot FILE  save the LCD as a PNG when the program ends
  --help             show this text

A line of a controller script is SAMPLE BUTTONS [X Y], such as
  30 CROSS+UP 255 128
It holds from that sample (the first is 0) until the next line's. BUTTONS is -
for none, or any of UP, DOWN, LEFT, RIGHT, TRIANGLE, CIRCLE, CROSS, SQUARE, L
(or LTRIGGER), R (or RTRIGGER), SELECT and START, joined by +. X and Y place the
stick, from 0 (left, up) to 255; it is at 128 128 unless they are given.

Ctrl-C, or a hang-up of the terminal, quits as HOME does. The debug text screen
is standard error.

The exit status is 0 after a power-off or HOME; 1 if start-up fails, the
emulation has to be ended for a fault, or parameter RAM cannot be saved; 2 for a
bad option, folder or pad line, or a screenshot file that cannot be written.
)";

namespace {

// Names must match exactly, capitals included. The two triggers are listed under both of their
// names.
constexpr std::pair<std::string_view, unsigned> BUTTONS[] = {
    {"UP", PSP_CTRL_UP},         {"DOWN", PSP_CTRL_DOWN},         {"LEFT", PSP_CTRL_LEFT},
    {"RIGHT", PSP_CTRL_RIGHT},   {"TRIANGLE", PSP_CTRL_TRIANGLE}, {"CIRCLE", PSP_CTRL_CIRCLE},
    {"CROSS", PSP_CTRL_CROSS},   {"SQUARE", PSP_CTRL_SQUARE},     {"L", PSP_CTRL_LTRIGGER},
    {"R", PSP_CTRL_RTRIGGER},    {"LTRIGGER", PSP_CTRL_LTRIGGER}, {"RTRIGGER", PSP_CTRL_RTRIGGER},
    {"SELECT", PSP_CTRL_SELECT}, {"START", PSP_CTRL_START},
};

std::string in_quotes(std::string_view text)
{
    return '\'' + std::string(text) + '\'';
}

// The whole text must be a number that fits T. Empty text, "12x", a leading space or plus sign,
// and 256 for a std::uint8_t are all refused with the same message.
template <class T>
T parse_number(const std::string &text, const std::string &expected)
{
    T value{};
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        throw UsageError(in_quotes(text) + " is not " + expected);
    return value;
}

unsigned parse_button(std::string_view text)
{
    for (const auto &[name, bit] : BUTTONS) {
        if (name == text)
            return bit;
    }
    throw UsageError(in_quotes(text) + " is not a button");
}

unsigned parse_buttons(std::string_view text)
{
    if (text == "-")
        return 0;
    unsigned buttons = 0;
    // Takes the names before each plus and leaves the last for the return: CROSS+UP handles CROSS
    // here and UP there. A stray plus leaves an empty name, which parse_button refuses.
    for (std::size_t plus; (plus = text.find('+')) != text.npos; text.remove_prefix(plus + 1))
        buttons |= parse_button(text.substr(0, plus));
    return buttons | parse_button(text);
}

std::uint8_t parse_stick(const std::string &text)
{
    return parse_number<std::uint8_t>(text, "a stick position, 0 to 255");
}

void add_pad_line(PadScript &script, const std::string &line)
{
    std::istringstream stream(line);
    // Splits at any run of white space, so indentation does no harm and a blank line gives no
    // words.
    const std::vector<std::string> words(std::istream_iterator<std::string>(stream), {});
    if (words.empty())
        return;
    if (words.size() != 2 && words.size() != 4)
        throw UsageError("expected SAMPLE BUTTONS [X Y]");

    const auto sample = parse_number<std::uint64_t>(words[0], "a sample number");
    // The last key of the map is the latest sample so far. An equal one is allowed, and its line
    // replaces the state stored before: after two lines for sample 30, the second holds.
    if (!script.empty() && sample < script.rbegin()->first)
        throw UsageError("sample " + words[0] + " is earlier than the one before");
    PadState state{parse_buttons(words[1])};
    if (words.size() == 4) {
        state.x = parse_stick(words[2]);
        state.y = parse_stick(words[3]);
    }
    script[sample] = state;
}

PadScript load_pad_script(const std::string &path)
{
    std::ifstream file(path);
    PadScript script = parse_pad_script(file, path);
    // The parser reads until a read fails. Only a file read to its end has eof set, so this one
    // check catches both a file that did not open and an error midway. An empty file passes, as an
    // empty script.
    if (!file.eof())
        throw UsageError("cannot read pad script " + in_quotes(path) + ": " + std::strerror(errno));
    return script;
}

}  // namespace

PadScript parse_pad_script(std::istream &text, const std::string &file_name)
{
    PadScript script;
    std::string line;
    // Lines count from 1, and blank ones count too, so the number matches what an editor shows.
    for (int number = 1; std::getline(text, line); ++number) {
        try {
            add_pad_line(script, line);
        } catch (const UsageError &error) {
            throw UsageError(file_name + ", line " + std::to_string(number) + ": " + error.what());
        }
    }
    return script;
}

Options parse_command_line(const std::vector<std::string> &arguments)
{
    Options options;
    // Optional, so that an empty argument still counts as a folder given, and a second one is
    // refused.
    std::optional<std::string> folder;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string &argument = *next++;
        // Takes the following argument and moves the loop past it, whatever it looks like: --pad
        // --headless would read a script named --headless.
        const auto value = [&] {
            if (next == arguments.end())
                throw UsageError(argument + " needs a value");
            return *next++;
        };

        // Returns before the check for a folder, and leaves later arguments unread. A mistake
        // before --help is still reported.
        if (argument == "--help") {
            options.help = true;
            return options;
        }
        if (argument == "--headless")
            options.headless = true;
        else if (argument == "--frames")
            options.frames = parse_number<std::uint64_t>(value(), "a count for --frames");
        else if (argument == "--pad")
            options.pad = load_pad_script(value());
        else if (argument == "--screenshot")
            options.screenshot = value();
        else if (argument.starts_with('-'))
            throw UsageError("unknown option " + in_quotes(argument) + "; try --help");
        else if (folder)
            throw UsageError(in_quotes(argument) + " is one FOLDER too many");
        else
            folder = argument;
    }
    if (!folder)
        throw UsageError("no FOLDER given; try --help");
    options.folder = *folder;
    return options;
}
