/*
 * Answers the control and status calls of a video driver for one screen with a single mode and a
 * single page. Each call takes its code from the parameter block and finds there the address of a
 * record, which it reads or fills in. The screen's layout comes from VideoMonitor, while VidLocal
 * keeps the palette and two settings between calls. Palette changes are built up here and handed
 * to the display whole.
 */
#include "drivers/video.h"

#include "cpu/memory.h"
#include "display.h"
#include "drivers/screen.h"
#include "mac_os.h"

#include <algorithm>
#include <array>

namespace {

// Control codes.
enum : uint16 {
    cscSetMode = 2,
    cscSetEntries = 3,
    cscSetGamma = 4,
    cscGrayPage = 5,
    cscSetGray = 6,
    cscSetInterrupt = 7,
    cscSwitchMode = 10,
};

// Status codes.
enum : uint16 {
    cscGetPages = 4,
    cscGetBaseAddr = 5,
    cscGetGray = 6,
    cscGetInterrupt = 7,
    cscGetDefaultMode = 9,
    cscGetCurMode = 10,
    cscGetConnection = 12,
    cscGetModeTiming = 13,
    cscGetModeBaseAddress = 14,
};

// csParam points to one of these records. The first is VDPageInfo, and VDSwitchInfo.
constexpr uint32 csMode = 0;
constexpr uint32 csData = 2;
constexpr uint32 csPage = 6;
constexpr uint32 csBaseAddr = 8;

// VDBaseAddressInfoRec. The mode that its csDevData asks about is not examined: there is one.
constexpr uint32 csDevBase = 4;

// VDSetEntryRecord, and the ColorSpec records of its table.
constexpr uint32 csTable = 0;
constexpr uint32 csStart = 4;
constexpr uint32 csCount = 6;
constexpr uint16 INDEX_MODE = 0xFFFF;  // For csStart: each colour carries its own index.
constexpr uint32 COLOR_SPEC_SIZE = 8;

// VDDisplayConnectInfo.
constexpr uint32 csDisplayType = 0;
constexpr uint32 csConnectTaggedType = 2;
constexpr uint32 csConnectTaggedData = 3;
constexpr uint32 csConnectFlags = 4;
constexpr uint32 csDisplayComponent = 8;

// VDTimingInfo.
constexpr uint32 csTimingFormat = 8;
constexpr uint32 csTimingData = 12;
constexpr uint32 csTimingFlags = 16;

constexpr uint32 PALETTE_SIZE = 256;

// Black and white pixels in turn, for each depth.
constexpr uint32 GREY_PATTERNS[] = {0xAAAAAAAA, 0xCCCCCCCC, 0xF0F0F0F0,
                                    0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};

// The palette holds three bytes for each entry, so the red of entry 10 is at 30, its green at 31
// and its blue at 32.
struct VideoDriverState {
    const MonitorDesc *desc_ptr = &VideoMonitor;
    std::array<uint8, 3 * PALETTE_SIZE> palette_rgb{};
    bool gray_mapping = false;
    bool vbl_enabled = false;
};

VideoDriverState VidLocal;

// Relies on the depths being numbered in ascending order. The two deeper modes hold colours in the
// pixels themselves.
bool has_palette()
{
    return VidLocal.desc_ptr->depth_mode <= DEPTH_8BIT;
}

// A request that reaches beyond the palette changes none of it.
int16 set_entries(uint32 record)
{
    const uint32 table = mac_read32(record + csTable);
    const uint32 start = mac_read16(record + csStart);
    // The record holds the count less one. The sum is made in more than 16 bits, so 0xFFFF becomes
    // 65536 and is refused below, not wrapped to 0.
    const uint32 count = mac_read16(record + csCount) + 1;
    // Capping the count first keeps the table's size to 2048 bytes at most, so the product cannot
    // overflow.
    if (table == 0 || count > PALETTE_SIZE || !mac_span(table, count * COLOR_SPEC_SIZE))
        return paramErr;

    // Works on a copy, since a bad index may turn up after earlier entries have been stored.
    auto palette = VidLocal.palette_rgb;
    for (uint32 i = 0; i < count; i++) {
        const uint32 colour = table + i * COLOR_SPEC_SIZE;
        // With a start of 254 and three colours, the indexes are 254, 255 and 256, and the last
        // fails the request.
        const uint32 index = start == INDEX_MODE ? mac_read16(colour) : start + i;
        if (index >= PALETTE_SIZE)
            return paramErr;

        // The high bytes of red, green and blue.
        std::array rgb{mac_read8(colour + 2), mac_read8(colour + 4), mac_read8(colour + 6)};
        // Weighs red, green and blue at about 30, 59 and 11 percent, in 65536ths. The weights add
        // up to 65535, so the result fits a byte: a red of 255 alone gives 5013300 >> 16, or 76.
        if (VidLocal.gray_mapping)
            rgb.fill((19660 * rgb[0] + 38666 * rgb[1] + 7209 * rgb[2]) >> 16);
        std::ranges::copy(rgb, &palette[3 * index]);
    }
    VidLocal.palette_rgb = palette;
    video_set_palette(VidLocal.palette_rgb.data());
    return noErr;
}

// Fills the page a long at a time, stepping by row_bytes, which need not match the visible width.
// Inverting the pattern after each row makes a checkerboard: at one bit, 0xAAAAAAAA is followed by
// 0x55555555.
void draw_grey_page(const MonitorDesc &screen)
{
    uint32 pattern = GREY_PATTERNS[screen.depth_mode];
    for (uint32 y = 0; y < screen.height; y++) {
        const uint32 row = screen.frame_base + y * screen.row_bytes;
        for (uint32 x = 0; x < screen.row_bytes / 4; x++) {
            mac_write32(row + 4 * x, pattern);
            // At this depth a long is one pixel, so neighbours differ only if the pattern turns
            // within the row. At the others one long already holds both colours.
            if (screen.depth_mode == DEPTH_32BIT)
                pattern = ~pattern;
        }
        pattern = ~pattern;
    }
}

}  // namespace

