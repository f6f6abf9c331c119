// The storage drivers, and the first floppy and hard disk that they offer.
//
// Someone's real images may lie beside this ROM. It writes only to a disk whose first 64 KB are
// blank, or that bears its label, and only there. The label lies where a volume has its header, so
// it does not outlive the formatting of the disk.
#include "checks.h"
#include "screen.h"

enum { BLOCK_SIZE = 512, BLANK_SIZE = 0x10000 };
enum { LABEL_POSITION = 2 * BLOCK_SIZE, PATTERN_POSITION = 8 * BLOCK_SIZE };
enum { accRun = 65, fsFromStart = 1, PATTERN_PERIOD = 251 };

static const char MARK[16] = "Quillory II test";

typedef union {
    struct {
        char mark[sizeof MARK];
        char note[TEXT_SIZE];
    };
    uint8_t block[BLOCK_SIZE];
} Label;

typedef struct {
    const DrvQEl *drive;
    bool labelled;
    Label label;
} Disk;

extern const Driver floppy_driver;
void install_drivers(ParamBlock *pb);

static Disk floppy, hard_disk;
static uint32_t buffer[4 * BLOCK_SIZE / sizeof(uint32_t)];

Verdict check_drivers(void)
{
    ParamBlock pb = {0};
    start_driver(&floppy_driver, SONY_REF_NUM);
    install_drivers(&pb);
    print(".Sony, .Disk, .AppleCD");
    return passed_if(is_driver_open(SONY_REF_NUM) && is_driver_open(DISK_REF_NUM) &&
                     is_driver_open(CDROM_REF_NUM));
}

static bool transfer(uint16_t trap, const Disk *disk, uint32_t position, void *data, uint32_t size)
{
    ParamBlock pb = {
        .ioVRefNum = disk->drive->dQDrive,
        .ioRefNum = disk->drive->dQRefNum,
        .ioBuffer = data,
        .ioReqCount = size,
        .ioPosMode = fsFromStart,
        .ioPosOffset = position,
    };
    const int16_t result = trap == _Read ? TRAP(_Read, &pb, 0) : TRAP(_Write, &pb, 0);
    return result == noErr && pb.ioActCount == size;
}

static bool is_blank(const Disk *disk)
{
    for (uint32_t position = 0; position < BLANK_SIZE; position += sizeof buffer) {
        if (!transfer(_Read, disk, position, buffer, sizeof buffer))
            return false;
        for (size_t i = 0; i < COUNT(buffer); i++) {
            if (buffer[i])
                return false;
        }
    }
    return true;
}

static bool write_label(Disk *disk)
{
    return transfer(_Write, disk, LABEL_POSITION, &disk->label, sizeof disk->label);
}

// Counts up from the drive's number, so that no two blocks and no two disks are alike.
static bool keeps_pattern(const Disk *disk)
{
    static uint8_t pattern[sizeof buffer];
    for (size_t i = 0; i < sizeof pattern; i++)
        pattern[i] = (disk->drive->dQDrive + i) % PATTERN_PERIOD;
    return transfer(_Write, disk, PATTERN_POSITION, pattern, sizeof pattern) &&
           transfer(_Read, disk, PATTERN_POSITION, buffer, sizeof buffer) &&
           same_bytes(buffer, pattern, sizeof pattern);
}

static const DrvQEl *first_drive(int16_t ref_num)
{
    const DrvQEl *drive = DrvQHdr.qHead;
    while (drive && drive->dQRefNum != ref_num)
        drive = drive->qLink;
    return drive;
}

// A driver announces its disks when it is first given time.
static bool announces_disks(int16_t ref_num)
{
    ParamBlock pb = {.ioRefNum = ref_num, .csCode = accRun};
    inserted_drive = 0;
    return TRAP(_Control | noQueueBit, &pb, 0) == noErr && inserted_drive;
}

static Verdict check_disk(Disk *disk, int16_t ref_num)
{
    const DrvQEl *drive = disk->drive = first_drive(ref_num);
    if (!drive) {
        print("no image");
        return SKIPPED;
    }
    print("drive %, ", drive->dQDrive);
    if (drive->qType == 1)
        print("% blocks, ", drive->dQDrvSz2 << 16 | drive->dQDrvSz);
    if (!announces_disks(ref_num) || !transfer(_Read, disk, LABEL_POSITION, buffer, BLOCK_SIZE))
        return FAILED;

    if (!same_bytes(buffer, MARK, sizeof MARK) && !is_blank(disk)) {
        print("in use: only read");
        return PASSED;
    }
    print("written and read");
    __builtin_memcpy(disk->label.mark, MARK, sizeof MARK);
    disk->labelled = write_label(disk);
    return passed_if(disk->labelled && keeps_pattern(disk));
}

Verdict check_floppy(void)
{
    return check_disk(&floppy, SONY_REF_NUM);
}

Verdict check_hard_disk(void)
{
    return check_disk(&hard_disk, DISK_REF_NUM);
}

static void leave_note(Disk *disk, const char *text)
{
    for (char *note = disk->label.note; *text;)
        *note++ = *text++;
    if (disk->labelled)
        write_label(disk);
}

void leave_note_on_disks(const char *text)
{
    leave_note(&floppy, text);
    leave_note(&hard_disk, text);
}
