/*
 * Tests the SCSI Manager calls against a fake bus with one device. The fake host functions store
 * the command, direction, length and memory segments in one shared record, which the tests compare
 * with what they asked for. A transaction runs through fixed phases: get, select, command, any
 * data calls, then complete. The data calls merely gather segments from small programs in emulated
 * memory, and the device receives them together at the end. The fixture resets the record and the
 * manager before each test.
 */
#include "drivers/driver_test.h"
#include "drivers/scsi.h"

namespace {

// One device, at id 3 and unit 1.
struct Target {
    Bytes command;
    Numbers segments;  // The RAM offset and the length of each.
    uint32 length = 0;
    bool reading = false;
    uint32 timeout = 0;
    bool works = true;
} target;

}  // namespace

bool scsi_is_target_present(int id)
{
    // The manager has to refuse ids such as 9 and -1 itself, before it asks the host.
    EXPECT_TRUE(id >= 0 && id < 8);
    return id == 3;
}

bool scsi_set_target(int id, int lun)
{
    // The unit number comes from the top three bits of the second command byte: 0x20 is unit 1 and
    // 0x40 is unit 2.
    return id == 3 && lun == 1;
}

void scsi_set_cmd(int length, uint8 *cdb)
{
    target.command.assign(cdb, cdb + length);
}

bool scsi_send_cmd(uint32 data_length, bool reading, int sg_size, uint8 **sg_ptr, uint32 *sg_len,
                   uint16 *stat, uint32 timeout)
{
    target.segments.clear();
    for (int i = 0; i < sg_size; i++)
        target.segments.insert(target.segments.end(), {uint32(sg_ptr[i] - RAMBaseHost), sg_len[i]});
    target.length = data_length;
    target.reading = reading;
    target.timeout = timeout;
    *stat = 2;
    return target.works;
}

namespace {

class SCSI : public DriverTest {
protected:
    static constexpr uint32 COMMAND = 0xB000;
    static constexpr uint32 MESSAGE = 0xB010;
    static constexpr uint32 STATUS = 0xB012;
    static constexpr uint32 TIB = 0xC000;

    enum : uint16 { INC = 1, NO_INC, ADD, MOVE, LOOP, NOP, STOP, COMPARE };

    // The operands are 64 bits wide so that a negative offset and a large unsigned address both
    // fit without narrowing.
    struct Instruction {
        uint16 opcode;
        int64 p1 = 0;
        int64 p2 = 0;
    };

    SCSI()
    {
        target = {};
        poke(COMMAND, hex("08 20 0000 01 00"));
        poke(MESSAGE, padded({}, 4));
        SCSIInit();
    }

    static void send_command()
    {
        SCSIReset();
        ASSERT_EQ(SCSIGet(), 0);
        ASSERT_EQ(SCSISelect(3), 0);
        ASSERT_EQ(SCSICmd(6, COMMAND), 0);
    }

    static uint32 tib(const std::vector<Instruction> &instructions)
    {
        uint32 address = TIB;
        // An instruction takes 10 bytes, a word and two longs, so a LOOP with offset -10 goes back
        // to the one before it. The STOP behind the last one ends the program.
        for (const auto [opcode, p1, p2] : instructions) {
            mac_write16(address, opcode);
            mac_write32(address + 2, p1);
            mac_write32(address + 6, p2);
            address += 10;
        }
        mac_write16(address, STOP);
        return TIB;
    }

