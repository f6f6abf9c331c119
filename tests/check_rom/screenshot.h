// A screenshot of the check ROM, read as a person would read it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class Screenshot {
public:
    // 0xRGB, with the four high bits of each component.
    using Colour = unsigned;

    struct Pointer {
        int x = -1, y = -1;
        Colour colour = 0;
        bool operator==(const Pointer &) const = default;
    };

    // Throws unless the file is a picture of the LCD's size.
    explicit Screenshot(const std::filesystem::path &path);

    Colour pixel(int x, int y) const;

    // The lines below the banner that have text, without the margins. What is not a character of
    // the font, the pointer for one, reads as a blank.
    std::vector<std::string> lines() const;

    // Found by its outline, which is all that is black.
    Pointer pointer() const;

private:
    char character_at(int left, int top) const;

    std::vector<Colour> pixels_;
};
