/*
 * Works the emulated keyboard and mouse from both ends: key, button and motion events go in as the
 * host sends them, and replies and packets come out as the Mac sees them. ADBOp carries Talk and
 * Listen commands through a counted buffer, while tick() runs one interrupt and returns the
 * packets that the 68k service routine was handed. The devices are global and outlive a test, so
 * the fixture sets up low memory before each test and brings them to rest afterwards.
 */
#include "drivers/adb.h"
#include "drivers/driver_test.h"
#include "psp/buttons.h"
#include "psp/input_psp.h"

#include <atomic>
#include <set>
#include <thread>

namespace {

using Packets = std::vector<Bytes>;

class ADB : public DriverTest {
protected:
    static constexpr uint32 GLOBALS = 0xB000;
    static constexpr uint32 PACKET = GLOBALS + 0x163;

    ADB()
    {
        mac_write32(0xCF8, GLOBALS);
        poke(GLOBALS + 0x04, hex("00009000 00001111"));
        poke(GLOBALS + 0x10, hex("00009000 00002222"));
        // Stands in for the Mac's service routine. The packet is copied during the call because
        // its memory is zero again once the interrupt is over.
        in_routine = [this](M68kRegisters &r) {
            packets_.push_back(counted_string(r.addr_regs[0]));
            registers = {r.data_regs[0], r.addr_regs[0], r.addr_regs[1], r.addr_regs[2],
                         r.addr_regs[3]};
            // Emptied before it runs, so it acts in one service call and not in later ticks.
            if (while_served)
                std::exchange(while_served, {})();
        };
        ADBSetRelMouseMode(true);
    }

    // The devices last as long as the program, so each test leaves them at rest.
    ~ADB() override
    {
        // A test may have left a value here that holds back packets, and then the ticks below
        // would not empty the ring.
        mac_write32(0xCF8, GLOBALS);
        ADBOp(0x00, 0);
        ADBSetRelMouseMode(false);
        ADBMouseMoved(0, 0);
        tick();
        ADBSetRelMouseMode(true);
        for (int button = 0; button < 3; button++)
            ADBMouseUp(button);
        for (int code = 0; code < 128; code++)
            ADBKeyUp(code);
        tick();
    }

    static Bytes counted_string(uint32 address) { return peek(address + 1, mac_read8(address)); }

    static Bytes talk(uint8 command)
    {
        // Room for a count and eight bytes. Refilling it keeps an earlier reply from being read as
        // this one.
        poke(BUFFER, padded({}, 9));
        ADBOp(command, BUFFER);
        return counted_string(BUFFER);
    }

    static void listen(uint8 command, uint8 first, uint8 second)
    {
        poke(BUFFER, {2, first, second});
        ADBOp(command, BUFFER);
    }

    // Without the random address.
    static Bytes register_3(int address)
    {
        // The high nibble is the address and 0x0F is Talk to register 3, so device 2 is asked with
        // 0x2F. Where no device sits the reply is empty and has no byte to mask.
        Bytes reply = talk(address << 4 | 0x0F);
        if (!reply.empty())
            reply[0] &= 0xF0;
        return reply;
    }

    Packets tick()
    {
        ADBInterrupt();
        return std::exchange(packets_, {});
    }

