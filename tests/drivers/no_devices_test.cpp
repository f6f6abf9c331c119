// What Mac OS finds on a PSP, which has none of these devices.
#include "drivers/audio.h"
#include "drivers/cdrom.h"
#include "drivers/driver_test.h"
#include "drivers/ether.h"
#include "drivers/scsi.h"
#include "drivers/serial_psp.h"

namespace {

using NoDevices = DriverTest;

TEST_F(NoDevices, TheCDROMDriverHasNoDrive)
{
    CDROMInit();
    EXPECT_EQ(CDROMOpen(PB, DCE), 0);
    EXPECT_EQ(added_drives, Numbers{});
    EXPECT_EQ(read(CDROMPrime, 0, 512), -56);
    expect_calls(CDROMControl, {{1, "", 0}, {65, "", 0}, {81, "0123", 0}, {7, "", -56}});
    expect_calls(CDROMStatus, {{8, "", -56}, {43, "64657674", 0, "64657674 6364726D"}});
    // The word 0123 came with Control code 81 above. It belongs in dCtlDelay, at +34 of the device
    // control entry.
    EXPECT_EQ(mac_read16(DCE + 34), 0x123U);
}

TEST_F(NoDevices, NoTargetAnswersOnTheSCSIBus)
{
    SCSIInit();
    for (int id = 0; id < 8; id++) {
        // A second SCSIGet succeeds because the failed selection has released the bus again.
        EXPECT_EQ(SCSIGet(), 0);
        EXPECT_EQ(SCSISelect(id), 2);
    }
}

TEST_F(NoDevices, NoSerialChannelOpens)
{
    SerialInit();
    // Code 9 is a Status call that an open serial driver answers itself, so -28 shows that the
    // closed channel is noticed first.
    mac_write16(PB + 26, 9);
    for (int port = 0; port < 4; port++) {
        // Even ports are input drivers, which report success without opening a channel. Odd ones
        // are output drivers, which do the opening and so fail here.
        EXPECT_EQ(SerialOpen(PB, DCE, port), port % 2 ? -23 : 0);
        EXPECT_EQ(SerialPrime(PB, DCE, port), -28);
        EXPECT_EQ(SerialControl(PB, DCE, port), -28);
        EXPECT_EQ(SerialStatus(PB, DCE, port), -28);
        EXPECT_EQ(SerialClose(PB, DCE, port), 0);
    }
    SerialInterrupt();

    DSERDPort refusing;
    the_serd_port[0] = &refusing;
    EXPECT_EQ(SerialOpen(PB, DCE, 1), -23);
    the_serd_port[0] = nullptr;
    // Neither a missing port nor a refusing one gets as far as allocating a block, so there is
    // none to free.
    EXPECT_EQ(blocks, Numbers{});
    EXPECT_EQ(freed_blocks, Numbers{});
}

TEST_F(NoDevices, TheEthernetCardHasNoAddressUntilItsHostGivesOne)
{
    EtherInit();
    poke(BUFFER, padded({}, 14));
    expect_calls(EtherControl, {{252, "0000 00100000 0006", 0, "0000 00100000 0006 0006"}});
    EXPECT_EQ(peek(BUFFER, 6), Bytes(6));

    poke(PARAM, hex("000E 00100000"));
    ether_addr = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ether_write(PARAM), 0);
    ether_addr = {};
    // The source address goes in at +6, behind the six bytes of the destination. The two type
    // bytes at +12 stay as they were.
    EXPECT_EQ(peek(BUFFER + 6, 8), hex("010203040506 EEEE"));
}

TEST_F(NoDevices, SoundOffersOneFormatButHasNoOutput)
{
    const auto dispatch = [](const char *params) {
        poke(PB, hex(params));
        return AudioDispatch(PB, 0);
    };
    AudioInit();
    EXPECT_EQ(dispatch("0000 0001"), -200);
    // The rate is a 16.16 fixed-point number: AC44 before the point is 44100, which is accepted.
    // The next call asks for 5622, or 22050, and is refused.
    EXPECT_EQ(dispatch("000C 0104 AC440000 73726174"), 0);  // SetInfo 'srat'
    EXPECT_EQ(dispatch("000C 0104 56220000 73726174"), -225);
    EXPECT_EQ(dispatch("000C 0104 00000010 7373697A"), 0);  // SetInfo 'ssiz'
    EXPECT_EQ(dispatch("000C 0104 00000002 6368616E"), 0);  // SetInfo 'chan'
    EXPECT_EQ(dispatch("000C 0103 00100000 68766F6C"), 0);  // GetInfo 'hvol'
    // One word for each of the two channels, and 0x100 is full volume.
    EXPECT_EQ(mac_read32(BUFFER), 0x01000100U);
}

}  // namespace