    static int16 complete() { return SCSIComplete(60, MESSAGE, STATUS); }
};

// A refused call leaves the phase as it was, which is why the right call still succeeds after each
// group of refusals.
TEST_F(SCSI, EachPhaseAcceptsOnlyItsOwnCalls)
{
    EXPECT_EQ(SCSISelect(3), 8);
    EXPECT_FALSE(SCSIMgrBusy());

    EXPECT_EQ(SCSIGet(), 0);
    EXPECT_EQ(SCSIGet(), 7);
    EXPECT_EQ(SCSICmd(6, COMMAND), 5);
    EXPECT_EQ(complete(), 5);
    // The message word is cleared even when complete is refused, but the status word behind it is
    // left alone.
    EXPECT_EQ(peek(MESSAGE, 4), hex("0000 EEEE"));
    EXPECT_EQ(SCSIStat(), 0x40);
    EXPECT_TRUE(SCSIMgrBusy());

    EXPECT_EQ(SCSISelect(3), 0);
    EXPECT_EQ(SCSIRead(tib({})), 5);
    EXPECT_EQ(SCSIWrite(tib({})), 5);
    EXPECT_EQ(SCSICmd(7, COMMAND), 4);
    // Twelve bytes that start six before the end of RAM would run past it.
    EXPECT_EQ(SCSICmd(12, machine().ram_size - 6), 4);
    EXPECT_EQ(SCSIStat(), 0x6A);

    EXPECT_EQ(SCSICmd(6, COMMAND), 0);
    EXPECT_EQ(target.command, hex("08 20 0000 01 00"));
    EXPECT_EQ(SCSIStat(), 0x6E);

    EXPECT_EQ(complete(), 0);
    EXPECT_EQ(peek(MESSAGE, 4), hex("0000 0002"));
    EXPECT_EQ(target.timeout, 60U);
    EXPECT_EQ(SCSIStat(), 0);
}

TEST_F(SCSI, ADeviceThatDoesNotAnswerFreesTheBus)
{
    for (const int id : {2, 9, -1}) {
        EXPECT_EQ(SCSIGet(), 0);
        EXPECT_EQ(SCSISelect(id), 2);
    }

    send_command();
    target.works = false;
    EXPECT_EQ(complete(), 2);

    // The bus can be taken again at once, although the command before it failed.
    EXPECT_EQ(SCSIGet(), 0);
    EXPECT_EQ(SCSISelect(3), 0);
    mac_write8(COMMAND + 1, 0x40);
    EXPECT_EQ(SCSICmd(10, COMMAND), 2);
    EXPECT_FALSE(SCSIMgrBusy());
}

TEST_F(SCSI, GathersSegmentsOverSeveralBlocksAndJoinsNeighbours)
{
    send_command();
    EXPECT_EQ(SCSIRead(tib({{INC, BUFFER, 512}, {LOOP, -10, 4}})), 0);
    // INC moves its own address operand on by 512 in each of the four rounds, and LOOP counts its
    // operand at +16 down to 0. The four neighbouring pieces reach the device as one segment of
    // 2048 bytes.
    EXPECT_EQ(mac_read32(TIB + 2), BUFFER + 2048);
    EXPECT_EQ(mac_read32(TIB + 16), 0U);

    // This block rewrites the address in its own last instruction.
    mac_write32(PB, 0x5000);
    // TIB + 32 is the first operand of the fourth instruction. MOVE puts 0x5000 there and ADD
    // makes it 0x5020, so NO_INC takes 7 bytes from there. With the 2048 gathered before, the
    // length is 2055.
    EXPECT_EQ(SCSIRead(tib({{MOVE, PB, TIB + 32}, {ADD, TIB + 32, 0x20}, {NOP}, {NO_INC, 0, 7}})),
              0);
    complete();
    EXPECT_EQ(target.segments, (Numbers{BUFFER, 2048, 0x5020, 7}));
    EXPECT_EQ(target.length, 2055U);
    EXPECT_TRUE(target.reading);

    send_command();
    EXPECT_EQ(SCSIWrite(tib({{NO_INC, BUFFER, 1}})), 0);
    complete();
    EXPECT_EQ(target.segments, (Numbers{BUFFER, 1}));
    EXPECT_EQ(target.length, 1U);
    EXPECT_FALSE(target.reading);
}

TEST_F(SCSI, RefusesBlocksThatAreWrongOrNeverEnd)
{
    // The last two cases mark the limit on segments. NO_INC repeats one address, so its pieces
    // cannot be joined: 1024 of them are accepted and one more gives -108.
    const std::pair<std::vector<Instruction>, int16> cases[] = {
        {{{0}}, 4},
        {{{9}}, 4},
        {{{COMPARE}}, 6},
        {{{NO_INC, UNMAPPED, 1}}, 4},
        {{{NO_INC, machine().ram_size - 1, 2}}, 4},
        {{{NO_INC, machine().rom_base, 1}}, 4},
        {{{LOOP, 0, 0}}, 4},
        {{{NO_INC, 0, machine().ram_size}, {LOOP, -10, 400}}, 4},  // More than 4 GB in all.
        {{{NO_INC, BUFFER, 1}, {LOOP, -10, 1024}}, 0},
        {{{NO_INC, BUFFER, 1}, {LOOP, -10, 1025}}, -108},
    };
    for (const auto &entry : cases) {
        send_command();
        EXPECT_EQ(SCSIRead(tib(entry.first)), entry.second) << "case " << &entry - cases;
        EXPECT_EQ(SCSIStat(), 0x6E);
    }
}

TEST_F(SCSI, AWriteFromTheRomCannotBeTurnedIntoARead)
{
    send_command();
    EXPECT_EQ(SCSIWrite(tib({{NO_INC, machine().rom_base, 512}})), 0);
    // ROM may be the source of a write but not the target of a read. If this call changed the
    // direction, the device would fill the ROM segment already gathered, so even an empty block is
    // refused.
    EXPECT_EQ(SCSIRead(tib({})), 4);
    complete();
    EXPECT_FALSE(target.reading);
}

}  // namespace
