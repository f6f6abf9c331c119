/*
 * Draws textured sprites through the PSP's graphics calls and checks the LCD's picture and the
 * screenshots made of it. The fixture sets up two cleared buffers and a texture of four colours,
 * so a picture can be written down as letters. Drawing goes to the buffer that is not shown, and
 * sceGuSwapBuffers brings it to the LCD. For the tests of failure, malloc and realloc are wrapped
 * in functions that can be told to run out.
 */
#include "desktop/lcd.h"
#include "desktop/screenshot.h"
#include "support/file_size_limit.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>
#include <pspgu.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// While it is set, how many more blocks the C library may give through malloc and realloc before
// it has no more to give.
std::optional<int> allocations_allowed;

// Without a limit every request is granted. With one, malloc and realloc draw on the same count,
// and a refusal does not change it.
bool may_allocate()
{
    if (!allocations_allowed)
        return true;
    if (*allocations_allowed == 0)
        return false;
    --*allocations_allowed;
    return true;
}

}  // namespace

// The test is linked with malloc and realloc wrapped in these.
void *real_malloc(std::size_t size) asm("__real_malloc");
void *real_realloc(void *memory, std::size_t size) asm("__real_realloc");
// The linker's wrap option sends calls of malloc here and keeps the library's own under the
// __real_ name. The asm labels give these functions those exact symbols in place of mangled C++
// names.
void *wrapped_malloc(std::size_t size) asm("__wrap_malloc");
void *wrapped_realloc(void *memory, std::size_t size) asm("__wrap_realloc");

// A refusal does not set errno, so the ENOMEM that a test expects has to be set elsewhere.
void *wrapped_malloc(std::size_t size)
{
    return may_allocate() ? real_malloc(size) : nullptr;
}

// A refusal leaves the old block allocated and unchanged, as realloc itself does when it fails.
void *wrapped_realloc(void *memory, std::size_t size)
{
    return may_allocate() ? real_realloc(memory, size) : nullptr;
}

namespace {

// The GU reads this straight from memory, so the order and widths of the fields must agree with
// the vertex type that draw passes.
struct Corner {
    std::uint16_t u, v, colour;
    std::int16_t x, y, z;
};

Corner at(int x, int y, int u, int v)
{
    return {std::uint16_t(u), std::uint16_t(v), 0, std::int16_t(x), std::int16_t(y), 0};
}

// Two by two: red and green, above blue and white.
alignas(16) constexpr std::uint16_t TEXTURE[] = {0x001F, 0x07E0, 0, 0, 0xF800, 0xFFFF, 0, 0};

class Graphics : public testing::Test {
protected:
    Graphics()
    {
        sceGuInit();
        sceGuStart(GU_DIRECT, list_);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, 512);
        sceGuDispBuffer(480, 272, reinterpret_cast<void *>(0x88000), 512);
        sceGuEnable(GU_TEXTURE_2D);
        // The picture is 2 wide but its rows are 4 apart, hence the two zeros after each pair in
        // TEXTURE.
        sceGuTexImage(0, 2, 2, 4, TEXTURE);
        sceGuDisplay(GU_TRUE);
        // Both buffers are cleared, since a swap only exchanges them and the second could still
        // hold an earlier test's picture.
        for (int buffer = 0; buffer < 2; buffer++) {
            sceGuClear(GU_COLOR_BUFFER_BIT);
            sceGuSwapBuffers();
        }
    }

    static void draw(Corner a, Corner b)
    {
        const Corner corners[] = {a, b};
        sceGuDrawArray(GU_SPRITES, 0x800112, 2, nullptr, corners);
    }

    // The top left of the LCD, as three rows of four colours' initials.
    static std::string top_left()
    {
        // Red is the low byte. A colour's index picks its letter, and one that is not listed gives
        // index 5, the question mark.
        constexpr Pixel COLOURS[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
        const auto picture = lcd_picture();
        std::string text;
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 4; x++)
                text += ".RGBW?"[std::ranges::find(COLOURS, picture[y * 480 + x]) - COLOURS];
            text += y < 2 ? " " : "";
        }
        return text;
    }

private:
    char list_[64];
};

TEST_F(Graphics, ASpriteFollowsItsVertices)
{
    // The right and bottom edges are left out, so a sprite from (1, 1) to (3, 3) fills pixels 1
    // and 2 each way. Stretched, two texels cover four pixels, two each. Repeated, u runs from 1
    // to 5 and wraps at 2, so the row starts with G. The last sprite has no width and draws
    // nothing.
    const struct {
        Corner a, b;
        const char *picture;
    } sprites[] = {
        {at(1, 1, 0, 0), at(3, 3, 2, 2), ".... .RG. .BW."},
        {at(3, 3, 2, 2), at(1, 1, 0, 0), ".... .RG. .BW."},
        {at(0, 0, 2, 0), at(2, 2, 0, 2), "GR.. WB.. ...."},    // Mirrored.
        {at(0, 0, 0, 1), at(4, 1, 2, 2), "BBWW .... ...."},    // Stretched.
        {at(0, 0, 1, 0), at(4, 3, 5, 3), "GRGR WBWB GRGR"},    // Repeated.
        {at(-1, -1, 0, 0), at(1, 1, 2, 2), "W... .... ...."},  // Off the edge.
        {at(1, 0, 0, 0), at(1, 2, 2, 2), ".... .... ...."},
    };
    for (const auto &sprite : sprites) {
        sceGuClear(GU_COLOR_BUFFER_BIT);
        draw(sprite.a, sprite.b);
        sceGuSwapBuffers();
        EXPECT_EQ(top_left(), sprite.picture);
    }
}

