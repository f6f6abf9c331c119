/*
 * Builds a declaration ROM in a static buffer, in one forward pass, and lays it over the end of
 * the ROM image. The resource functions write strings, records and drivers first, then the list
 * that refers to them, and return that list's position for root_directory to point at.
 * finish_image closes the buffer with the format block and a checksum over the whole image. The
 * writer's position ties these steps together, so the order of calls is the layout.
 */
#include "rom/slot_rom.h"

#include "cpu/host_memory.h"
#include "drivers/screen.h"
#include "mac_os.h"
#include "machine.h"
#include "rom/driver_image.h"
#include "rom/emul_op.h"

#include <algorithm>
#include <bit>

namespace {

// The ids of list entries. Their meaning depends on the list.
enum : uint8 {
    // Any sResource.
    sRsrcType = 1,
    sRsrcName = 2,
    sRsrcDrvrDir = 4,
    sRsrcFlags = 7,
    sRsrcHWDevId = 8,
    minorBaseOS = 10,
    minorLength = 11,

    // The board, and its vendor information.
    boardId = 32,
    vendorInfo = 36,
    vendorId = 1,
    revLevel = 3,
    partNum = 4,
    date = 5,

    // A driver directory.
    sMacOS68020 = 2,

    // A video sResource, its gamma directory and a mode.
    sGammaDir = 64,
    sVidAttributes = 125,
    firstGammaTable = 128,
    mVidParams = 1,
    mPageCnt = 3,
    mDevType = 4,

    // The CPU.
    majRAMSp = 129,
    minROMSp = 130,

