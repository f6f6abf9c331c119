// Fuzzes the ROM file: checks it, patches it, and runs what comes of that.
//
// A megabyte of noise would never get past the first pattern. So an input is a model, and then
// edits to an image that can be patched. An edit is a kind, a place, and what to put there.
#include "cpu/registers.h"
#include "fuzz/devices.h"
#include "fuzz/fuzzer.h"
#include "rom/emul_op.h"
#include "rom/rom_patches.h"
#include "rom/rom_search.h"
#include "support/rom_image.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32 ROM_SIZES[] = {0x100000, 0x80000, 0x40000, 0x20000, 0x10000};
constexpr MachineModel PROCESSORS[] = {{CPU_68030}, {CPU_68020, true}, {CPU_68040}};

constexpr uint32 ROM_ENTRY = 0x2A;
constexpr uint32 INSTRUCTIONS = 100;

enum Edit : uint8 { PUT_BYTES, PUT_OFFSET, COPY_BYTES, EDIT_KINDS };

// The first byte of an offset.
enum Form : uint8 { LANDMARK, IMAGE_END, AREA_END, IN_IMAGE, ANYWHERE, FORMS };

const RomImage &whole_image()
{
    static const RomImage image = RomImage::patchable(ROM_AREA_SIZE);
    return image;
}

// Where each pattern, table and field of the image begins, and what is looked at though blank.
const std::vector<uint32> &landmarks()
{
    static const std::vector<uint32> offsets = [] {
        constexpr uint8 UNIMPLEMENTED_TRAP = 0x80;
        const auto is_blank = [](uint8 byte) {
            return byte == RomImage::FILLER || byte == UNIMPLEMENTED_TRAP;
        };
        const Bytes &bytes = whole_image().bytes;
        std::vector<uint32> found{0, ROM_ENTRY, 0x230, 0xA8A8};
        for (uint32 offset = 1; offset < bytes.size(); offset++) {
            if (is_blank(bytes[offset - 1]) && !is_blank(bytes[offset]))
                found.push_back(offset);
        }
        for (const auto &[trap, code] : whole_image().traps)
            found.push_back(code);
        return found;
    }();
    return offsets;
}

uint32 read_offset(Input &input, uint32 size)
{
    switch (input.byte() % FORMS) {
    case LANDMARK: {
        const uint32 landmark = input.one_of(landmarks());
        return landmark + int8(input.byte());
    }
    case IMAGE_END: return size + int16(input.word());
    case AREA_END: return ROM_AREA_SIZE + int16(input.word());
    case IN_IMAGE: return input.long_word() % size;
    default: return input.long_word();
    }
}

void edit(RomImage &image, Input &input)
{
    const uint32 size = image.bytes.size();
    const uint8 kind = input.byte() % EDIT_KINDS;
    const uint32 place = read_offset(input, size);
    if (kind == PUT_BYTES) {
        image.put(place, input.counted_bytes());
    } else if (kind == PUT_OFFSET) {
        image.put_long(place, read_offset(input, size));
    } else {
        const uint32 from = read_offset(input, size) % ROM_AREA_SIZE;
        const auto start = whole_image().bytes.begin() + from;
        image.put(place, {start, start + std::min<uint32>(input.byte(), ROM_AREA_SIZE - from)});
    }
}

// The operations that use what patching found, the code that it planted, and the ROM's own start.
void run_patched_rom()
{
    reset_devices();
    TestMachine::write_words(TestMachine::CODE, {EOP_MACHINE_RESET, EOP_INSTALL_DRIVERS,
                                                 EOP_INSTALL_SERD, EOP_RETURN_TO_HOST});
    for (const uint32 entry :
         {TestMachine::CODE, PutScrapPatch, machine().rom_base + microseconds_offset,
          machine().rom_base + ROMSize - 2, machine().rom_base + ROM_ENTRY}) {
        if (!FuzzedMac::run(entry, INSTRUCTIONS))
            break;
    }
}

// A patch may lie past a small image. The guard that is left must still stop a runaway.
void check_area_guard()
{
    const uint8 *guard = ROMBaseHost + ROM_AREA_SIZE;
    require(std::count(guard, guard + 3, 0) == 3 &&
                std::count(guard + 3, guard + GUARD_SIZE, 0xFF) == GUARD_SIZE - 3,
            "no patch falls outside the ROM area");
}

}  // namespace

std::vector<Seed> make_seeds()
{
    std::vector<Seed> seeds;
    for (int size = 0; size < std::ssize(ROM_SIZES); size++) {
        for (int processor = 0; processor < std::ssize(PROCESSORS); processor++)
            seeds.emplace_back().byte(size).byte(processor);
        Seed &classic = seeds.emplace_back().byte(size).byte(0);
        classic.byte(PUT_BYTES).byte(IN_IMAGE).long_word(8).counted_bytes(hex("0276"));
    }

    // Each landmark spoilt, or made to point just within the area, past it, and far from it.
    for (int landmark = 0; landmark < std::ssize(landmarks()); landmark++) {
        for (const uint32 offset : {ROM_AREA_SIZE - 2, 2 * ROM_AREA_SIZE, 0xFFFFFFFE}) {
            for (const uint8 size : {0, 1}) {
                Seed &seed = seeds.emplace_back().byte(size).byte(0).byte(PUT_OFFSET);
                seed.byte(LANDMARK).byte(landmark).byte(0).byte(ANYWHERE).long_word(offset);
            }
        }
    }

    const auto put = [&](uint32 place, uint32 value) {
        Seed &seed = seeds.emplace_back().byte(0).byte(0).byte(PUT_OFFSET);
        seed.byte(IN_IMAGE).long_word(place).byte(ANYWHERE).long_word(value);
    };
    put(RomImage::resource_entry(3) + 8, RomImage::resource_entry(1));  // A list without end.
    put(whole_image().traps.at(0xA053), 0x4ED5'0000);                   // ClkNoMem is JMP (A5).
    put(0x230, 0x6100'0000);                                            // A call is made by BSR.W.
    return seeds;
}

void try_input(Input &input)
{
    static RomImage image = whole_image();
    const uint32 size = input.one_of(ROM_SIZES);
    MachineModel machine = input.one_of(PROCESSORS);
    image.bytes.resize(size);
    std::memcpy(image.bytes.data(), whole_image().bytes.data(), size);
    while (!input.empty())
        edit(image, input);

    // The version decides the machine, so it is first read where the image lies.
    ROMBaseHost = image.bytes.data();
    ROMSize = size;
    if (!machine_for_rom(rom_version()))
        return;
    if (rom_version() == ROM_VERSION_CLASSIC)
        machine = CLASSIC_MAC;
    machine.rom_size = size;
    const FuzzedModel model{machine, FRAME_HOST_565, serve_traps};
    FuzzedMac::forget_model();
    FuzzedMac::start(model);

    bool patched = false;
    FuzzedMac::with_writable_rom([&] {
        std::memcpy(ROMBaseHost, image.bytes.data(), size);
        patched = PatchROM();
    });
    check_area_guard();
    if (patched)
        run_patched_rom();
    FuzzedMac::check_guards();
}
