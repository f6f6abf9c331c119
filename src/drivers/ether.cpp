#include "drivers/ether.h"

#include "code_words.h"
#include "cpu/glue.h"
#include "cpu/memory.h"
#include "drivers/deferred_task.h"
#include "drivers/toolbox.h"
#include "emul_opcodes.h"
#include "mac_os.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int16 eLenErr = -92;

// Control codes.
enum : uint16 {
    kENetDelMulti = 245,
    kENetAddMulti = 246,
    kENetAttachPH = 247,
    kENetDetachPH = 248,
    kENetWrite = 249,
    kENetGetInfo = 252,
    kENetSetGeneral = 253,
};

// Parameter block (EParamBlock).
constexpr uint32 eProtType = 28;
constexpr uint32 ePointer = 30;
constexpr uint32 eBuffSize = 34;
constexpr uint32 eDataSize = 36;

constexpr uint32 HEADER_SIZE = 14;
constexpr int INFO_SIZE = 18;  // The hardware address, then three counts of errors.

// The two routines with which a protocol handler reads D3 bytes to A3. D1 is what is left of the
// packet. A handler is given the address of the first, and finds the second two bytes further on.
constexpr uint16 READ_ROUTINES[] = {
    0x6010,                 // ReadPacket: bra.s  packet
    0x3003,                 // ReadRest:   move.w d3,d0
    0x9041,                 //             sub.w  d1,d0
    0x4A43,                 //             tst.w  d3
    0x6702,                 //             beq.s  done
    EOP_ETHER_READ_PACKET,  //
    0x3600,                 // done:       move.w d0,d3
    0x7000,                 //             moveq  #0,d0
    RTS,                    //             rts
    EOP_ETHER_READ_PACKET,  // packet:
    0x4A43,                 //             tst.w  d3
    RTS,                    //             rts
};

// The driver's block holds a deferred task, room for a header, and those routines.
constexpr uint32 READ_PACKET = DEFERRED_TASK_SIZE + HEADER_SIZE;
constexpr uint32 DRIVER_BLOCK_SIZE = READ_PACKET + sizeof READ_ROUTINES;

// Empty but while a protocol handler runs.
std::span<const uint8> incoming_packet;

int16 get_info(uint32 pb)
{
    const int size = std::clamp<int>(int16(mac_read16(pb + eBuffSize)), 0, INFO_SIZE);
    const auto buffer = mac_writable_span(mac_read32(pb + ePointer), size);
    if (!buffer)
        return paramErr;

    std::array<uint8, INFO_SIZE> info{};
    std::ranges::copy(ether_addr, info.begin());
    mac_write16(pb + eDataSize, size);
    std::copy_n(info.begin(), size, buffer->begin());
    return noErr;
}

}  // namespace

int16 EtherOpen(uint32 /*pb*/, uint32 dce)
{
    const uint32 block = call_trap(trapNewPtrSysClear, DRIVER_BLOCK_SIZE);
    if (!block)
        return openErr;

    build_deferred_task(block);
    mac_write32(block + TASK_DCE, dce);
    mac_write_words(block + READ_PACKET, READ_ROUTINES);
    ether_data = block;
    return noErr;
}

// Without a network, whatever would reach it succeeds.
int16 EtherControl(uint32 pb, uint32 /*dce*/)
{
    const uint16 type = mac_read16(pb + eProtType);
    const uint32 pointer = mac_read32(pb + ePointer);

    switch (mac_read16(pb + csCode)) {
    case killCode: return qErr;
    case kENetDelMulti: return net_open ? ether_del_multicast(pb) : noErr;
    case kENetAddMulti: return net_open ? ether_add_multicast(pb) : noErr;
    case kENetAttachPH: return net_open ? ether_attach_ph(type, pointer) : noErr;
    case kENetDetachPH: return net_open ? ether_detach_ph(type) : noErr;
    case kENetWrite:
        if (mac_read16(pointer + wdsLength) < HEADER_SIZE)
            return eLenErr;
        return net_open ? ether_write(pointer) : noErr;
    case kENetGetInfo: return get_info(pb);
    case kENetSetGeneral: return noErr;
    default: return controlErr;
    }
}

void EtherReadPacket(uint32 &src, uint32 &dest, uint32 &count, uint32 &remaining)
{
    const uint32 size = std::min(count, remaining);
    const auto buffer = mac_writable_span(dest, size);
    if (!buffer || uint64(src) + size > incoming_packet.size())
        return;

    std::ranges::copy(incoming_packet.subspan(src, size), buffer->begin());
    src += size;
    dest += size;
    count -= size;
    remaining -= size;
}

void ether_receive(uint32 handler, std::span<const uint8> packet)
{
    const auto outer_packet = std::exchange(incoming_packet, packet);

    M68kRegisters r{};
    r.data_regs[1] = packet.size();
    r.addr_regs[4] = ether_data + READ_PACKET;
    Execute68k(handler, &r);

    incoming_packet = outer_packet;
}
