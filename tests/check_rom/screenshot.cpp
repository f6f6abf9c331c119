/*
 * Turns a picture of the screen back into text and a pointer position by comparing pixels. The
 * constructor loads the image and cuts each pixel to 12 bits. From those, lines divides the area
 * below the banner into cells and has character_at match each against the font, while pointer
 * searches for the first black pixel.
 */
#include "check_rom/screenshot.h"

#include "check_rom/font.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int WIDTH = 480, HEIGHT = 272, CHANNELS = 3;
constexpr int BANNER_ROWS = 4;
constexpr Screenshot::Colour BLACK = 0x000;

}  // namespace

Screenshot::Screenshot(const std::filesystem::path &path)
{
    int width, height;
    // The deleter frees the image on each way out of the constructor, the throw below included.
    const std::unique_ptr<stbi_uc, void (*)(void *)> image(
        stbi_load(path.c_str(), &width, &height, nullptr, CHANNELS), stbi_image_free);
    if (!image || width != WIDTH || height != HEIGHT)
        throw std::runtime_error(path.string() + " is not a screenshot");

    for (int i = 0; i < WIDTH * HEIGHT; i++) {
        const stbi_uc *rgb = image.get() + CHANNELS * i;
        // Each component loses its low four bits before it is moved into place: 0xFF, 0x80, 0x1F
        // becomes 0xF81.
        pixels_.push_back(rgb[0] >> 4 << 8 | rgb[1] >> 4 << 4 | rgb[2] >> 4);
    }
}

Screenshot::Colour Screenshot::pixel(int x, int y) const
{
    return pixels_.at(y * WIDTH + x);
}

char Screenshot::character_at(int left, int top) const
{
    // The pixel just right of the glyph's top row gives the background. Whatever differs from it
    // counts as ink, so text is read whatever its colour.
    const Colour paper = pixel(left + GLYPH_WIDTH, top);
    const auto shows = [&](char character) {
        for (int y = 0; y < GLYPH_HEIGHT; y++) {
            for (int x = 0; x < GLYPH_WIDTH; x++) {
                if ((glyph_row(character, y)[x] == '#') != (pixel(left + x, top + y) != paper))
                    return false;
            }
        }
        return true;
    };
    // The search starts after the space, which is the answer when nothing matches.
    for (char character = '!'; character <= '~'; character++) {
        if (shows(character))
            return character;
    }
    return ' ';
}

std::vector<std::string> Screenshot::lines() const
{
    std::vector<std::string> lines;
    for (int top = BANNER_ROWS * CELL_HEIGHT; top + CELL_HEIGHT <= HEIGHT; top += CELL_HEIGHT) {
        std::string line;
        for (int left = 0; left < WIDTH; left += CELL_WIDTH)
            line += character_at(left, top);
        // Only the margins go, and inner blanks stay: for "  ab " first is 2 and the last letter
        // is at 3, so two characters are kept.
        if (const auto first = line.find_first_not_of(' '); first != line.npos)
            lines.push_back(line.substr(first, line.find_last_not_of(' ') + 1 - first));
    }
    return lines;
}

Screenshot::Pointer Screenshot::pointer() const
{
    // Pixels are stored row by row, so this finds the topmost black one, and the leftmost in its
    // row, which is the pointer's tip. Index 965 is x = 5, y = 2.
    const auto tip = std::find(pixels_.begin(), pixels_.end(), BLACK);
    if (tip == pixels_.end())
        return {};
    const int x = int(tip - pixels_.begin()) % WIDTH, y = int(tip - pixels_.begin()) / WIDTH;
    // One column right of the tip and two rows down is the first pixel inside the outline, which
    // has the pointer's own colour.
    return {x, y, pixel(x + 1, y + 2)};
}
