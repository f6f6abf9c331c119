/*
 * Tests the Ethernet driver against a fake network. Each fake call returns an error number of its
 * own and appends its arguments to one shared list, which shows what the driver reached and in
 * which order. The fixture clears that list and opens the driver before each test. The tests then
 * send Control calls through the parameter block, or hand over a packet that emulated 68k code
 * picks up piece by piece.
 */
#include "drivers/driver_test.h"
#include "drivers/ether.h"

namespace {

Numbers network_arguments;

int16 network_call(int16 result, const Numbers &arguments)
{
    network_arguments.insert(network_arguments.end(), arguments.begin(), arguments.end());
    return result;
}

}  // namespace

// A network that gives each call a result of its own.

void EtherInit() {}
void EtherExit() {}
void EtherReset() {}
void EtherInterrupt() {}

int16 ether_del_multicast(uint32 pb)
{
    return network_call(-245, {pb});
}

int16 ether_add_multicast(uint32 pb)
{
    return network_call(-246, {pb});
}

int16 ether_attach_ph(uint16 type, uint32 handler)
{
    return network_call(-247, {type, handler});
}

int16 ether_detach_ph(uint16 type)
{
    return network_call(-248, {type});
}

int16 ether_write(uint32 wds)
{
    return network_call(-249, {wds});
}

namespace {

class Ethernet : public DriverTest {
protected:
    Ethernet()
    {
        network_arguments.clear();
        // These globals outlive a test, so each one starts with a closed network and a known
        // address.
        net_open = false;
        ether_addr = {1, 2, 3, 4, 5, 6};
        EXPECT_EQ(EtherOpen(PB, DCE), 0);
    }

    const Bytes packet = hex("00 11 22 33 44 55 66 77");
};

TEST_F(Ethernet, OpenBuildsItsBlockOrFails)
{
    EXPECT_EQ(block_sizes, Numbers{76});
    // A deferred task of 20 bytes comes first. Its address at +8 leads to the code at +20 and its
    // parameter at +12 to the pair at +30, a result and the DCE. The code loads them into d0 and
    // a1 and jumps through the vector at 0x8FC.
    EXPECT_EQ(peek(ether_data, 38), hex("00000000 0007 0000 00020014 0002001E 00000000"
                                        "2019 2251 2078 08FC 4ED0 00000000 0000A100"));
    allocations_to_refuse = 1;
    EXPECT_EQ(EtherOpen(PB, DCE), -23);
    EXPECT_EQ(ether_data, HEAP);
}

TEST_F(Ethernet, CallsReachTheNetworkOnlyWhileItIsOpen)
{
    poke(BUFFER, hex("000E 000D"));
    for (const bool open : {false, true}) {
        net_open = open;
        for (int code = 245; code <= 249; code++)
            EXPECT_EQ(call(EtherControl, code, hex("809B 00100000")), open ? -code : 0);
        // The list at 0x100002 starts with the length 0x000D. That is one byte short of a 14-byte
        // Ethernet header, so it is refused whether or not the network is open.
        expect_calls(EtherControl,
                     {{249, "0000 00100002", -92}, {1, "", -1}, {253, "", 0}, {250, "", -17}});
    }
    // The pass with the network closed adds nothing. In the open one, codes 245 and 246 pass the
    // parameter block, 247 a type and a handler, 248 the type and 249 the address.
    EXPECT_EQ(network_arguments, (Numbers{PB, PB, 0x809B, BUFFER, 0x809B, BUFFER}));
}

TEST_F(Ethernet, GetInfoCopiesNoMoreThanThereIsOrFits)
{
    poke(BUFFER, padded({}, 20));
    // The word after the address is the room, and the next one returns the count copied. FFFF
    // gives 0 and 4 gives 4, while 0x64 further down gives 0x12, the 18 bytes there are.
    expect_calls(EtherControl, {{252, "0000 00100000 FFFF", 0, "0000 00100000 FFFF 0000"},
                                {252, "0000 00100000 0004", 0, "0000 00100000 0004 0004"},
                                {252, "0000 40800000 0004", -50}});
    EXPECT_EQ(peek(BUFFER, 20), padded(hex("01020304"), 20));

    expect_calls(EtherControl, {{252, "0000 00100000 0064", 0, "0000 00100000 0064 0012"}});
    EXPECT_EQ(peek(BUFFER, 20), hex("010203040506 00000000 00000000 00000000 EEEE"));
}

TEST_F(Ethernet, AHandlerReadsAPacketInPieces)
{
    constexpr uint32 HANDLER = 0xB000;
    // Three of the eight bytes are read first. The second call then leaves the room minus five in
    // d3: 7 gives 2, 2 gives -3 and 0 gives -5.
    const struct {
        uint16 room;  // For the five bytes that are left.
        const char *received;
        int16 spare;
    } cases[] = {{7, "001122 3344556677", 2}, {2, "001122 3344", -3}, {0, "001122", -5}};

    for (const auto &[room, received, spare] : cases) {
        // The handler sets a3 once, so the first call must move it past the three bytes for the
        // second call to carry on behind them.
        const TestMachine::Words handler = {
            0x267C, 0x0010, 0x0000,  // movea.l #BUFFER,a3
            0x7603,                  // moveq   #3,d3
            0x4E94,                  // jsr     (a4)
            0x363C, room,            // move.w  #room,d3
            0x4EAC, 0x0002,          // jsr     2(a4)
            0x31C3, 0x1000,          // move.w  d3,$1000
            0x4E75,                  // rts
        };
        TestMachine::write_words(HANDLER, handler);
        poke(BUFFER, padded({}, 12));
        ether_receive(HANDLER, packet);
        EXPECT_EQ(peek(BUFFER, 12), padded(hex(received), 12));
        EXPECT_EQ(int16(mac_read16(0x1000)), spare);
    }
}

TEST_F(Ethernet, ReadingOutsideThePacketOrIntoBadMemoryDoesNothing)
{
    const auto expect_refusal = [](Numbers r) {
        const Numbers before = r;
        EtherReadPacket(r[0], r[1], r[2], r[3]);
        EXPECT_EQ(r, before);
    };
    // The packet can be read while ether_receive runs the handler, so the refusals are tried from
    // inside it.
    in_routine = [&](M68kRegisters &) {
        expect_refusal({0, BUFFER, 9, 9});
        expect_refusal({7, BUFFER, 2, 8});
        // In 32 bits this offset plus 2 wraps round to 1, which would look like a place inside the
        // packet.
        expect_refusal({0xFFFFFFFF, BUFFER, 2, 8});
        expect_refusal({0, machine().rom_base, 2, 8});
        expect_refusal({0, machine().ram_size - 1, 2, 8});
    };
    ether_receive(ROUTINE, packet);
    expect_refusal({0, BUFFER, 2, 8});  // The packet has gone.
}

}  // namespace