TEST_F(Graphics, TheScissorClipsOnceItIsEnabled)
{
    sceGuScissor(1, 1, 2, 1);
    draw(at(0, 0, 0, 0), at(4, 3, 4, 3));
    sceGuSwapBuffers();
    EXPECT_EQ(top_left(), "RGRG BWBW RGRG");

    sceGuEnable(GU_SCISSOR_TEST);
    // This needs no clear before it: the swap has brought in the other buffer, still black from
    // the fixture.
    draw(at(0, 0, 0, 0), at(4, 3, 4, 3));
    sceGuSwapBuffers();
    EXPECT_EQ(top_left(), ".... .WB. ....");
}

TEST_F(Graphics, TheLcdShowsTheDisplayBufferWhileItIsOn)
{
    draw(at(0, 0, 0, 0), at(1, 1, 1, 1));
    EXPECT_EQ(top_left(), ".... .... ....");
    sceGuSwapBuffers();
    EXPECT_EQ(top_left(), "R... .... ....");
    sceGuDisplay(GU_FALSE);
    EXPECT_EQ(top_left(), ".... .... ....");
}

TEST_F(Graphics, AnotherThreadNeverSeesATornPicture)
{
    // Declared before the painter, so that it is destroyed after it. The jthread's destructor
    // stops and joins the thread, even when an assertion leaves the test early.
    std::atomic<int> frames = 0;
    std::jthread painter([&frames](const std::stop_token &stop) {
        for (; !stop.stop_requested(); frames++) {
            // Each frame stretches one texel over the whole screen, so a whole picture has a
            // single colour. Frames 0 to 3 show red, green, blue and white.
            const int u = frames % 2, v = frames / 2 % 2;
            draw(at(0, 0, u, v), at(480, 272, u + 1, v + 1));
            sceGuSwapBuffers();
        }
    });
    while (frames < 40) {
        const auto picture = lcd_picture();
        ASSERT_EQ(std::ranges::count(picture, picture[0]), 480 * 272);
    }
}

TEST_F(Graphics, AScreenshotIsThePictureInRgb)
{
    // The sprite fills the last two rows and columns, where a wrong row length or a lost last row
    // would show.
    draw(at(478, 270, 0, 0), at(480, 272, 2, 2));
    sceGuSwapBuffers();
    const ProgramFolder folder;
    const auto path = folder.path() / "lcd.png";
    ASSERT_TRUE(write_screenshot(path.c_str()));

    int width, height, channels;
    // The last argument, 0, asks for the channels that the file has, so the 3 checked below is the
    // file's own.
    const std::unique_ptr<stbi_uc, void (*)(void *)> image(
        stbi_load(path.c_str(), &width, &height, &channels, 0), stbi_image_free);
    const stbi_uc *bytes = image.get();
    ASSERT_TRUE(bytes);
    ASSERT_EQ(std::tuple(width, height, channels), std::tuple(480, 272, 3));
    // Three bytes to a pixel and 480 pixels to a row: (477, 270) starts at byte 390231.
    const auto three_pixels = [bytes](int x, int y) {
        return std::vector<int>(bytes + 3 * (480 * y + x), bytes + 3 * (480 * y + x + 3));
    };
    EXPECT_EQ(three_pixels(477, 270), (std::vector{0, 0, 0, 255, 0, 0, 0, 255, 0}));
    EXPECT_EQ(three_pixels(477, 271), (std::vector{0, 0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST_F(Graphics, AScreenshotThatCannotBeWrittenSaysWhy)
{
    EXPECT_FALSE(write_screenshot("/dev/null/lcd.png"));
    EXPECT_EQ(errno, ENOTDIR);
    // On Linux, writes to /dev/full fail for want of space.
    EXPECT_FALSE(write_screenshot("/dev/full"));
    EXPECT_EQ(errno, ENOSPC);
}

// Whatever stops it, a full disk or a shortage of memory at any allocation on the way, a screenshot
// leaves the older file as it was, and nothing beside it.
TEST_F(Graphics, AScreenshotThatFailsLeavesTheOlderFileAsItWas)
{
    // Each texel covers 3 by 2 pixels, so the texture repeats 80 times across.
    draw(at(0, 0, 0, 0), at(480, 272, 160, 136));
    sceGuSwapBuffers();
    const ProgramFolder folder;
    const auto path = folder.path() / "lcd.png";
    const ProgramFolder::Bytes older = patterned_bytes(1000);
    folder.write("lcd.png", older);
    const auto left_as_it_was = [&] {
        return folder.read("lcd.png") == older &&
               folder.names() == std::vector<std::string>{"lcd.png"};
    };

    {
        // The limit lasts for this block only, so it does not touch the attempts further down.
        const FileSizeLimit full(100);
        EXPECT_FALSE(write_screenshot(path.c_str()));
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_TRUE(left_as_it_was());

    constexpr int MOST_ALLOCATIONS = 10000;
    bool written = false;
    // Allows no allocation, then one, then two, until the screenshot succeeds, so that each
    // allocation on the way is once the one refused.
    for (int allowed = 0; !written; allowed++) {
        SCOPED_TRACE(allowed);
        ASSERT_LT(allowed, MOST_ALLOCATIONS);
        allocations_allowed = allowed;
        written = write_screenshot(path.c_str());
        // Saved at once, and the limit lifted, because the checks below allocate memory and may
        // change errno.
        const int error = errno;
        allocations_allowed.reset();
        if (!written) {
            EXPECT_EQ(error, ENOMEM);
            ASSERT_TRUE(left_as_it_was());
        }
    }
    EXPECT_NE(folder.read("lcd.png"), older);
}

}  // namespace
