/*
 * Draws by storing 16-bit pixels straight into the frame buffer. Text goes from print through
 * print_character to fill, at a pen that set_pen places and that moves right after each character.
 * The pointer works apart from the pen: show_pointer saves the pixels under the shape as it
 * paints, and hide_pointer puts them back, so the two calls have to alternate.
 */
#include "screen.h"

#include "font.h"

#include <stdarg.h>

enum { POINTER_WIDTH = 9, POINTER_HEIGHT = 14, OUTLINE = RGB(0, 0, 0) };

// clang-format off
static const char POINTER[POINTER_HEIGHT][POINTER_WIDTH + 1] = {
    "#        ",
    "##       ",
    "#.#      ",
    "#..#     ",
    "#...#    ",
    "#....#   ",
    "#.....#  ",
    "#......# ",
    "#.......#",
    "#....####",
    "#.##..#  ",
    "## #..#  ",
    "    #..# ",
    "    #### ",
};
// clang-format on

static struct {
    int x, y;
    int scale;
    Colour colour;
} pen;

static struct {
    int x, y;
    Colour beneath[POINTER_HEIGHT][POINTER_WIDTH];
} pointer;

// The frame buffer reaches far enough beyond the screen to hold a pointer at its edge. It takes
// pixels only as whole words, which the compiler must therefore leave as they are.
static volatile Colour *pixel(int x, int y)
{
    // The row stride counts bytes, so it is added before the cast, while x counts pixels after it:
    // (2, 1) lies 1024 + 4 = 1028 bytes past the base.
    return (volatile Colour *)(SCREEN_BASE + y * SCREEN_ROW_BYTES) + x;
}

void fill(int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; y++) {
        for (int x = left; x < left + width; x++)
            *pixel(x, y) = colour;
    }
}

void set_pen(int column, int row, Colour colour)
{
    pen.x = column * CELL_WIDTH;
    pen.y = row * CELL_HEIGHT;
    pen.colour = colour;
    // Placing the pen returns to the plain size, so a larger scale has to be set after set_pen and
    // not before.
    pen.scale = 1;
}

void set_text_scale(int scale)
{
    pen.scale = scale;
}

void print_character(char character)
{
    for (int y = 0; y < GLYPH_HEIGHT; y++) {
        const char *dots = glyph_row(character, y);
        for (int x = 0; x < GLYPH_WIDTH; x++) {
            if (dots[x] == '#')
                fill(pen.x + x * pen.scale, pen.y + y * pen.scale, pen.scale, pen.scale,
                     pen.colour);
        }
    }
    pen.x += CELL_WIDTH * pen.scale;
}

static void print_number(unsigned number)
{
    // The higher digits go out first, by recursion: 272 prints 27, which prints 2 and then 7, and
    // the last 2 follows. Zero still prints one digit.
    if (number >= 10)
        print_number(number / 10);
    print_character('0' + number % 10);
}

void print(const char *format, ...)
{
    va_list numbers;
    va_start(numbers, format);
    for (; *format; format++) {
        // The sign stands alone, with no letter for a type: "%d" would print a number and then a
        // d.
        if (*format == '%')
            print_number(va_arg(numbers, unsigned));
        else
            print_character(*format);
    }
    va_end(numbers);
}

void show_pointer(int x, int y, Colour colour)
{
    pointer.x = x;
    pointer.y = y;
    for (int row = 0; row < POINTER_HEIGHT; row++) {
        for (int column = 0; column < POINTER_WIDTH; column++) {
            volatile Colour *dot = pixel(x + column, y + row);
            // The pixel is read before it is painted, and is saved even where the shape is blank,
            // so that hide_pointer can restore the whole rectangle without consulting the shape.
            pointer.beneath[row][column] = *dot;
            if (POINTER[row][column] != ' ')
                *dot = POINTER[row][column] == '#' ? OUTLINE : colour;
        }
    }
}

void hide_pointer(void)
{
    for (int row = 0; row < POINTER_HEIGHT; row++) {
        for (int column = 0; column < POINTER_WIDTH; column++)
            *pixel(pointer.x + column, pointer.y + row) = pointer.beneath[row][column];
    }
}
