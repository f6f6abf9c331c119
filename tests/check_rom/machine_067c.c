// What only the 32-bit machine has: a reset by the emulator, a video card and a power switch.
#include "checks.h"
#include "screen.h"

enum { MEGABYTE = 1 << 20, BOOT_GLOBALS_SIZE = 0x1C, LOOPS_PER_MILLISECOND = 100 };

// The ROM's own 0xDC000505, with the Quadra 900's product kind and without the FPU's bit.
static const uint32_t MACHINE_FLAGS = 0xCC000E05;

enum { TEST_PATTERN = 0x5A932BC7, END_OF_LIST = 0xFF };
enum {
    VIDEO_RESOURCE = 128,
    sRsrcDrvrDir = 4,
    sMacOS68020 = 2,
    firstVidMode = 128,
    mVidParams = 1
};
enum { cscSetMode = 2, cscGetPageCnt = 4 };

typedef struct {
    uint32_t directory, length, crc;
    uint16_t revision;
    uint32_t test_pattern;
    uint16_t byte_lanes;
} FormatBlock;

typedef struct {
    uint32_t length, vpBaseOffset;
    uint16_t vpRowBytes, top, left, bottom, right;
    uint8_t unused[18];
    uint16_t vpPixelSize;
} VPBlock;

typedef struct {
    uint16_t csMode;
    uint32_t csData;
    uint16_t csPage;
    uint32_t csBaseAddr;
} VDPageInfo;

extern const uint32_t universal_info[], decoder_info[];
extern const uint8_t rom_end[];
extern uint32_t PhysicalRAMSize;
extern uint16_t TimeDBRA;

// As the start-up code in layout_067c.S found them.
struct {
    uint32_t d0, d1, d2;
    const uint32_t *a0, *a1;
    struct {
        uint32_t start, size, end_of_list;
    } * a6;
} reset_registers;
uint32_t cpu_type, memory_top;

const char MACHINE_NAME[] = "Version $067C";
const bool HAS_VBL_TASKS = true;

Verdict check_reset(void)
{
    const typeof(reset_registers) *r = &reset_registers;
    print("680%0, % MB, 32-bit addresses", cpu_type, memory_top / MEGABYTE);
    return passed_if(r->d0 == universal_info[6] && r->d1 == universal_info[7] &&
                     r->d2 == MACHINE_FLAGS && r->a0 == decoder_info && r->a1 == universal_info &&
                     (uint32_t)r->a6 == memory_top - BOOT_GLOBALS_SIZE && r->a6->start == 0 &&
                     r->a6->size == memory_top && r->a6->end_of_list == UINT32_MAX &&
                     PhysicalRAMSize == memory_top && TimeDBRA == LOOPS_PER_MILLISECOND);
}

// The sum is taken with its own field as zero.
static bool is_intact(const FormatBlock *format)
{
    if (format->test_pattern != TEST_PATTERN)
        return false;
    const uint8_t *end = (const uint8_t *)(format + 1), *field = (const uint8_t *)&format->crc;
    uint32_t crc = 0;
    for (const uint8_t *byte = end - format->length; byte != end; byte++)
        crc = (crc << 1 | crc >> 31) + (byte >= field && byte < field + 4 ? 0 : *byte);
    return crc == format->crc;
}

// An entry of a list is an ID byte and a signed offset from the entry. Null leads to null.
static const uint32_t *follow(const uint32_t *list, uint8_t id)
{
    for (; list && *list >> 24 != END_OF_LIST; list++) {
        if (*list >> 24 == id)
            return (const uint32_t *)((uint32_t)list + ((int32_t)(*list << 8) >> 8));
    }
    return NULL;
}

static void block_move(const void *from, void *to, uint32_t count)
{
    register uint32_t d0 asm("d0") = count;
    register const void *a0 asm("a0") = from;
    register void *a1 asm("a1") = to;
    asm volatile(".word %c3" : "+d"(d0) : "a"(a0), "a"(a1), "i"(_BlockMove) : "cc", "memory");
}

// As the Slot Manager does, this runs a copy of the driver, which follows its length in the block.
static bool start_card_driver(const uint32_t *block)
{
    const uint32_t size = *block - sizeof *block;
    Driver *driver = allocate(size);
    block_move(block + 1, driver, size);
    return start_driver(driver, VIDEO_REF_NUM);
}

Verdict check_video(void)
{
    const FormatBlock *format = (const FormatBlock *)((uint32_t)rom_end - sizeof *format);
    if (!is_intact(format))
        return FAILED;
    const uint32_t *card = follow(follow(&format->directory, 0), VIDEO_RESOURCE);
    const uint32_t *driver = follow(follow(card, sRsrcDrvrDir), sMacOS68020);
    const VPBlock *mode = (const VPBlock *)follow(follow(card, firstVidMode), mVidParams);
    if (!driver || !mode || !start_card_driver(driver))
        return FAILED;
    print("% x %, % bits a pixel", mode->right, mode->bottom, mode->vpPixelSize);

    VDPageInfo page = {.csMode = firstVidMode};
    ParamBlock set_mode = {.ioRefNum = VIDEO_REF_NUM, .csCode = cscSetMode, .csParam = &page};
    ParamBlock count = {.ioRefNum = VIDEO_REF_NUM, .csCode = cscGetPageCnt, .csParam = &page};
    return passed_if(TRAP(_Control, &set_mode, 0) == noErr &&
                     TRAP(_Status | noQueueBit, &count, 0) == noErr && page.csPage == 1 &&
                     page.csBaseAddr == SCREEN_BASE && mode->vpRowBytes == SCREEN_ROW_BYTES);
}

void power_off(void)
{
    TRAP(_PowerOff, NULL, 0);
}
