// The graphics engine, in software. It draws at once, on the caller's thread, and ends the program
// when it is asked for something that it would draw wrongly.

#include "lcd.h"

#include <pspdisplay.h>
#include <pspgu.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

struct Vertex {
    std::uint16_t u, v;
    std::uint16_t colour;
    std::int16_t x, y, z;
};

constexpr int VERTEX_FORMAT = GU_TEXTURE_16BIT | GU_COLOR_5650 | GU_VERTEX_16BIT | GU_TRANSFORM_2D;

// The right and bottom edges lie outside.
struct Rectangle {
    int left, top, right, bottom;
};

constexpr Rectangle WHOLE_SCREEN{0, 0, LCD_WIDTH, LCD_HEIGHT};

struct Buffer {
    void *offset = nullptr;
    int row_width = 0;
};

struct Texture {
    const std::uint16_t *texels = nullptr;
    int width = 0, height = 0, row_width = 0;
};

struct Engine {
    std::byte *list = nullptr;  // The free part of the open display list.
    Buffer draw, display;
    bool display_on = false;
    Rectangle scissor = WHOLE_SCREEN;
    bool scissoring = false;
    Texture texture;
    bool texturing = false;
};

Engine engine;
Pixel video_memory[0x200000 / sizeof(Pixel)];
Pixel pixel_of_texel[0x10000];

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "The graphics engine needs %s.\n", what);
    std::abort();
}

// Stretches a field to eight bits by repeating its high bits, so that full is still full.
Pixel widen(unsigned field, int bits)
{
    return field << (8 - bits) | field >> (2 * bits - 8);
}

Pixel *pixels_of(const Buffer &buffer)
{
    const std::size_t first = reinterpret_cast<std::uintptr_t>(buffer.offset) / sizeof(Pixel);
    require(buffer.row_width >= LCD_WIDTH &&
                first + LCD_HEIGHT * buffer.row_width <= std::size(video_memory),
            "buffers that hold a screen and fit in video memory");
    return video_memory + first;
}

void update_lcd()
{
    lcd_show(engine.display_on ? pixels_of(engine.display) : nullptr, engine.display.row_width);
}

Rectangle intersection(const Rectangle &a, const Rectangle &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Rectangle clip(const Rectangle &area)
{
    return intersection(intersection(area, WHOLE_SCREEN),
                        engine.scissoring ? engine.scissor : WHOLE_SCREEN);
}

// The texel under the middle of a pixel, along one axis of a sprite. The texture repeats. One to
// one, this is just what the linear filter gives; a stretched sprite is not smoothed.
int texel_under(int pixel, int from, int to, int texel_from, int texel_to, int size)
{
    const std::int64_t half_pixels = 2 * (pixel - from) + 1;
    const std::int64_t texel =
        (2 * std::int64_t{texel_from} * (to - from) + half_pixels * (texel_to - texel_from)) /
        (2 * (to - from));
    return texel & (size - 1);
}

void draw_sprite(const Vertex &a, const Vertex &b)
{
    const Texture &texture = engine.texture;
    const Rectangle area =
        clip({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});

    int columns[LCD_WIDTH];
    for (int x = area.left; x < area.right; x++)
        columns[x] = texel_under(x, a.x, b.x, a.u, b.u, texture.width);

    Pixel *const target = pixels_of(engine.draw);
    for (int y = area.top; y < area.bottom; y++) {
        const int row = texel_under(y, a.y, b.y, a.v, b.v, texture.height);
        const std::uint16_t *texels = texture.texels + row * texture.row_width;
        Pixel *pixels = target + y * engine.draw.row_width;
#pragma GCC unroll 8
        for (std::ptrdiff_t x = area.left; x < area.right; x++)
            pixels[x] = pixel_of_texel[texels[columns[x]]];
    }
}

}  // namespace

void sceGuInit()
{
    engine = {};
    update_lcd();
    for (unsigned texel = 0; texel < std::size(pixel_of_texel); texel++) {
        pixel_of_texel[texel] =
            widen(texel & 0x1F, 5) | widen(texel >> 5 & 0x3F, 6) << 8 | widen(texel >> 11, 5) << 16;
    }
}

// The LCD goes on showing the last picture.
void sceGuTerm()
{
    engine = {};
}

