// What the user asks for on the command line, and the pad script that it may name.
#pragma once

#include "controller.h"

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Its text is one line that names what was wrong.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<std::uint64_t> frames;
    PadScript pad;
    std::optional<std::string> screenshot;
    std::string folder;
};

extern const char HELP_TEXT[];

// The arguments are those after the program's name. Both throw UsageError.
Options parse_command_line(const std::vector<std::string> &arguments);
PadScript parse_pad_script(std::istream &text, const std::string &file_name);
