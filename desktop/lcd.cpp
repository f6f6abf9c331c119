#include "lcd.h"

#include <algorithm>
#include <mutex>

namespace {

// Held while the picture is read, so that a swap waits before the buffer is drawn in again.
std::mutex mutex;

const Pixel *shown;
int shown_row_width;

}  // namespace

void lcd_show(const Pixel *pixels, int row_width)
{
    const std::lock_guard lock(mutex);
    shown = pixels;
    shown_row_width = row_width;
}

std::vector<Pixel> lcd_picture()
{
    std::vector<Pixel> picture(LCD_WIDTH * LCD_HEIGHT);
    const std::lock_guard lock(mutex);
    for (int y = 0; shown && y < LCD_HEIGHT; y++)
        std::copy_n(shown + y * shown_row_width, LCD_WIDTH, &picture[y * LCD_WIDTH]);
    return picture;
}
