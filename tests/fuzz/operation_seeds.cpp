// Calls that get deep into each driver, for the operations target to start from.
#include "drivers/drives.h"
#include "fuzz/devices.h"
#include "fuzz/fuzzer.h"
#include "fuzz/operations.h"
#include "host/interrupts.h"
#include "mac_os.h"
#include "rom/emul_op.h"

namespace {

// In the order in which the target opens their drivers.
enum : uint16 { FLOPPY = 1, HARD_DISK, CD };

// Filled by the add_ functions in turn, then handed over by make_seeds(). The helpers below write
// to its last seed, so one must have been started.
std::vector<Seed> seeds;

Seed &new_seed(uint8 options = 0, uint8 model = 0)
{
    // The model is written ahead of the options, the reverse of the arguments. The reference holds
    // only until the next new_seed(), which may move the vector's contents.
    return seeds.emplace_back().byte(model).byte(options);
}

// These add to the newest seed. Changes follow a call, up to end_changes.

Seed &call(uint16 operation)
{
    return seeds.back().byte(operation - EOP_RETURN_TO_HOST);
}

void interrupt(uint8 sources, uint8 repeats = 0)
{
    // The changes are closed at once, and eight more bytes follow as the interrupt's own
    // arguments; their order and widths belong to the format.
    call(EOP_INTERRUPT)
        .end_changes()
        .byte(sources)
        .byte(0x38)
        .byte(0)
        .word(700)
        .word(3)
        .byte(repeats);
}

Number field(uint32 offset)
{
    // A Near carries its distance in a signed byte, so offsets up to 127 work here. field(2) is
    // 0xA002.
    return {Near::Parameters, int8(offset)};
}

Seed &driver_call(uint16 operation, uint16 drive, uint16 code)
{
    // The list of changes stays open, so that callers can add to it; they must then end it.
    return call(operation).store_word(field(ioVRefNum), drive).store_word(field(csCode), code);
}

// Buffers that end where an area does, and one byte later.
std::vector<uint32> buffers_at_the_edges(const MachineModel &model, uint32 size)
{
    // Exact addresses, since a Near reaches back 128 bytes at most. With a size of 1024, end -
    // 1024 fits to the last byte and end - 1023 runs one over.
    const Machine machine = model.described();
    const uint32 ram_end = machine.ram_size;
    const uint32 rom_end = machine.rom_base + model.rom_size;
    std::vector<uint32> buffers;
    for (const uint32 end : {ram_end, rom_end, MAC_FRAME_BASE + FuzzedMac::FRAME_SIZE})
        buffers.insert(buffers.end(), {end - size, end - size + 1});
    return buffers;
}

void add_transfers()
{
    constexpr uint32 SIZE = 1024;
    const std::pair<uint16, uint16> drivers[] = {
        {EOP_SONY_PRIME, FLOPPY}, {EOP_DISK_PRIME, HARD_DISK}, {EOP_CDROM_PRIME, CD}};

    // The second model, the classic one, also tries wide positions and a full memory stick.
    for (const uint8 model : {0, 1}) {
        for (const uint32 buffer : buffers_at_the_edges(OPERATION_MACHINES[model], SIZE)) {
            for (const auto &[prime, drive] : drivers) {
                new_seed(0, model);
                // 0xA002 is _Read and 0xA003 is _Write. Both go into one seed, so the write finds
                // the driver as the read left it.
                for (const uint16 trap : {0xA002, 0xA003}) {
                    Seed &seed = driver_call(prime, drive, 0).store_word(field(ioTrap), trap);
                    seed.store_long(field(ioBuffer), buffer).store_long(field(ioReqCount), SIZE);
                    seed.store_word(field(ioPosMode), model << 8).store_bytes(STICK_FULL, {model});
                    // The low half of the 64-bit position. dCtlPosition below gets the same 4096,
                    // so either way of giving the position leads to the same place.
                    seed.store_long(field(ioWPosOffset + 4), 4096);
                    seed.store_long({Near::Record, dCtlPosition}, 4096).end_changes();
                }
            }
            new_seed(0, model);
            // Three bytes further on, so that 1024 bytes from A1 end 3 or 4 bytes past the edge.
            call(EOP_MEMMOVE).set(Change::D0, SIZE).set(Change::A1, buffer + 3).end_changes();
        }
    }
}

// The first entry, and one less than the count. From -1, each colour has its own index.
void add_palettes()
{
    constexpr uint16 cscSetEntries = 3;
    // Each is the first entry and the count less one. 0xF8 with 7 is entries 248 to 255, the last
    // of 256; with 8 it runs one beyond.
    for (const char *range : {"00F8 0007", "00F8 0008", "FFFF 0001"}) {
        new_seed(WITH_PALETTE);
        Seed &seed = driver_call(EOP_VIDEO_DRIVER_CONTROL, 0, cscSetEntries);
        seed.store_long(field(csParam), Near::Record).store_long(Near::Record, Near::Heap);
        // The first word on the heap is 256, one above the largest index that a byte can hold.
        seed.store_bytes({Near::Record, 4}, hex(range)).store_word(Near::Heap, 0x100).end_changes();
    }
}

// Only the seeds whose code means something to the driver are kept.
void add_control_calls()
{
    const std::pair<uint16, uint16> entries[] = {
        {EOP_SONY_CONTROL, FLOPPY},    {EOP_SONY_STATUS, FLOPPY},    {EOP_DISK_CONTROL, HARD_DISK},
        {EOP_DISK_STATUS, HARD_DISK},  {EOP_CDROM_CONTROL, CD},      {EOP_CDROM_STATUS, CD},
        {EOP_VIDEO_DRIVER_CONTROL, 0}, {EOP_VIDEO_DRIVER_STATUS, 0}, {EOP_ETHER_CONTROL, 0}};
    std::vector<uint16> codes{kFormatAndCopy, 0x4456};
    for (uint16 code = 0; code < 0x100; code++) {
        if (code < 0x80 || code >= 0xF0)
            codes.push_back(code);
    }
    for (const auto &[operation, drive] : entries) {
        const bool video =
            operation == EOP_VIDEO_DRIVER_CONTROL || operation == EOP_VIDEO_DRIVER_STATUS;
        for (const uint16 code : codes) {
            new_seed(WITH_PALETTE);
            for (const uint16 first_word : {3, 2, 5, 0x800}) {
                Seed &seed = driver_call(operation, drive, code);
                // The video driver is given a pointer to its parameters, whose first long leads on
                // to the heap. The others get theirs in place: a word, and then a pointer at
                // csParam + 2 that ends where the bytes at csParam + 6 begin.
                if (video)
                    seed.store_long(field(csParam), Near::Record)
                        .store_long(Near::Record, Near::Heap);
                else
                    seed.store_word(field(csParam), first_word)
                        .store_long(field(csParam + 2), Near::Heap);
                seed.store_bytes(field(csParam + 6), hex("0010 01")).end_changes();
            }

            // Once more when the device fails, and when the disk has gone.
            driver_call(operation, drive, code).store_bytes(DEVICES_FAIL, {1}).end_changes();
            // The floppy and the CD are both ejected whichever driver is under test, so the last
            // call meets an empty drive for either of them.
            driver_call(EOP_SONY_CONTROL, FLOPPY, kEject).end_changes();
            driver_call(EOP_CDROM_CONTROL, CD, kEject).end_changes();
            driver_call(operation, drive, code).end_changes();
        }
    }

    for (const char *selector : {"vers", "devt", "intf", "boot", "wide", "sync", "ejec", "flus"}) {
        new_seed();
        Seed &seed = driver_call(EOP_DISK_STATUS, HARD_DISK, kDriverGestaltCode);
        seed.store_bytes(field(csParam), {selector, selector + 4}).end_changes();
    }

    // Disks are ejected, and looked for again.
    for (const auto &[control, drive] : {entries[0], entries[2], entries[4]}) {
        // Entries 0, 2 and 4 are the control calls of the three disk drivers, so the table's order
        // matters here.
        new_seed();
        driver_call(control, drive, accRun).end_changes();
        driver_call(control, drive, kEject).end_changes();
        interrupt(IRQ_60HZ, 125);
    }
}

void add_scsi_commands()
{
    // The selector, and the arguments from the last to the first.
    const auto scsi = [](const char *stack) -> Seed & {
        return call(EOP_SCSI_MANAGER).store_bytes({Near::Stack, 4}, hex(stack));
    };
    // These strings hold fixed addresses: 0000A100 is RECORD and 0000A000 is PARAMETERS, so they
    // must follow if those move. 0000A102 lies within the block itself.
    const char *const transfer_blocks[] = {
        "0001 00100000 00000200  0005 FFFFFFF6 00000004  0007",
        "0002 00100000 00000001  0003 0000A102 00000002  0005 FFFFFFEC 00000500  0007",
        "0004 0000A000 0000A004  0006 00000000 00000000  0002 40800000 00000010  0008",
    };
    for (const char *transfer : {"0005 0000A100", "0006 0000A100"}) {
        for (const char *block : transfer_blocks) {
            new_seed();
            for (const char *step : {"0001", "0002 0002", "0003 0006 0000A000", "000A"})
                scsi(step).end_changes();
            scsi(transfer).store_bytes(Near::Record, hex(block)).end_changes();
            scsi("0004 0000003C 0000A000 0000A002").end_changes();
        }
    }
}

void add_sound_calls()
{
    const auto sound = [](uint16 selector) -> Seed & {
        return call(EOP_AUDIO_DISPATCH).store_word(field(2), selector);
    };
    // Starts a seed of its own, so that each group of calls begins afresh. As a selector, -1
    // becomes 0xFFFF.
    const auto open = [&] {
        new_seed();
        sound(-1).end_changes();
        sound(1).end_changes();
    };
    open();
    for (const uint16 selector : {0x101, 0x105, 0x106, 0x108, 0x102, 0xFFFC, 0xFFFE})
        sound(selector).end_changes();
    for (const char *info : {"chan", "chav", "srat", "srav", "ssiz", "ssav", "hwbs", "hmut", "hvol",
                             "hstp", "pmut", "pvol", "smut", "svol", "else"}) {
        open();
        sound(0x103).store_long(field(4), Near::Record).store_bytes(field(8), {info, info + 4});
        seeds.back().end_changes();
        // Only srat and srav have r as their second letter. Their value is a rate in 16.16 fixed
        // point, unsigned because 44100 << 16 is beyond a signed 32-bit int.
        sound(0x104).store_long(field(4), info[1] == 'r' ? 44100U << 16 : 2).end_changes();
    }
}

void add_resources()
{
    const struct {
        uint32 type;
        int16 id;
        const char *code;
    } resources[] = {
        {fourcc("boot"), 3, "2200 E489 9081 2240"},
        {fourcc("PTCH"), 630, "303C 0058 A247 7058 A247"},
        {fourcc("lpch"), 24, "7059 A247"},
        {fourcc("inst"), -19069, "303C A193 A247"},
        {fourcc("ptch"), 26, "4083 3610"},
        {fourcc("ptch"), 34, "2278 01D4 1011 0200 0030 21C0 05F0"},
        {fourcc("gpch"), 750, "A08D 0C81 0000 0C00 6506 4E71 F4F8"},
        {fourcc("lpch"), 31, "2078 01D4 08D0 0007 4E75 0C6F 000E 0004 660C"},
        {fourcc("thng"), -16563, ""},
        {fourcc("sift"), -16563, ""},
        {fourcc("DRVR"), -20066, "2878 01D8 48C7 200C D087 2040 1C10"},
        {fourcc("ltlk"), 0, ""},
    };
    for (const auto &[type, id, code] : resources) {
        for (const Near end : {Near::RamEnd, Near::RomEnd}) {
            new_seed();
            Seed &seed = call(EOP_CHECK_LOAD).set(Change::D1, type).set(Change::A0, Near::Record);
            // The id is cut to 16 bits, so -19069 is written as the word 0xB583 and not
            // sign-extended to a long.
            seed.store_word(Near::Parameters, uint16(id)).store_long(Near::Record, {end, -40});
            // Stored as bytes because FuzzedMac::place() puts those into the ROM too. The long
            // 0x30 is 48, its own distance from the end. The code starts 2 bytes past the address
            // in the record, and has 38 bytes to fit in.
            seed.store_bytes({end, -48}, hex("00000030")).store_bytes({end, -38}, hex(code));
            seed.end_changes();
        }
    }
}

void add_interrupts()
{
    // A task that primes itself again, and one that takes the next interrupt within its own.
    for (const char *routine : {"2049 70FF 7126 4E75", "2049 70FF 7126 46FC 2000 4E72 2000 4E75"}) {
        new_seed();
        Seed &seed = call(EOP_INS_TIME).set(Change::D1, 0xA458);
        // The routine goes two bytes on, which keeps the RTS at ROUTINE itself.
        seed.store_long(field(6), {Near::Routine, 2}).store_bytes({Near::Routine, 2}, hex(routine));
        seed.end_changes();
        call(EOP_PRIME_TIME).set(Change::D0, 1).end_changes();
        interrupt(IRQ_60HZ, 3);
        call(EOP_RMV_TIME).end_changes();
    }

    new_seed();
    // One seed takes the port from open to close, with the interrupt between the second prime and
    // the status call.
    for (const uint16 operation : {EOP_SERIAL_OPEN, EOP_SERIAL_PRIME, EOP_SERIAL_CONTROL})
        call(operation).set(Change::D0, 1).end_changes();
    call(EOP_SERIAL_PRIME).end_changes();
    interrupt(IRQ_SERIAL);
    for (const uint16 operation : {EOP_SERIAL_STATUS, EOP_SERIAL_CLOSE})
        call(operation).set(Change::D0, 1).store_word(field(csCode), 0x8000).end_changes();

    // MOVEA.L #$DFFFF0,A3; MOVEQ #16,D3; JSR (A4); MOVEQ #16,D3; JMP 2(A4)
    new_seed();
    call(EOP_ETHER_OPEN).store_bytes(Near::Routine, hex("267C 00DFFFF0 7610 4E94 7610 4EEC 0002"));
    seeds.back().end_changes();
    interrupt(IRQ_ETHER);

    for (const uint8 command : {0x2A, 0x2B, 0x2E, 0x2F, 0x3B, 0x3D}) {
        new_seed();
        Seed &seed = call(EOP_ADB_OP).set(Change::D0, command);
        seed.store_long(Near::Parameters, Near::Record).store_bytes(Near::Record, hex("02 63 04"));
        seed.end_changes();
        interrupt(IRQ_60HZ);
    }
}

void add_other_calls()
{
    // Covers the codes up to EOP_MEMMOVE, so an operation added after that needs a new bound here.
    for (uint16 operation = EOP_RETURN_TO_HOST + 1; operation <= EOP_MEMMOVE; operation++) {
        new_seed();
        call(operation).set(Change::D0, 16).set(Change::D1, 0xB8).end_changes();

        // Mac OS has no memory to give.
        new_seed(BEFORE_MAC_OS);
        Seed &seed = call(operation).set(Change::D0, 1).store_long(NEXT_BLOCK, 0);
        seed.store_word(field(2), 0xFFFF).end_changes();
    }

    // The partition lies past the end of the CD, where its master directory block is looked for.
    new_seed();
    Seed &write = driver_call(EOP_DISK_PRIME, HARD_DISK, 0).store_long(field(ioReqCount), 512);
    write.store_long(field(ioBuffer), 0x30000)
        .store_bytes(0x30000, hex("504D 0000 00000001 00001000"));
    // An Apple partition map entry keeps its type 48 bytes in.
    write.store_bytes(0x30000 + 48, hex("4170706C655F484653")).end_changes();  // "Apple_HFS"
    // Clears the head of the drive queue for the open. The read below names drive 1 rather than
    // CD, which is 3.
    call(EOP_CDROM_OPEN).store_long(DrvQHdr + qHead, 0).end_changes();
    Seed &read = driver_call(EOP_CDROM_PRIME, 1, 0).store_word(field(ioTrap), 0xA002);
    // 1024 bytes in is where an HFS volume has its master directory block.
    read.store_long({Near::Record, dCtlPosition}, 1024).end_changes();

    // Every trap opens the floppy driver, which calls a trap.
    new_seed();
    // This list needs no end_changes(), since the input ends with it.
    call(EOP_SONY_OPEN)
        .store_bytes(Near::Routine, hex("710C"))
        .store_long(TRAP_PATCH, Near::Routine);
}

}  // namespace

std::vector<Seed> make_seeds()
{
    add_transfers();
    add_palettes();
    add_control_calls();
    add_scsi_commands();
    add_sound_calls();
    add_resources();
    add_interrupts();
    add_other_calls();
    // The vector is not a local, so without std::move the whole list would be copied.
    return std::move(seeds);
}
