/*
 * Gives the driver tests an emulated Mac and carries their calls to a driver's entry points. The
 * constructor hooks the traps, so what a driver asks of Mac OS lands in vectors that a test reads
 * afterwards. The call and transfer helpers fill one parameter block at PB and one device control
 * entry at DCE, run the entry directly and check what it wrote back. Both records stay in emulated
 * memory between calls, so a field that a helper leaves alone keeps its last value.
 */
#include "drivers/driver_test.h"

#include "code_words.h"
#include "macos_util.h"

namespace {

constexpr uint16 ROUTINE_TRAP = 0xAFFF;
constexpr std::size_t PARAM_SIZE = 24;  // A little more than csParam, to show an overrun.

}  // namespace

DriverTest::DriverTest()
{
    TestMachine::write_words(ROUTINE, {ROUTINE_TRAP, RTS});
    TestMachine::on_trap([this](uint16 trap, M68kRegisters &r) { serve_trap(trap, r); });
}

Bytes DriverTest::padded(Bytes bytes, std::size_t size)
{
    bytes.resize(size, UNTOUCHED);
    return bytes;
}

int16 DriverTest::call(Entry entry, uint16 code, const Bytes &param)
{
    mac_write16(PB + 26, code);
    poke(PARAM, padded(param, PARAM_SIZE));
    return entry(PB, DCE);
}

void DriverTest::expect_calls(Entry entry, std::initializer_list<DriverCall> calls)
{
    for (const auto &[code, param, result, answer] : calls) {
        SCOPED_TRACE("csCode " + std::to_string(code) + " with " + param);
        EXPECT_EQ(call(entry, code, hex(param)), result);

        // The answer is laid over the parameter as it was sent, so a byte that the driver changes
        // beyond its answer fails the comparison too.
        Bytes expected = padded(hex(param), PARAM_SIZE);
        std::ranges::copy(hex(answer), expected.begin());
        EXPECT_EQ(peek(PARAM, PARAM_SIZE), expected);
    }
}

void DriverTest::choose_drive(uint16 number)
{
    mac_write16(PB + 22, number);
}

int16 DriverTest::read(Entry prime, uint32 position, uint32 count, uint32 buffer)
{
    // The low byte of the trap word is 2 for a read and 3 for a write. Nothing else differs
    // between the two helpers, as both go through the same prime entry.
    mac_write16(PB + 6, 0xA402);
    return transfer(prime, position, count, buffer);
}

int16 DriverTest::write(Entry prime, uint32 position, uint32 count, uint32 buffer)
{
    mac_write16(PB + 6, 0xA003);
    return transfer(prime, position, count, buffer);
}

int16 DriverTest::transfer(Entry prime, uint32 position, uint32 count, uint32 buffer)
{
    mac_write32(PB + 32, buffer);
    mac_write32(PB + 36, count);
    // A value that no transfer moves, so a driver that forgets to set the count is noticed even
    // when it fails.
    mac_write32(PB + 40, 0xBAD);
    mac_write32(DCE + 16, position);
    const int16 result = prime(PB, DCE);

    // A failed transfer must report 0 bytes and leave the position alone. A good one of 1024 bytes
    // at 512 must leave it at 1536.
    const uint32 moved = result == 0 ? count : 0;
    EXPECT_EQ(mac_read32(PB + 40), moved);
    EXPECT_EQ(mac_read32(DCE + 16), position + moved);
    return result;
}

uint32 DriverTest::allocate(uint32 size)
{
    if (allocations_to_refuse > 0) {
        allocations_to_refuse--;
        return 0;
    }
    // Blocks start 0x100 apart whatever their size: 0x20000, then 0x20100. A freed address is not
    // given out again, so tests can name blocks by number.
    blocks.push_back(HEAP + 0x100 * blocks.size());
    block_sizes.push_back(size);
    return blocks.back();
}

void DriverTest::serve_trap(uint16 trap, M68kRegisters &r)
{
    const uint32 d0 = r.data_regs[0];
    uint32 &a0 = r.addr_regs[0];

    switch (trap) {
    case ROUTINE_TRAP: in_routine(r); break;
    case 0xA71E: a0 = allocate(d0); break;           // NewPtrSysClear
    case 0xA01F: freed_blocks.push_back(a0); break;  // DisposePtr
    case 0xA122:                                     // NewHandle
        // A handle points to a master pointer, here the first long of the block, which leads 0x10
        // bytes further in. When refused, a0 stays 0 and nothing is written.
        if ((a0 = allocate(d0)))
            mac_write32(a0, a0 + 0x10);
        break;
    case 0xA04E:  // AddDrive
        added_drives.push_back(d0);
        // One long fills two fields of the queue element: 0x0001FFFB puts drive 1 at +6 and
        // reference number -5 at +8.
        mac_write32(a0 + 6, d0);
        EnqueueMac(a0, 0x308);
        break;
    case 0xA02F:  // PostEvent
        EXPECT_EQ(a0, 7U);
        disk_events.push_back(d0);
        break;
    default: in_other_trap(trap, r);
    }
}