int16 VideoDriverOpen(uint32 /*pb*/, uint32 /*dce*/)
{
    VidLocal.gray_mapping = false;
    VidLocal.vbl_enabled = false;
    // Starts with every entry the same mid grey, until cscSetEntries supplies colours.
    if (has_palette()) {
        VidLocal.palette_rgb.fill(127);
        video_set_palette(VidLocal.palette_rgb.data());
    }
    return noErr;
}

int16 VideoDriverControl(uint32 pb, uint32 /*dce*/)
{
    const MonitorDesc &screen = *VidLocal.desc_ptr;
    const uint32 record = mac_read32(pb + csParam);

    switch (mac_read16(pb + csCode)) {
    // With one mode there is nothing to switch, so the caller just gets the frame's address back.
    case cscSetMode:
    case cscSwitchMode: mac_write32(record + csBaseAddr, screen.frame_base); break;
    case cscSetEntries: return has_palette() ? set_entries(record) : controlErr;
    // Accepted without effect: set_entries applies no gamma table.
    case cscSetGamma: break;
    case cscGrayPage:
        // Pages count from 0, so 0 is the one page there is.
        if (mac_read16(record + csPage) != 0)
            return paramErr;
        draw_grey_page(screen);
        break;
    // Affects later cscSetEntries calls; the colours already in the palette stay as they are.
    case cscSetGray: VidLocal.gray_mapping = mac_read8(record + csMode) != 0; break;
    // A zero byte in the record means enabled, so the flag is inverted here and again in
    // cscGetInterrupt.
    case cscSetInterrupt: VidLocal.vbl_enabled = mac_read8(record + csMode) == 0; break;
    default: return controlErr;
    }
    return noErr;
}

int16 VideoDriverStatus(uint32 pb, uint32 /*dce*/)
{
    const MonitorDesc &screen = *VidLocal.desc_ptr;
    const uint32 record = mac_read32(pb + csParam);

    switch (mac_read16(pb + csCode)) {
    // This is the number of pages, whereas cscGetCurMode gives the index of the current one, 0.
    case cscGetPages: mac_write16(record + csPage, 1); break;
    case cscGetBaseAddr: mac_write32(record + csBaseAddr, screen.frame_base); break;
    // This record has its address at offset 4, not at 8 as in the page record.
    case cscGetModeBaseAddress: mac_write32(record + csDevBase, screen.frame_base); break;
    case cscGetGray: mac_write8(record + csMode, VidLocal.gray_mapping); break;
    case cscGetInterrupt: mac_write8(record + csMode, !VidLocal.vbl_enabled); break;
    case cscGetDefaultMode: mac_write8(record + csMode, firstVidMode); break;
    case cscGetCurMode:
        mac_write16(record + csMode, firstVidMode);
        mac_write32(record + csData, firstVidMode);
        mac_write16(record + csPage, 0);
        mac_write32(record + csBaseAddr, screen.frame_base);
        break;
    case cscGetConnection:
        // A multiple-scan monitor, by its sense codes. All of its modes are valid and safe.
        mac_write16(record + csDisplayType, 6);
        mac_write8(record + csConnectTaggedType, 6);
        mac_write8(record + csConnectTaggedData, 0x23);
        mac_write32(record + csConnectFlags, 0x3);
        mac_write32(record + csDisplayComponent, 0);
        break;
    case cscGetModeTiming:
        // The mode is valid, safe, the default, and to be shown in the list of modes.
        mac_write32(record + csTimingFormat, fourcc("decl"));
        mac_write32(record + csTimingData, 220);
        mac_write32(record + csTimingFlags, 0xF);
        break;
    default: return statusErr;
    }
    return noErr;
}