void sceGuStart(int kind, void *list)
{
    require(kind == GU_DIRECT, "a direct list");
    engine.list = static_cast<std::byte *>(list);
}

void *sceGuGetMemory(int size)
{
    require(engine.list, "an open list");
    return std::exchange(engine.list, engine.list + (size + 3) / 4 * 4);
}

int sceGuFinish()
{
    engine.list = nullptr;
    return 0;
}

void sceGuDrawBuffer(int format, void *offset, int row_width)
{
    require(format == GU_PSM_8888, "a 32-bit draw buffer");
    engine.draw = {offset, row_width};
}

void sceGuDispBuffer(int width, int height, void *offset, int row_width)
{
    require(width == LCD_WIDTH && height == LCD_HEIGHT, "a display of the LCD's size");
    engine.display = {offset, row_width};
    update_lcd();
}

int sceGuDisplay(int on)
{
    const bool was_on = std::exchange(engine.display_on, on);
    update_lcd();
    return was_on;
}

void *sceGuSwapBuffers()
{
    std::swap(engine.draw, engine.display);
    update_lcd();
    return engine.draw.offset;
}

void sceGuEnable(int state)
{
    require(state == GU_SCISSOR_TEST || state == GU_TEXTURE_2D, "a state that it knows");
    (state == GU_SCISSOR_TEST ? engine.scissoring : engine.texturing) = true;
}

void sceGuScissor(int x, int y, int width, int height)
{
    engine.scissor = {x, y, x + width, y + height};
}

void sceGuTexMode(int format, int mipmaps, int /*separate_palettes*/, int swizzled)
{
    require(format == GU_PSM_5650 && !mipmaps && !swizzled, "a plain 5650 texture");
}

void sceGuTexImage(int level, int width, int height, int row_width, const void *texels)
{
    require(level == 0 && std::has_single_bit<unsigned>(width) &&
                std::has_single_bit<unsigned>(height) &&
                reinterpret_cast<std::uintptr_t>(texels) % 16 == 0,
            "one texture, aligned to 16 bytes, whose sides are powers of two");
    engine.texture = {static_cast<const std::uint16_t *>(texels), width, height, row_width};
}

void sceGuTexFunc(int effect, int components)
{
    require(effect == GU_TFX_REPLACE && components == GU_TCC_RGB, "texels that replace pixels");
}

void sceGuClear(int buffers)
{
    if (!(buffers & GU_COLOR_BUFFER_BIT))
        return;
    const Rectangle area = clip(WHOLE_SCREEN);
    for (int y = area.top; y < area.bottom; y++) {
        Pixel *pixels = pixels_of(engine.draw) + y * engine.draw.row_width;
        std::fill_n(pixels + area.left, area.right - area.left, 0);
    }
}

void sceGuDrawArray(int primitive, int format, int count, const void *indices, const void *vertices)
{
    require(engine.list, "an open list");
    require(primitive == GU_SPRITES && format == VERTEX_FORMAT && !indices,
            "sprites of 16-bit screen vertices");
    require(engine.texturing && engine.texture.texels, "a texture");

    const auto *corners = static_cast<const Vertex *>(vertices);
    for (int i = 0; i + 1 < count; i += 2)
        draw_sprite(corners[i], corners[i + 1]);
}

// There is never anything to wait for: drawing is done at once, and the LCD cannot tear.

int sceGuSync(int /*mode*/, int /*what*/)
{
    return 0;
}

int sceDisplayWaitVblankStart()
{
    return 0;
}

// None of these bears on an unlit sprite that is given in pixels and texels and drawn one to one.

void sceGuDepthBuffer(void * /*offset*/, int /*row_width*/) {}
void sceGuDepthRange(int /*near*/, int /*far*/) {}
void sceGuOffset(unsigned /*x*/, unsigned /*y*/) {}
void sceGuViewport(int /*centre_x*/, int /*centre_y*/, int /*width*/, int /*height*/) {}
void sceGuFrontFace(int /*order*/) {}
void sceGuAmbientColor(unsigned /*colour*/) {}
void sceGuColor(unsigned /*colour*/) {}
void sceGuTexFilter(int /*shrinking*/, int /*growing*/) {}
void sceGuTexScale(float /*u*/, float /*v*/) {}
void sceGuTexOffset(float /*u*/, float /*v*/) {}
