// Text, boxes and a pointer in the frame buffer.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#define SCREEN_BASE 0xA0000000
enum { SCREEN_WIDTH = 480, SCREEN_HEIGHT = 272, SCREEN_ROW_BYTES = 1024 };

#define RGB(red, green, blue) ((red) << 10 | (green) << 5 | (blue))
typedef uint16_t Colour;

void fill(int left, int top, int width, int height, Colour colour);

// Places the pen in a cell of the font's size. Text is drawn over what is there.
void set_pen(int column, int row, Colour colour);
void set_text_scale(int scale);

// Each % stands for an unsigned number among the arguments.
void print(const char *format, ...);
void print_character(char character);

// Nothing else may be drawn while the pointer is shown.
void show_pointer(int x, int y, Colour colour);
void hide_pointer(void);
