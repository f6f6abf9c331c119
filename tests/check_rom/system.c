/*
 * Fills the exception vectors and the trap table, keeps a table of drivers, and answers a small
 * set of traps. init_system has to run before the rest, since it clears low memory and creates the
 * unit table that the driver calls look into. start_driver issues real traps, which come back to
 * install_driver and open_driver with the caller's registers in a Registers record; such functions
 * answer by changing that record. Memory comes from one fixed heap that only grows.
 */
#include "system.h"

enum { LINE_A_VECTOR = 10, LEVEL_1_VECTOR = 25, VECTOR_COUNT = 64 };
enum { LOW_MEMORY_SIZE = 0x1000, HEAP_SIZE = 0x2000, UNIT_COUNT = 64 };
enum { TOOLBOX_TRAP_COUNT = 1024, TRAP_ENTRY_ABSENT = 0x80, TOOLBOX_BIT = 0x0400 };
enum { dOpened = 0x0020, diskEvt = 7, WARM_START_MARK = 0x574C5343 };

typedef struct {
    const Driver *dCtlDriver;
    uint16_t dCtlFlags;
    QHdr dCtlQHdr;
    uint32_t dCtlPosition;
    uint8_t rest[32];
} DCtlEntry;

extern Routine *vectors[], *JIODone;
extern DCtlEntry ***UTableBase;
extern uint32_t WarmStart;
extern uint8_t variables_start[], variables_end[];
extern const uint8_t rom[], trap_table[];

Routine dispatch_trap, level_1_interrupt, fatal_error, io_done, do_nothing;
Routine open_driver_glue, call_driver_glue, new_pointer_glue, install_driver_glue,
    set_trap_address_glue, add_drive_glue, post_event_glue, do_vbl_task_glue;

// Indexed by the low byte of the trap word, so _NewPtr, 0xA11E, is entry 0x1E.
Routine *os_traps[256];
uint32_t vbl_task_runs;
int16_t inserted_drive;

static const struct {
    uint16_t word;
    Routine *routine;
} OWN_TRAPS[] = {
    {_Open, open_driver_glue},
    {_Read, call_driver_glue},
    {_Write, call_driver_glue},
    {_Control, call_driver_glue},
    {_Status, call_driver_glue},
    {_NewPtr, new_pointer_glue},
    {_HLock, do_nothing},
    {_PostEvent, post_event_glue},
    {_DrvrInstall, install_driver_glue},
    {_SetTrapAddress, set_trap_address_glue},
    {_AddDrive, add_drive_glue},
    {_DoVBLTask, do_vbl_task_glue},
};

// The ROM's table has only the shortest and the longest kind of entry, and ends in a zero.
static void unpack_trap_table(void)
{
    const uint8_t *entry = trap_table;
    // The table begins with the 1024 toolbox traps. They are numbered below zero, so that their
    // entries are stepped over correctly but not stored.
    for (int trap = -TOOLBOX_TRAP_COUNT; *entry; trap++) {
        // An absent trap takes this one byte. Another entry has a marker byte and then a four-byte
        // offset into the ROM, high byte first.
        if (*entry++ == TRAP_ENTRY_ABSENT)
            continue;
        uint32_t offset = 0;
        for (int i = 0; i < 4; i++)
            offset = offset << 8 | *entry++;
        if (trap >= 0)
            os_traps[trap] = (Routine *)(rom + offset);
    }
}

void init_system(void)
{
    // This reaches far past the 64 vectors, which take only 0x100 of the 0x1000 bytes. It has to
    // come first, or it would wipe what is stored below.
    __builtin_memset(vectors, 0, LOW_MEMORY_SIZE);
    __builtin_memset(variables_start, 0, variables_end - variables_start);

    for (int i = 0; i < VECTOR_COUNT; i++)
        vectors[i] = fatal_error;
    vectors[LINE_A_VECTOR] = dispatch_trap;
    vectors[LEVEL_1_VECTOR] = level_1_interrupt;

    // Each step overrides the one before: fatal_error everywhere, then the ROM's routines, then
    // those of OWN_TRAPS. A trap that neither provides thus ends in fatal_error.
    for (size_t i = 0; i < COUNT(os_traps); i++)
        os_traps[i] = fatal_error;
    unpack_trap_table();
    for (size_t i = 0; i < COUNT(OWN_TRAPS); i++)
        os_traps[(uint8_t)OWN_TRAPS[i].word] = OWN_TRAPS[i].routine;

    // The memory is zeroed, so each unit starts with a null handle, which control_entry reports as
    // no driver.
    UTableBase = allocate(UNIT_COUNT * sizeof *UTableBase);
    JIODone = io_done;
}

void finish_start_up(void)
{
    WarmStart = WARM_START_MARK;
}

void wait_for_tick(void)
{
    // The stop instruction lowers the interrupt mask to 0 and sleeps until an interrupt, and the
    // move raises the mask to 7 again. An interrupt that leaves Ticks alone only leads to another
    // stop. The memory clobber makes the compiler read Ticks afresh each time round.
    for (const uint32_t before = Ticks; Ticks == before;)
        asm volatile("stop #0x2000; move.w #0x2700,%%sr" : : : "cc", "memory");
}

void *allocate(size_t size)
{
    static uint16_t heap[HEAP_SIZE / 2];
    static size_t used;

    // Rounding up to whole words keeps each block at an even address: 5 bytes take 3 words. A
    // request larger than what is left gives null and uses up nothing.
    const size_t words = (size + 1) / 2;
    if (words > COUNT(heap) - used)
        return NULL;
    used += words;
    return &heap[used - words];
}

