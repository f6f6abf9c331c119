// The PSP's screen. Like the real one it keeps no picture of its own: it shows the part of video
// memory that it was last pointed at. Any thread may look at it.
#pragma once

#include <cstdint>
#include <vector>

constexpr int LCD_WIDTH = 480;
constexpr int LCD_HEIGHT = 272;

// Red is in the low byte, then green and blue. The high byte is 0.
using Pixel = std::uint32_t;

// Shows the pixels, or black for null. They must stay as they are until the next call returns.
void lcd_show(const Pixel *pixels, int row_width);

// A copy of one whole picture, row after row.
std::vector<Pixel> lcd_picture();