    endOfList = 255,
};

// A type record is a category, a type within it, a software interface and a hardware id.
enum : uint16 { catBoard = 1, catDisplay = 3, catNetwork = 4, catCPU = 10 };
// Video and Ethernet can share the value 1, since a type counts only within its category.
enum : uint16 { typeVideo = 1, typeEthernet = 1, type68020 = 3 };
constexpr uint16 drSwApple = 1;
// One value serves as the board's id and as the hardware id of the video and Ethernet resources.
constexpr uint16 HARDWARE_ID = 0x4232;

constexpr uint8 GAMMA_TABLE[256] = {
    0x00, 0x05, 0x09, 0x0B, 0x0E, 0x10, 0x13, 0x15, 0x17, 0x19, 0x1B, 0x1D, 0x1E, 0x20, 0x22, 0x24,
    0x25, 0x27, 0x28, 0x2A, 0x2C, 0x2D, 0x2F, 0x30, 0x31, 0x33, 0x34, 0x36, 0x37, 0x38, 0x3A, 0x3B,
    0x3C, 0x3E, 0x3F, 0x40, 0x42, 0x43, 0x44, 0x45, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5E, 0x5F, 0x60, 0x61,
    0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71,
    0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80, 0x81,
    0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9B, 0x9C, 0x9D,
    0x9E, 0x9F, 0xA0, 0xA1, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB,
    0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8,
    0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xC0, 0xC1, 0xC2, 0xC3, 0xC3, 0xC4,
    0xC5, 0xC6, 0xC7, 0xC7, 0xC8, 0xC9, 0xCA, 0xCA, 0xCB, 0xCC, 0xCD, 0xCD, 0xCE, 0xCF, 0xD0, 0xD0,
    0xD1, 0xD2, 0xD3, 0xD3, 0xD4, 0xD5, 0xD6, 0xD6, 0xD7, 0xD8, 0xD9, 0xD9, 0xDA, 0xDB, 0xDC, 0xDC,
    0xDD, 0xDE, 0xDF, 0xDF, 0xE0, 0xE1, 0xE1, 0xE2, 0xE3, 0xE4, 0xE4, 0xE5, 0xE6, 0xE7, 0xE7, 0xE8,
    0xE9, 0xE9, 0xEA, 0xEB, 0xEC, 0xEC, 0xED, 0xEE, 0xEE, 0xEF, 0xF0, 0xF1, 0xF1, 0xF2, 0xF3, 0xF3,
    0xF4, 0xF5, 0xF5, 0xF6, 0xF7, 0xF8, 0xF8, 0xF9, 0xFA, 0xFA, 0xFB, 0xFC, 0xFC, 0xFD, 0xFE, 0xFF,
};

// Everything is written before whatever points at it, so one pass is enough.
std::array<uint8, 4096> srom;
// The functions below share this position, and whatever is written next lands there. block steps
// back to fill in a length and returns to the end. finish_image steps back for the checksum and
// stays there, so nothing may be appended after it.
CodeWriter p(srom);

template <class... Values>
void Word(Values... values)
{
    p.put(values...);
}

// The comma fold writes the values strictly from left to right.
template <class... Values>
void Long(Values... values)
{
    (p.put_long(values), ...);
}

// A list entry: an id and 24 bits.
void Rsrc(uint8 id, uint32 value)
{
    // Without the mask, the sign bits of a backward offset would overwrite the id.
    Long(uint32{id} << 24 | (value & 0xFFFFFF));
}

// The offset counts from the entry itself, so the position is read before Rsrc moves it. Targets
// lie behind, which makes offsets negative: from an entry at 0x30 to a record at 0x10 it is -0x20,
// stored as 0xFFFFE0.
void Offs(uint8 id, uint32 target)
{
    Rsrc(id, target - p.position());
}

// Ends a list with 0xFF000000. Lists carry no count, so a reader has no other sign of the end.
void EndOfList()
{
    Rsrc(endOfList, 0);
}

// Words and longs that follow a text must start at even addresses, since a 68000 cannot read them
// at odd ones.
void pad_to_word()
{
    if (p.position() % 2 != 0)
        p.put_byte(0);
}

void String(std::string_view text)
{
    // "Tembrook" takes 8 bytes, a zero and then a byte of padding, 10 in all.
    p.put_text(text).put_byte(0);
    pad_to_word();
}

void PString(std::string_view text)
{
    // The length has a single byte, so a text may have at most 255 characters.
    p.put_byte(text.size()).put_text(text);
    pad_to_word();
}

// From here on, whatever writes a record gives its position.

uint32 text_record(std::string_view text)
{
    const uint32 start = p.position();
    String(text);
    return start;
}

uint32 type_record(uint16 category, uint16 type, uint16 software, uint16 hardware)
{
    const uint32 start = p.position();
    Word(category, type, software, hardware);
    return start;
}

template <class... Values>
uint32 long_record(Values... values)
{
    const uint32 start = p.position();
    Long(values...);
    return start;
}

// A block starts with its length.
uint32 block(void put_contents())
{
    // The length is not known yet, so a zero holds its place.
    const uint32 start = long_record(0);
    put_contents();
    const uint32 end = p.position();
    // The length counts its own four bytes: for the gamma table, 4 + 2 + 20 + 6 + 6 + 256 = 294.
    // The last at() returns the writer to the end, or the next record would overwrite the block.
    p.at(start).put_long(end - start).at(end);
    return start;
}

// Makes a list of one entry. A block passed as the argument is written before this body runs, so
// it already lies behind the start taken here.
uint32 directory_of(uint8 id, uint32 only_entry)
{
    const uint32 start = p.position();
    Offs(id, only_entry);
    EndOfList();
    return start;
}

// The vendor list has to precede the board's list, which points at it. Entries go in ascending
// order of id, as the Slot Manager expects of its lists.
uint32 board_resource()
{
    const uint32 type = type_record(catBoard, 0, 0, 0);
    const uint32 name = text_record("Quillory II Slot ROM");
    const uint32 vendor = text_record("Tembrook");
    const uint32 revision = text_record("V0.8");
    const uint32 part = text_record("QuilloryII");
    const uint32 build_date = text_record("Oct 14 2005");

    const uint32 vendor_info = p.position();
    Offs(vendorId, vendor);
    Offs(revLevel, revision);
    Offs(partNum, part);
    Offs(date, build_date);
    EndOfList();

    const uint32 board = p.position();
    Offs(sRsrcType, type);
    Offs(sRsrcName, name);
    Rsrc(boardId, HARDWARE_ID);
    Offs(vendorInfo, vendor_info);
    EndOfList();
    return board;
}

// Open returns directly by RTS, while Prime, which only fails with -1, ends through the
// completion. put_completion must directly follow Status, whose code runs on into it.
void put_video_driver()
{
    DriverImage image(p, 0x4C00, ".Display_Video_Apple_Quillory");
    Word(1);  // Version.
    image.begin(drvrOpen).put(EOP_VIDEO_DRIVER_OPEN, RTS);
    image.begin(drvrPrime).put(moveq(-1, 0));
    image.complete();
    image.begin(drvrCtl).put(EOP_VIDEO_DRIVER_CONTROL);
    // KillIO arrives as a Control call but has to return directly, without the completion that
    // ends a queued request.
    image.complete_unless_killing();
    image.begin(drvrStatus).put(EOP_VIDEO_DRIVER_STATUS);
    image.put_completion();
    image.put_refusing_close();
}

// The single channel serves red, green and blue alike.
void put_gamma_table()
{
    Word(0x2000);  // Id.
    String("Mac HiRes Std Gamma");
    Word(0, 0, 0);                       // Version, type and size of a formula.
    Word(1, std::size(GAMMA_TABLE), 8);  // Channels, entries and bits in an entry.
    p.put_bytes(GAMMA_TABLE);
}

// From 16 bits up, a pixel holds its colour; below that it is an index into a colour table. The
// test relies on depth modes that rise with the depth.
bool is_direct_colour()
{
    return VideoMonitor.depth_mode >= DEPTH_16BIT;
}

void put_video_parameters()
{
    // Fixed point with 16 bits of fraction, so 72 becomes 0x00480000.
    constexpr uint32 DPI_72 = uint32{72} << 16;
    constexpr uint16 RGBDirect = 16;
    // The depth mode is a power of two: mode 3 gives 8 bits, mode 4 gives 16 and mode 5 gives 32.
    const uint32 pixel_size = uint32{1} << VideoMonitor.depth_mode;

    Long(0);  // Offset of the first pixel.
    Word(VideoMonitor.row_bytes);
    // A QuickDraw rectangle goes top, left, bottom, right, so the height comes before the width.
    Word(0, 0, VideoMonitor.height, VideoMonitor.width);
    Word(0, 0);  // Version and type of packing.
    Long(0);     // Packed size.
    Long(DPI_72, DPI_72);

    // The pixel's type and size, then the count and size of its components.
    if (is_direct_colour())
        Word(RGBDirect, pixel_size, 3, pixel_size == 16 ? 5 : 8);
    else
        Word(0, pixel_size, 1, pixel_size);
    Long(0, 0);  // No planes.
}

// The address, size and depth of the screen are frozen into the ROM here, so VideoMonitor must be
// filled in first, and a later change needs a new build.
uint32 video_resource()
{
    enum : uint32 { clutType = 0, directType = 2 };

    const uint32 type = type_record(catDisplay, typeVideo, drSwApple, HARDWARE_ID);
    const uint32 name = text_record("Display_Video_Apple_Quillory");
    const uint32 minor_base = long_record(VideoMonitor.frame_base);
    // A row in memory may be longer than its visible pixels, so row_bytes counts and not the
    // width: 1024 bytes by 272 rows make 278528.
    const uint32 minor_length = long_record(VideoMonitor.row_bytes * VideoMonitor.height);
    const uint32 drivers = directory_of(sMacOS68020, block(put_video_driver));
    const uint32 gamma_tables = directory_of(firstGammaTable, block(put_gamma_table));
    const uint32 parameters = block(put_video_parameters);

    const uint32 mode = p.position();
    Offs(mVidParams, parameters);
    Rsrc(mPageCnt, 1);
    // Has to agree with the pixel type in the parameters, hence the same test for both.
    Rsrc(mDevType, is_direct_colour() ? directType : clutType);
    EndOfList();

    const uint32 video = p.position();
    Offs(sRsrcType, type);
    Offs(sRsrcName, name);
    Offs(sRsrcDrvrDir, drivers);
    Rsrc(sRsrcHWDevId, HARDWARE_ID);
    Offs(minorBaseOS, minor_base);
    Offs(minorLength, minor_length);
    Offs(sGammaDir, gamma_tables);
    Rsrc(sVidAttributes, 6);
    Offs(firstVidMode, mode);
    EndOfList();
    return video;
}

uint32 cpu_resource()
{
    const uint32 type = type_record(catCPU, type68020, 0, 0x18);
    const uint32 name = text_record("CPU_68020");
    // This record and the next each hold the first and the last address of a range, both
    // inclusive.
    const uint32 ram = long_record(0, 0x7FFFFFFF);
    const uint32 rom = long_record(0xF0800000, 0xF0FFFFFF);

    const uint32 cpu = p.position();
    Offs(sRsrcType, type);
    Offs(sRsrcName, name);
    Offs(majRAMSp, ram);
    Offs(minROMSp, rom);
    EndOfList();
    return cpu;
}

void put_ether_driver()
{
    DriverImage image(p, 0x4400, ".ENET");
    Word(0x0111, 0x8000, 0);  // Version 1.1.1, final, region 0.
    PString("1.1.1  ");
    PString("Quillory II Ethernet Network Driver");
    image.begin(drvrOpen).put(EOP_ETHER_OPEN, RTS);
    // No code is put between this entry and the next, so Prime and Status share the one that
    // refuses with controlErr.
    image.begin(drvrPrime);
    image.begin(drvrStatus).put(moveq(controlErr, 0));
    image.complete();
    image.begin(drvrCtl).put(EOP_ETHER_CONTROL);
    image.complete_unless_killing();
    image.put_completion();
    image.put_refusing_close();
}

uint32 ether_resource()
{
    const uint32 type = type_record(catNetwork, typeEthernet, drSwApple, HARDWARE_ID);
    const uint32 name = text_record("Network_Ethernet_Apple_QuilloryII");
    const uint32 drivers = directory_of(sMacOS68020, block(put_ether_driver));

    const uint32 ether = p.position();
    Offs(sRsrcType, type);
    Offs(sRsrcName, name);
    Offs(sRsrcDrvrDir, drivers);
    Rsrc(sRsrcFlags, 2);
    Rsrc(sRsrcHWDevId, HARDWARE_ID);
    EndOfList();
    return ether;
}

// Each call writes its resource as it runs, so all four must be done before the root's position is
// taken.
uint32 root_directory()
{
    const uint32 board = board_resource();
    const uint32 video = video_resource();
    const uint32 cpu = cpu_resource();
    const uint32 ether = ether_resource();

    const uint32 root = p.position();
    Offs(1, board);
    Offs(128, video);
    Offs(240, cpu);
    Offs(241, ether);
    EndOfList();
    return root;
}

// The format block comes last: the Slot Manager reads down from the top of the ROM.
std::span<const uint8> finish_image(uint32 root)
{
    // Offset, length and checksum take 4 bytes each, then come 2, 4 and 2: 20 in all.
    constexpr uint32 FORMAT_BLOCK_SIZE = 20;
    constexpr uint32 testPattern = 0x5A932BC7;
    // Taken before the block is written, but it views the same buffer and so covers those bytes
    // too. Contents and block together must fit in srom.
    const auto image = std::span(srom).first(p.position() + FORMAT_BLOCK_SIZE);

    Offs(0, root);
    Long(image.size());
    const uint32 crc_field = long_record(0);
    Word(0x0101);  // Revision and format.
    Long(testPattern);
    Word(0x000F);  // All four byte lanes.

    // The checksum field counts as zero in its own sum, so it is filled in only after the loop.
    // Each step turns the sum left by one bit and adds a byte: 0x80 and then 0x01 give 0x80, then
    // 0x101.
    uint32 crc = 0;
    for (const uint8 byte : image)
        crc = std::rotl(crc, 1) + byte;
    p.at(crc_field).put_long(crc);
    return image;
}

}  // namespace

// Rewinding the writer lets the image be built again in the same buffer. ROMSize must be known by
// now, since the image's last byte has to land on the last byte of the ROM.
bool InstallSlotROM()
{
    p.at(0);
    const auto image = finish_image(root_directory());
    std::ranges::copy(image, ROMBaseHost + ROMSize - image.size());
    return true;
}
