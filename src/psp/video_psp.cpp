#include "psp/video_psp.h"

#include "cpu/host_memory.h"
#include "cpu/memory.h"
#include "display.h"
#include "drivers/screen.h"

#include <pspdisplay.h>
#include <pspgu.h>
#include <pspkernel.h>

#include <iterator>

namespace {

constexpr int SCREEN_WIDTH = 480;
constexpr int SCREEN_HEIGHT = 272;

// Pixels from one row to the next, in the frame buffer, the texture and video memory alike.
constexpr int ROW_WIDTH = 512;
constexpr uint32 ROW_BYTES = ROW_WIDTH * sizeof(uint16);
constexpr uint32 FRAME_SIZE = SCREEN_HEIGHT * ROW_BYTES;

constexpr int TEXTURE_SIZE = 512;  // The graphics engine wants a power of two.
constexpr int STRIP_WIDTH = 64;    // Narrow sprites stay within its texture cache.
constexpr uint32 WHITE = 0xFFFFFFFF;

// Offsets in video memory.
constexpr uintptr_t DRAW_BUFFER = 0;
constexpr uintptr_t DISPLAY_BUFFER = 0x88000;
constexpr uintptr_t DEPTH_BUFFER = 0x110000;

// The screen lies in the middle of the engine's coordinate space.
constexpr int CENTRE = 2048;
constexpr int NEAR_DEPTH = 50000;
constexpr int FAR_DEPTH = 10000;

struct Vertex {
    uint16 u, v;
    uint16 colour;
    int16 x, y, z;
};

constexpr int VERTEX_FORMAT = GU_TEXTURE_16BIT | GU_COLOR_5650 | GU_VERTEX_16BIT | GU_TRANSFORM_2D;

// What the Mac draws in, with red in the high bits. Mac OS reads its pixels back, so they stay so.
alignas(16) uint16 PspFrameBuffer[0x88000 / sizeof(uint16)];
static_assert(sizeof PspFrameBuffer >= (FRAME_SIZE / BANK_SIZE + 1) * BANK_SIZE + GUARD_SIZE);

// What the engine draws from, with red in the low bits. CLUT leads from one order to the other.
alignas(16) uint16 texture[TEXTURE_SIZE * ROW_WIDTH];
uint16 CLUT[0x10000];

alignas(16) uint8 list[4096];

void *video_memory(uintptr_t offset)
{
    return reinterpret_cast<void *>(offset);  // NOLINT(performance-no-int-to-ptr)
}

void fill_clut()
{
    for (uint32 pixel = 0; pixel < std::size(CLUT); pixel++)
        CLUT[pixel] = (pixel & 0x001F) << 11 | (pixel & 0x07E0) | pixel >> 11;
}

void set_up_engine()
{
    sceGuInit();
    sceGuStart(GU_DIRECT, list);
    sceGuDrawBuffer(GU_PSM_8888, video_memory(DRAW_BUFFER), ROW_WIDTH);
    sceGuDispBuffer(SCREEN_WIDTH, SCREEN_HEIGHT, video_memory(DISPLAY_BUFFER), ROW_WIDTH);
    sceGuDepthBuffer(video_memory(DEPTH_BUFFER), ROW_WIDTH);
    sceGuOffset(CENTRE - SCREEN_WIDTH / 2, CENTRE - SCREEN_HEIGHT / 2);
    sceGuViewport(CENTRE, CENTRE, SCREEN_WIDTH, SCREEN_HEIGHT);
    sceGuDepthRange(NEAR_DEPTH, FAR_DEPTH);
    sceGuScissor(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    sceGuEnable(GU_SCISSOR_TEST);
    sceGuFrontFace(GU_CW);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
    sceGuFinish();
    sceGuSync(0, 0);
    sceDisplayWaitVblankStart();
    sceGuDisplay(GU_TRUE);
}

void refresh_texture()
{
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        const uint16 *pixels = &PspFrameBuffer[y * ROW_WIDTH];
        uint16 *texels = &texture[y * ROW_WIDTH];
#pragma GCC unroll 8
        for (int x = 0; x < SCREEN_WIDTH; x++)
            texels[x] = CLUT[pixels[x]];
    }
    // The engine reads memory, and cannot see what is still in the CPU's cache.
    sceKernelDcacheWritebackRange(texture, FRAME_SIZE);
}

void bind_texture()
{
    sceGuTexMode(GU_PSM_5650, 0, 0, GU_FALSE);
    sceGuTexImage(0, TEXTURE_SIZE, TEXTURE_SIZE, ROW_WIDTH, texture);
    sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGB);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuTexScale(1.0F / TEXTURE_SIZE, 1.0F / TEXTURE_SIZE);
    sceGuTexOffset(0, 0);
    sceGuAmbientColor(WHITE);
    sceGuColor(WHITE);
}

// Puts the texel at (x, y) on the pixel at (x, y).
Vertex corner(int x, int y)
{
    return {uint16(x), uint16(y), 0, int16(x), int16(y), 0};
}

void draw_strip(int left)
{
    auto *corners = static_cast<Vertex *>(sceGuGetMemory(2 * sizeof(Vertex)));
    corners[0] = corner(left, 0);
    corners[1] = corner(left + STRIP_WIDTH, SCREEN_HEIGHT);
    sceGuDrawArray(GU_SPRITES, VERTEX_FORMAT, 2, nullptr, corners);
}

}  // namespace

bool VideoInit(bool /*classic*/)
{
    fill_clut();
    set_up_engine();

    VideoMonitor = {MAC_FRAME_BASE, ROW_BYTES, SCREEN_WIDTH, SCREEN_HEIGHT, DEPTH_16BIT};
    MacFrameSize = FRAME_SIZE;
    MacFrameLayout = FRAME_HOST_565;
    MacFrameBaseHost = reinterpret_cast<uint8 *>(PspFrameBuffer);
    return true;
}

void VideoExit()
{
    sceGuTerm();
}

void VideoInterrupt()
{
    refresh_texture();

    sceGuStart(GU_DIRECT, list);
    bind_texture();
    for (int left = 0; left < SCREEN_WIDTH; left += STRIP_WIDTH)
        draw_strip(left);  // The scissor trims the last one.
    sceGuFinish();
    sceGuSync(0, 0);

    // Waiting for the vertical blank would take the time from the 68k.
    sceGuSwapBuffers();
}

// The only screen mode is direct colour, which has no use for a palette.
void video_set_palette(uint8 * /*palette_rgb*/) {}
