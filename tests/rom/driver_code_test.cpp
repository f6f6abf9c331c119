// The 68k code that patching plants, run on the CPU core.
#include "cpu/registers.h"
#include "rom/fake_services.h"
#include "rom/patched_mac.h"
#include "rom/rsrc_patches.h"

namespace {

constexpr int16 NOT_STORED = PatchedMac::NOT_STORED;

// What a driver in ROM should look like from outside: its name, its address and the native
// functions it leads to. The name of an expected call is the service followed by the routine, as
// in SonyOpen.
struct Driver {
    std::string name;
    uint32 address;
    std::string service;
    // Comes after the two addresses in the noted call, so it carries its own leading space.
    std::string port{};
    std::map<DriverEntry, int16> fixed_results = {{drvrClose, closErr}};  // With no native call.
};

// The addresses come from the current machine, so this must run while a PatchedMac exists.
std::vector<Driver> planted_drivers()
{
    const uint32 storage = machine().rom_base + sony_offset;
    const uint32 serial = machine().rom_base + serd_offset;
    std::vector<Driver> drivers = {
        {".Sony", storage, "Sony"},
        {".Disk", storage + 0x100, "Disk"},
        {".AppleCD", storage + 0x200, "CDROM"},
        {".AIn", serial + 0x100, "Serial", " 0", {}},
        {".AOut", serial + 0x200, "Serial", " 1", {}},
        {".BIn", serial + 0x300, "Serial", " 2", {}},
        {".BOut", serial + 0x400, "Serial", " 3", {}},
    };
    if (machine().rom_version == ROM_VERSION_32) {
        // This driver and the next are found through their slot ROM records rather than at fixed
        // offsets. The driver header begins four bytes into the record.
        drivers.push_back({".Display_Video_Apple_Quillory",
                           slot_rom_record({128, 4, 2}) + 4,
                           "VideoDriver",
                           "",
                           {{drvrPrime, -1}, {drvrClose, closErr}}});
        drivers.push_back({".ENET",
                           slot_rom_record({241, 4, 2}) + 4,
                           "Ether",
                           "",
                           {{drvrPrime, -17}, {drvrStatus, -17}, {drvrClose, closErr}}});
    }
    return drivers;
}

// What the Device Manager expects of a routine, given the native result.
Completion proper_ending(bool is_request, bool immediate, int16 result)
{
    // Open, Close and a Control call with killCode just return: they neither store a result nor
    // complete a request.
    if (!is_request)
        return {result, NOT_STORED, false};
    // A positive result means that the request is still in progress. With 1, the caller sees noErr
    // and the request is not completed yet.
    if (result > 0)
        return {noErr, immediate ? noErr : NOT_STORED, false};
    return {result, immediate ? result : NOT_STORED, !immediate};
}

void expect_proper_endings(const Driver &driver)
{
    // Prime and Status get killCode too, to show that it changes the ending of a Control call
    // alone.
    constexpr struct {
        DriverEntry entry;
        const char *name;
        uint16 code;
        bool is_request;
    } ROUTINES[] = {
        {drvrOpen, "Open", 0, false},           {drvrPrime, "Prime", killCode, true},
        {drvrCtl, "Control", 8, true},          {drvrCtl, "Control", killCode, false},
        {drvrStatus, "Status", killCode, true}, {drvrClose, "Close", 0, false},
    };
    for (const auto &[entry, name, code, is_request] : ROUTINES) {
        SCOPED_TRACE(driver.name + " " + name);
        mac_write16(PatchedMac::PB + csCode, code);
        const bool fixed = driver.fixed_results.contains(entry);
        // A000 and A100 are the parameter block and the DCE, in the hexadecimal that note_call
        // writes.
        const Calls native_call = {driver.service + name + " A000 A100" + driver.port};

        for (const bool immediate : {false, true}) {
            for (const int16 result : {ioErr, noErr, int16{1}}) {
                fake_result = result;
                EXPECT_EQ(
                    PatchedMac::call(driver.address, entry, immediate * PatchedMac::IMMEDIATE),
                    proper_ending(is_request, immediate,
                                  fixed ? driver.fixed_results.at(entry) : result));
                EXPECT_EQ(take_calls(), fixed ? Calls{} : native_call);
                EXPECT_EQ(stack_pointer(), TestMachine::STACK);
            }
        }
    }
}

TEST(DriverCode, EveryRoutineOfEveryDriverEndsAsMacOsExpects)
{
    for (const MachineModel &model : {MachineModel{}, CLASSIC_MAC}) {
        const PatchedMac mac(model);
        // Drops whatever building the machine noted, so that the first driver starts with an empty
        // list.
        take_calls();
        for (const Driver &driver : planted_drivers()) {
            const uint32 name = driver.address + drvrName;
            // The name is a Pascal string: a length byte, then the characters.
            EXPECT_EQ(peek(name + 1, mac_read8(name)),
                      Bytes(driver.name.begin(), driver.name.end()));
            expect_proper_endings(driver);
        }
    }
}

TEST(DriverCode, AdbOpCallsItsCompletionRoutineAtOnceWithInterruptsMasked)
{
    constexpr uint32 ROUTINE = 0xB000;
    const PatchedMac mac;
    take_calls();
    // The routine is a trap followed by a return, so reaching it runs the handler below.
    TestMachine::write_words(ROUTINE, {0xAFFF, RTS});
    TestMachine::on_trap([](uint16, M68kRegisters &r) {
        note_call("routine", {r.data_regs[0], r.addr_regs[0], r.addr_regs[2], r.addr_regs[3],
                              uint32(regs.ipl_mask)});
        // Overwrites D3, to check that the caller still gets its own value, 0xD3, back.
        r.data_regs[3] = 0;
    });
    mac_write32(ADBBase, 0xADB0);
    regs.ipl_mask = 0;

    for (const uint32 routine : {ROUTINE, uint32{0}}) {
        // Three longs: the address of the data, the completion routine or zero, and a value for
        // the routine, which receives it in A2.
        TestMachine::write_words(PatchedMac::PB, {0, 0xB100, 0, uint16(routine), 0, 0xDA7A});
        M68kRegisters r{{0x2C, 0, 0, 0xD3}, {PatchedMac::PB}, 0};
        Execute68k(machine().rom_base + find_rom_trap(0xA07C), &r);

        // Without a routine the native call is still made, but D0 comes back as -1.
        Calls expected = {"ADBOp 2C B100", "routine 2C B100 DA7A ADB0 7"};
        expected.resize(routine ? 2 : 1);
        EXPECT_EQ(take_calls(), expected);
        EXPECT_EQ(int32(r.data_regs[0]), routine ? 0 : -1);
        EXPECT_EQ(r.data_regs[3], 0xD3);
        EXPECT_EQ(regs.ipl_mask, 0);
    }
}

TEST(DriverCode, TheScsiManagerAndTheSoundComponentReturnAsPascalFunctions)
{
    const PatchedMac mac;
    take_calls();
    // The two halves differ, so D6 can show that a word result is the low half, 0x5678, and D7
    // that a long one is complete.
    fake_result = 0x12345678;
    const uint32 scsi = machine().rom_base + find_rom_trap(0xA815);
    // Has the buffer at 0x7000 patched as if it were this resource, freshly loaded; the code below
    // then calls it there.
    CheckLoad(fourcc("sift"), -16563, *mac_span(0x7000, 32));

    // clang-format off
    TestMachine::run({
        0x4267,                                   // CLR.W  -(A7)
        0x3F3C, 5,                                // MOVE.W #5,-(A7)
        0x3F3C, 2,                                // MOVE.W #scsiSelect,-(A7)
        0x4EB9, high_word(scsi), low_word(scsi),  // JSR    scsi
        0x3C1F,                                   // MOVE.W (A7)+,D6
        0x42A7,                                   // CLR.L  -(A7)
        0x4878, 0x1111,                           // PEA    $1111
        0x4878, 0x2222,                           // PEA    $2222
        0x4EB8, 0x7000,                           // JSR    $7000
        0x2E1F,                                   // MOVE.L (A7)+,D7
    });
    // clang-format on

    EXPECT_EQ(take_calls(), (Calls{"SCSISelect 5", "AudioDispatch 1111 2222"}));
    EXPECT_EQ(data_register(6), 0x5678);
    EXPECT_EQ(data_register(7), 0x12345678);
    EXPECT_EQ(stack_pointer(), TestMachine::STACK);
}

}  // namespace
