/*
 * Draws on the PSP's screen the way the Mac would, by writing 16-bit pixels through emulated
 * memory at the address that VideoMonitor declares, then calls VideoInterrupt and reads the LCD's
 * picture back. The fixture starts the video before it sets up the Mac's memory map. A write
 * becomes visible only at the next redraw, so what the picture shows depends on when
 * VideoInterrupt last ran.
 */
#include "psp/video_psp.h"

#include "display.h"

#include "cpu/memory.h"
#include "desktop/lcd.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Display : public testing::Test {
protected:
    Display()
    {
        EXPECT_TRUE(VideoInit(false));
        std::fill_n(MacFrameBaseHost, MacFrameSize, 0);
        memory_init();
    }

    ~Display() override { VideoExit(); }

    // Where Mac OS would look for a pixel.
    static uint32 address_of(int x, int y)
    {
        return VideoMonitor.frame_base + y * VideoMonitor.row_bytes + 2 * x;
    }

    TestMachine machine_;
};

TEST_F(Display, DeclaresOneScreenOfThousandsOfColours)
{
    EXPECT_EQ(VideoMonitor.frame_base, 0xA0000000);
    EXPECT_EQ(VideoMonitor.row_bytes, 1024U);
    EXPECT_EQ(VideoMonitor.width, 480U);
    EXPECT_EQ(VideoMonitor.height, 272U);
    EXPECT_EQ(VideoMonitor.depth_mode, 4U);
    EXPECT_EQ(MacFrameSize, 0x44000U);
}

// Twice over, so that both of the engine's buffers are seen.
TEST_F(Display, ShowsEveryColourWhereTheMacPutItAndLeavesTheFrameBufferAlone)
{
    for (const uint32 seed : {0, 12345}) {
        const auto colour_at = [seed](int x, int y) { return (seed + y * 480 + x) & 0x7FFF; };
        for (int y = 0; y < 272; y++) {
            // Rows are 512 pixels apart but 480 are shown; the 32 spare ones are white, so a
            // picture read at the wrong stride would fail.
            for (int x = 0; x < 512; x++)
                mac_write16(address_of(x, y), x < 480 ? colour_at(x, y) : 0x7FFF);
        }

        VideoInterrupt();

        const auto picture = lcd_picture();
        for (int y = 0; y < 272; y++) {
            for (int x = 0; x < 480; x++) {
                const Pixel pixel = picture[y * 480 + x];
                // Blue is not masked, so the comparison also fails if a bit above the blue byte is
                // set.
                const uint32 red = pixel >> 3 & 31, green = pixel >> 11 & 31, blue = pixel >> 19;
                ASSERT_EQ(red << 10 | green << 5 | blue, colour_at(x, y)) << x << ", " << y;
                ASSERT_EQ(mac_read16(address_of(x, y)), colour_at(x, y));
            }
        }
    }
}

TEST_F(Display, ChangesOnlyAtARedrawAndKeepsItsLastPicture)
{
    constexpr Pixel RED = 0x0000FF;
    VideoInterrupt();
    mac_write16(address_of(0, 0), 0x7C00);
    EXPECT_EQ(lcd_picture()[0], 0U);

    uint8 palette[3 * 256] = {};
    video_set_palette(palette);
    VideoInterrupt();
    EXPECT_EQ(lcd_picture()[0], RED);

    // No redraw follows this write, so the picture must stay red. The fixture calls VideoExit once
    // more afterwards.
    mac_write16(address_of(0, 0), 0x001F);
    VideoExit();
    EXPECT_EQ(lcd_picture()[0], RED);
}

}  // namespace
