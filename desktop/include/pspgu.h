// The graphics engine, as far as it takes to draw textured sprites. Buffers are given as offsets in
// video memory, and row widths in pixels.
#pragma once

constexpr int GU_FALSE = 0;
constexpr int GU_TRUE = 1;

constexpr int GU_DIRECT = 0;  // A list that is drawn as it is written.

// Pixel formats. Both have red in the low bits.
constexpr int GU_PSM_5650 = 0;
constexpr int GU_PSM_8888 = 3;

// States to enable.
constexpr int GU_SCISSOR_TEST = 2;
constexpr int GU_TEXTURE_2D = 9;

// What to clear.
constexpr int GU_COLOR_BUFFER_BIT = 1;
constexpr int GU_DEPTH_BUFFER_BIT = 4;

constexpr int GU_CW = 0;
constexpr int GU_LINEAR = 1;
constexpr int GU_TFX_REPLACE = 3;
constexpr int GU_TCC_RGB = 0;
constexpr int GU_SPRITES = 6;

// The parts of a vertex format.
constexpr int GU_TEXTURE_16BIT = 0x000002;
constexpr int GU_COLOR_5650 = 0x000010;
constexpr int GU_VERTEX_16BIT = 0x000100;
constexpr int GU_TRANSFORM_2D = 0x800000;  // Positions are pixels, and coordinates texels.

void sceGuInit();
void sceGuTerm();

void sceGuStart(int kind, void *list);
void *sceGuGetMemory(int size);
int sceGuFinish();
int sceGuSync(int mode, int what);

void sceGuDrawBuffer(int format, void *offset, int row_width);
void sceGuDispBuffer(int width, int height, void *offset, int row_width);
void sceGuDepthBuffer(void *offset, int row_width);
int sceGuDisplay(int on);
void *sceGuSwapBuffers();

void sceGuEnable(int state);
void sceGuScissor(int x, int y, int width, int height);
void sceGuOffset(unsigned x, unsigned y);
void sceGuViewport(int centre_x, int centre_y, int width, int height);
void sceGuDepthRange(int near, int far);
void sceGuFrontFace(int order);
void sceGuAmbientColor(unsigned colour);
void sceGuColor(unsigned colour);

void sceGuTexMode(int format, int mipmaps, int separate_palettes, int swizzled);
void sceGuTexImage(int level, int width, int height, int row_width, const void *texels);
void sceGuTexFunc(int effect, int components);
void sceGuTexFilter(int shrinking, int growing);
void sceGuTexScale(float u, float v);
void sceGuTexOffset(float u, float v);

void sceGuClear(int buffers);
void sceGuDrawArray(int primitive, int format, int count, const void *indices,
                    const void *vertices);