bool same_bytes(const void *a, const void *b, size_t count)
{
    for (const uint8_t *left = a, *right = b; count; count--) {
        if (*left++ != *right++)
            return false;
    }
    return true;
}

// The Device Manager.

static DCtlEntry *control_entry(int16_t ref_num)
{
    // A reference number is the complement of its unit: -1 is unit 0, and -5 is unit 4. The index
    // is not checked, so ref_num has to lie between -1 and -64.
    DCtlEntry **handle = UTableBase[~ref_num];
    return handle ? *handle : NULL;
}

static int16_t enter_driver(DCtlEntry *entry, uint16_t offset, ParamBlock *pb)
{
    // The driver expects the parameter block in A0 and its control entry in A1, and answers in D0,
    // so the variables are bound to those registers. A0 and A1 are declared as changed too,
    // because the routine may not preserve them. The offset counts from the start of the driver's
    // header.
    register int16_t d0 asm("d0");
    register ParamBlock *a0 asm("a0") = pb;
    register DCtlEntry *a1 asm("a1") = entry;
    asm volatile("jsr (%3)"
                 : "=d"(d0), "+a"(a0), "+a"(a1)
                 : "a"((const uint8_t *)entry->dCtlDriver + offset)
                 : "d1", "cc", "memory");
    return d0;
}

bool start_driver(const Driver *driver, int16_t ref_num)
{
    // _Open finds a driver by the name in the block, so the driver has to be installed before it.
    ParamBlock pb = {.ioNamePtr = driver->drvrName};
    TRAP(_DrvrInstall, driver, ref_num);
    return TRAP(_Open, &pb, 0) == noErr;
}

bool is_driver_open(int16_t ref_num)
{
    const DCtlEntry *entry = control_entry(ref_num);
    return entry && entry->dCtlFlags & dOpened;
}

// The traps, as glue.S calls them.

void install_driver(Registers *r)
{
    DCtlEntry **handle = allocate(sizeof *handle);
    *handle = allocate(sizeof **handle);
    (*handle)->dCtlDriver = r->a0;
    UTableBase[~(int16_t)r->d0] = handle;
    r->a0 = handle;
    r->d0 = noErr;
}

void open_driver(Registers *r)
{
    ParamBlock *pb = r->a0;
    // This remains the answer if no installed driver has the name.
    r->d0 = fnfErr;
    for (int unit = 0; unit < UNIT_COUNT; unit++) {
        DCtlEntry *entry = control_entry(~unit);
        // The first byte of a name is its length. Comparing it along with the letters keeps a
        // short name from matching the start of a longer one.
        if (entry && same_bytes(entry->dCtlDriver->drvrName, pb->ioNamePtr, 1 + *pb->ioNamePtr)) {
            r->d0 = enter_driver(entry, entry->dCtlDriver->drvrOpen, pb);
            if (r->d0 == noErr)
                entry->dCtlFlags |= dOpened;
            return;
        }
    }
}

// The result is taken from the parameter block, where only the driver's completion code puts it.
void call_driver(Registers *r)
{
    ParamBlock *pb = r->a0;
    DCtlEntry *entry = control_entry(pb->ioRefNum);
    const Driver *driver = entry->dCtlDriver;

    pb->ioTrap = r->d1;
    // Set before the driver is entered, so a request that the driver leaves unfinished returns
    // ioInProgress.
    pb->ioResult = ioInProgress;
    // The head of the queue holds the one current request. A call with noQueueBit leaves it null
    // instead.
    entry->dCtlQHdr.qHead = pb->ioTrap & noQueueBit ? NULL : pb;
    // Without the bit, 0xA204 and 0xA004 are the same control call. Whatever is neither control
    // nor status is handled as a read or a write, which alone need a position.
    switch (pb->ioTrap & ~noQueueBit) {
    case _Control: enter_driver(entry, driver->drvrCtl, pb); break;
    case _Status: enter_driver(entry, driver->drvrStatus, pb); break;
    default:
        entry->dCtlPosition = pb->ioPosOffset;
        enter_driver(entry, driver->drvrPrime, pb);
        break;
    }
    r->d0 = pb->ioResult;
}

void add_drive(Registers *r)
{
    DrvQEl *drive = r->a0, *last = DrvQHdr.qTail;
    // D0 packs two numbers: 0x0008FFFB is drive 8 with reference number -5.
    drive->dQDrive = r->d0 >> 16;
    drive->dQRefNum = r->d0;
    if (last)
        last->qLink = drive;
    else
        DrvQHdr.qHead = drive;
    DrvQHdr.qTail = drive;
}

void new_pointer(Registers *r)
{
    r->a0 = allocate(r->d0);
    r->d0 = noErr;
}

void set_trap_address(Registers *r)
{
    // Toolbox traps have no place in os_traps, and their low byte would pick an unrelated entry,
    // so the request is ignored.
    if (!(r->d1 & TOOLBOX_BIT))
        os_traps[(uint8_t)r->d0] = r->a0;
}

void post_event(Registers *r)
{
    // A0 carries the event's number here and not an address. D0 holds the message, so it has to be
    // read before the result replaces it.
    if ((uint32_t)r->a0 == diskEvt)
        inserted_drive = r->d0;
    r->d0 = noErr;
}

void do_vbl_task(Registers *r)
{
    vbl_task_runs++;
    r->d0 = noErr;
}
