#include "screenshot.h"

#include "lcd.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO  // Its own file output does not notice a failed write.
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <new>

namespace {

constexpr int CHANNELS = 3;

void append(void *file, void *bytes, int size)
{
    std::fwrite(bytes, 1, size, static_cast<std::FILE *>(file));
}

}  // namespace

bool write_screenshot(const char *path)
{
    std::vector<std::uint8_t> rgb;
    try {
        for (const Pixel pixel : lcd_picture()) {
            for (int channel = 0; channel < CHANNELS; channel++)
                rgb.push_back(pixel >> 8 * channel);
        }
    } catch (const std::bad_alloc &) {  // The program may be ending for that.
        errno = ENOMEM;
        return false;
    }

    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = stbi_write_png_to_func(append, file, LCD_WIDTH, LCD_HEIGHT, CHANNELS,
                                                rgb.data(), LCD_WIDTH * CHANNELS) &&
                         !std::ferror(file);
    return std::fclose(file) == 0 && written;
}
