/*
 * Checks the video driver's control and status calls: their error codes, the records they fill in,
 * and what they do to the page and the palette. The display functions here take the place of the
 * host's, and the palette one keeps a copy of what it is given. A test first opens the driver at
 * some depth, then sends it tables of calls through adapters that let a table spell out the record
 * itself.
 */
#include "display.h"
#include "drivers/driver_test.h"
#include "drivers/video.h"
#include "psp/video_psp.h"

namespace {

Bytes shown_palette;

}  // namespace

// The display.

bool VideoInit(bool /*classic*/)
{
    return true;
}

void VideoExit() {}

void VideoInterrupt() {}

void video_set_palette(uint8 *palette_rgb)
{
    shown_palette.assign(palette_rgb, palette_rgb + 768);
}

namespace {

class Video : public DriverTest {
protected:
    static void open(uint32 depth)
    {
        // Cleared before the open, so that a palette shown by the open itself is kept: 768 bytes
        // of 127 at 8 bits, none at 16.
        shown_palette.clear();
        VideoMonitor = {MAC_FRAME_BASE, 1024, 480, 272, depth};
        EXPECT_EQ(VideoDriverOpen(PB, DCE), 0);
    }

    // A video call's csParam points to its record. These let the tables speak of the record.
    template <Entry entry>
    static int16 with_record(uint32 pb, uint32 dce)
    {
        constexpr uint32 OUTER_PB = 0xB000;
        mac_write16(OUTER_PB + 26, mac_read16(pb + 26));
        // The driver follows this pointer back to pb + 28, so it reads and answers in the caller's
        // own block.
        mac_write32(OUTER_PB + 28, pb + 28);
        return entry(OUTER_PB, dce);
    }

    static constexpr Entry control = with_record<VideoDriverControl>;
    static constexpr Entry status = with_record<VideoDriverStatus>;

    static Bytes colour(int index)
    {
        return {shown_palette.begin() + 3 * index, shown_palette.begin() + 3 * index + 3};
    }
};

TEST_F(Video, DescribesItsOneMode)
{
    open(DEPTH_16BIT);
    expect_calls(status, {{4, "", 0, "EEEE EEEEEEEE 0001"},
                          {5, "", 0, "EEEE EEEEEEEE EEEE A0000000"},
                          {9, "", 0, "80"},
                          {10, "", 0, "0080 00000080 0000 A0000000"},
                          {12, "", 0, "0006 06 23 00000003 00000000"},
                          {13, "", 0, "EEEEEEEE EEEEEEEE 6465636C 000000DC 0000000F"},
                          {14, "", 0, "EEEEEEEE A0000000 EEEE EEEEEEEE"},
                          {2, "", -18},
                          {8, "", -18},
                          {11, "", -18}});
    // At 16 bits there is no palette to set, so code 3 gets controlErr (-17) and nothing reaches
    // the display.
    expect_calls(control, {{2, "", 0, "EEEE EEEEEEEE EEEE A0000000"},
                           {10, "", 0, "EEEE EEEEEEEE EEEE A0000000"},
                           {3, "00100000 0000 0000", -17},
                           {4, "", 0},
                           {1, "", -17},
                           {8, "", -17}});
    EXPECT_EQ(shown_palette, Bytes{});
}

TEST_F(Video, RemembersItsTwoFlagsUntilItIsOpenedAgain)
{
    open(DEPTH_16BIT);
    // Both flags are set to the opposite of what an open gives, or the second open would show no
    // change. A 05 reads back as 01.
    expect_calls(control, {{6, "05", 0}, {7, "00", 0}});
    expect_calls(status, {{6, "", 0, "01"}, {7, "", 0, "00"}});
    open(DEPTH_16BIT);
    expect_calls(status, {{6, "", 0, "00"}, {7, "", 0, "01"}});
}

TEST_F(Video, GreysThePageWithAChequerboard)
{
    open(DEPTH_16BIT);
    expect_calls(control, {{5, "0000 00000000 0001", -50}});
    EXPECT_EQ(mac_read32(MAC_FRAME_BASE), 0U);

    for (const auto &[depth, pixel_size] : {std::pair{DEPTH_16BIT, 2U}, {DEPTH_32BIT, 4U}}) {
        open(depth);
        expect_calls(control, {{5, "0000 00000000 0000", 0}});
        for (uint32 y = 0; y < 272; y++) {
            for (uint32 x = 0; x < 1024 / pixel_size; x++) {
                // At 32 bits this is the upper half of the pixel. The mask leaves its top bit out
                // of the comparison.
                const uint32 pixel = mac_read16(MAC_FRAME_BASE + 1024 * y + pixel_size * x);
                ASSERT_EQ(pixel & 0x7FFF, (x + y) % 2 ? 0U : 0x7FFFU) << x << ", " << y;
            }
        }
        EXPECT_EQ(mac_read32(MAC_FRAME_BASE + 1024 * 272), 0U);
    }
}

TEST_F(Video, SetsPaletteEntriesInSequenceOrByIndex)
{
    open(DEPTH_8BIT);
    EXPECT_EQ(shown_palette, Bytes(768, 127));
    poke(BUFFER, hex("0007 11AA 22BB 33CC  0003 FFFF FFFF FFFF"));

    // The record holds the table's address, the first entry and the count less one. From 254 on,
    // the indices 7 and 3 in the table are ignored, and 11AA is cut to 11.
    expect_calls(control, {{3, "00100000 00FE 0001", 0}});
    EXPECT_EQ(colour(253), hex("7F7F7F"));
    EXPECT_EQ(colour(254), hex("112233"));
    EXPECT_EQ(colour(255), hex("FFFFFF"));

    // A start of FFFF goes by the table's indices instead. With flag 6 set, colours turn to a
    // weighted grey: 11 22 33 gives 1E, where a plain mean would give 22.
    expect_calls(control, {{6, "01", 0}, {3, "00100000 FFFF 0001", 0}});
    EXPECT_EQ(colour(7), hex("1E1E1E"));
    EXPECT_EQ(colour(3), hex("FEFEFE"));
}

TEST_F(Video, RefusesAllOfARequestThatLeavesThePalette)
{
    open(DEPTH_8BIT);
    // The second index, 0100, is one past the last entry, so the request by index must fail
    // without setting entry 1.
    poke(BUFFER, hex("0001 0000 0000 0000  0100 0000 0000 0000"));
    expect_calls(control, {{3, "00000000 0000 0000", -50},
                           {3, "70000000 0000 0000", -50},
                           {3, "00100000 0000 0100", -50},
                           {3, "00100000 00FF 0001", -50},
                           {3, "00100000 FFFF 0001", -50},
                           {3, "00100000 0000 0000", 0}});
    // Only the last request, for one entry of three bytes, has left a mark: 768 - 3 = 765.
    EXPECT_EQ(std::ranges::count(shown_palette, 127), 765);
}

}  // namespace