    Numbers registers;  // D0 and A0-A3 of the last service call.
    std::function<void()> while_served;

private:
    Packets packets_;
};

TEST_F(ADB, DevicesIdentifyThemselves)
{
    EXPECT_EQ(register_3(2), hex("60 05"));
    EXPECT_EQ(register_3(3), hex("60 01"));
    EXPECT_EQ(talk(0x3D), hex("6170706C 012C 01 03"));
    for (const uint8 silent : {0x2C, 0x2D, 0x3C, 0x3E, 0x4F})
        EXPECT_EQ(talk(silent), Bytes{}) << int(silent);

    std::set<uint8> addresses;
    for (int i = 0; i < 100; i++)
        addresses.insert(talk(0x3F).at(0));
    EXPECT_GT(addresses.size(), 4U);
}

TEST_F(ADB, ListenMovesAndConfiguresDevicesUntilAReset)
{
    // Handler 0xFE changes the address alone: the 0x20 bit is clear in 0x0E, yet the keyboard
    // still answers 60 at address 14.
    listen(0x2B, 0x0E, 0xFE);
    listen(0xEB, 0x00, 2);  // The keyboard has only one handler.
    listen(0x3B, 0x00, 4);
    // Handler 3 is not accepted, so the 4 set just before is still there at the end.
    listen(0x3B, 0x00, 3);
    // 0x99 moves the mouse to address 9. Its clear 0x20 bit turns 60 into 40, and its 0x80 and
    // 0x10 bits are ignored.
    listen(0x3B, 0x99, 0);  // Clears the service request bit, and can set no other.
    EXPECT_EQ(register_3(2), Bytes{});
    EXPECT_EQ(register_3(14), hex("60 05"));
    EXPECT_EQ(register_3(9), hex("40 04"));

    ADBOp(0x70, UNMAPPED);
    EXPECT_EQ(register_3(2), hex("60 05"));
    EXPECT_EQ(register_3(3), hex("60 01"));
}

TEST_F(ADB, ACommandWithABadBufferDoesNothing)
{
    ADBOp(0x3B, UNMAPPED);
    EXPECT_EQ(register_3(3), hex("60 01"));
    // The reply would take nine bytes, a count and eight of data. Only four are left in RAM, and
    // not even those may be written.
    ADBOp(0x3D, machine().ram_size - 4);
    EXPECT_EQ(mac_read32(machine().ram_size - 4), 0U);
}

TEST_F(ADB, KeyboardRegisterTwoShowsModifiersAndLamps)
{
    // A held key clears its bit. Key 0x00 is an ordinary one and has none.
    const std::pair<int, const char *> keys[] = {{0x37, "FEFF"}, {0x3A, "FDFF"}, {0x38, "FBFF"},
                                                 {0x36, "F7FF"}, {0x39, "DFFF"}, {0x75, "BFFF"},
                                                 {0x6B, "FFBF"}, {0x47, "FF7F"}, {0x00, "FFFF"}};
    for (const auto &[code, bits] : keys) {
        ADBKeyDown(code);
        EXPECT_EQ(talk(0x2E), hex(bits)) << code;
        ADBKeyUp(code);
    }
    // The lamps are the low three bits: 0x05 is 101, and so is the end of 0xFD.
    listen(0x2A, 0x00, 0x05);
    EXPECT_EQ(talk(0x2E), hex("FFFD"));
}

// Typed on the chorded keyboard, among its cursor keys: Mac OS reads Caps Lock as on while the
// keyboard's register shows it down, from one of its chords to the next.
TEST_F(ADB, CapsLockFromTheControllerStaysDownUntilItsNextChord)
{
    const auto play = [](std::initializer_list<int> samples) {
        for (const int buttons : samples) {
            SceCtrlData sample{0, unsigned(buttons), 128, 128, {}};
            ProcessEmuInput(&sample);
        }
    };
    const std::initializer_list<int> CAPS_LOCK = {CIRCLE, 0, SQUARE};
    play({SELECT, 0, UP, UP | CROSS, 0});
    play(CAPS_LOCK);
    for (int i = 0; i < 30; i++) {
        play({SQUARE});
        ASSERT_EQ(talk(0x2E), hex("DFFF")) << i;
    }
    play({0, CROSS, 0, CROSS, 0});  // Space, twice.
    EXPECT_EQ(talk(0x2E), hex("DFFF"));
    play(CAPS_LOCK);
    EXPECT_EQ(talk(0x2E), hex("FFFF"));
    play({0, UP, UP | CROSS, 0, SELECT, 0});
    // A release is the key code plus 0x80. Caps Lock goes down once and up once, however many
    // samples its chord was held for.
    EXPECT_EQ(tick(), (Packets{hex("39FF"), hex("31FF"), hex("B1FF"), hex("31FF"), hex("B1FF"),
                               hex("B9FF")}));
}

TEST_F(ADB, KeysWaitForTheADBManagerAndArriveInOrder)
{
    ADBKeyDown(0x12);
    ADBKeyDown(0x7F);
    ADBKeyUp(0x7F);
    ADBKeyUp(0x12);
    for (const uint32 not_started : {0U, 0xFFFFFFFFU}) {
        mac_write32(0xCF8, not_started);
        EXPECT_EQ(tick(), Packets{});
    }

    mac_write32(0xCF8, GLOBALS);
    // Key 0x7F fills both bytes of its packet, where other keys leave FF in the second.
    EXPECT_EQ(tick(), (Packets{hex("12FF"), hex("7F7F"), hex("FFFF"), hex("92FF")}));
    EXPECT_EQ(registers, (Numbers{0x62C, PACKET, ROUTINE, 0x1111, GLOBALS}));
    EXPECT_EQ(peek(PACKET, 8), Bytes(8));
}

TEST_F(ADB, AFullRingKeepsTheKeysThatAreWaiting)
{
    Packets first_fifteen;
    // Codes 0 to 14 fill the ring, and 15 to 19 are dropped.
    for (uint8 code = 0; code < 20; code++) {
        ADBKeyDown(code);
        if (code < 15)
            first_fifteen.push_back({code, 0xFF});
    }
    EXPECT_EQ(tick(), first_fifteen);
}

TEST_F(ADB, TheMouseReportsMotionAndButtonsOnlyWhenTheyChange)
{
    ADBMouseMoved(5, -1);
    ADBMouseMoved(2, -1);
    ADBMouseDown(0);
    // Vertical motion comes first, in seven bits: -2 is 7E and 7 is 07. The top bits are the
    // buttons, clear when down, so 87 has the second one up.
    EXPECT_EQ(tick(), Packets{hex("7E 87")});
    EXPECT_EQ(registers, (Numbers{0x63C, PACKET, ROUTINE, 0x2222, GLOBALS}));
    EXPECT_EQ(tick(), Packets{});

    listen(0x3B, 0, 4);
    ADBMouseUp(0);
    ADBMouseDown(1);
    EXPECT_EQ(tick(), Packets{hex("80 00 88")});
    ADBMouseDown(2);
    EXPECT_EQ(tick(), Packets{hex("80 00 08")});
}

TEST_F(ADB, MotionTooLargeForAPacketIsKeptForTheNext)
{
    ADBMouseMoved(100, -100);
    EXPECT_EQ(tick(), Packets{hex("C0 BF")});  // -64, 63
    EXPECT_EQ(tick(), Packets{hex("DC A5")});  // -36, 37

    listen(0x3B, 0, 4);
    ADBMouseMoved(600, -600);
    // The third byte holds three more bits of each direction: CB gives 100 for the vertical,
    // making -512, and 011 for the horizontal, making 511.
    EXPECT_EQ(tick(), Packets{hex("80 FF CB")});  // -512, 511
    EXPECT_EQ(tick(), Packets{hex("A8 D9 F8")});  // -88, 89
    EXPECT_EQ(tick(), Packets{});
}

TEST_F(ADB, WhatHappensDuringAServiceCallIsNotLost)
{
    ADBMouseMoved(1, 0);
    while_served = [] {
        ADBMouseMoved(2, 0);
        ADBMouseDown(0);
    };
    // The packet was built before the call, so it shows neither change. Clearing the motion after
    // the call would lose the 2.
    EXPECT_EQ(tick(), Packets{hex("80 81")});
    EXPECT_EQ(tick(), Packets{hex("00 82")});
}

TEST_F(ADB, AnAbsolutePositionGoesStraightToTheCursor)
{
    ADBSetRelMouseMode(false);
    mac_write8(0x8CF, 0xFF);
    ADBMouseMoved(0x123, 0x45);
    ADBMouseDown(1);
    EXPECT_EQ(tick(), Packets{});
    EXPECT_EQ(peek(0x828, 8), hex("0045 0123 0045 0123"));
    EXPECT_EQ(mac_read8(0x8CE), 0xFFU);

    mac_write8(0x8CE, 0);
    ADBMouseDown(0);
    EXPECT_EQ(tick(), Packets{hex("00 00")});
    EXPECT_EQ(mac_read8(0x8CE), 0U);
}

TEST_F(ADB, NoMotionIsLostBetweenTwoThreads)
{
    constexpr int STEPS = 200000;
    std::atomic<bool> moving = true;
    std::thread host([&] {
        for (int i = 0; i < STEPS; i++)
            ADBMouseMoved(1, 0);
        moving = false;
    });

    int distance = 0;
    for (bool more = true; more;) {
        // Read before the tick: once it is false, all steps have been made and this tick sees
        // them. One packet carries 63 at most, so the loop also goes on while packets come.
        more = moving;
        for (const Bytes &packet : tick()) {
            distance += packet[1] & 0x7F;
            more = true;
        }
    }
    host.join();
    EXPECT_EQ(distance, STEPS);
}

}  // namespace
