#include "drivers/scsi.h"

#include "cpu/memory.h"
#include "host/user_strings.h"
#include "mac_os.h"

#include <limits>

namespace {

// The SCSI Manager's own result codes.
constexpr int16 scCommErr = 2;
constexpr int16 scBadParmsErr = 4;
constexpr int16 scPhaseErr = 5;
constexpr int16 scCompareErr = 6;
constexpr int16 scMgrBusyErr = 7;
constexpr int16 scSequenceErr = 8;

// An instruction of a transfer instruction block (SCSIInstr).
constexpr uint32 scOpcode = 0;
constexpr uint32 scParam1 = 2;
constexpr uint32 scParam2 = 6;
constexpr uint32 INSTRUCTION_SIZE = 10;

enum : uint16 { scInc = 1, scNoInc, scAdd, scMove, scLoop, scNop, scStop, scComp };

// Ten times what it takes to move all of RAM in a loop, a block at a time.
constexpr uint32 MAX_INSTRUCTIONS = 1 << 20;

constexpr int MAX_SEGMENTS = 1024;
constexpr int TARGET_COUNT = 8;

enum Phase { BUS_FREE, ARBITRATED, SELECTED, COMMAND_ACCEPTED };

// What the bus's signals would be in each phase.
constexpr uint16 fake_status[] = {0x00, 0x40, 0x6A, 0x6E};

Phase phase;
int target_id;
bool reading;

// The scatter/gather table: the buffers of the command in progress.
uint8 *sg_ptr[MAX_SEGMENTS];
uint32 sg_len[MAX_SEGMENTS];
int sg_index;
uint32 sg_total_length;
bool sg_holds_rom;  // A write may come from the ROM, but must not then turn into a read.

int16 add_segment(uint32 address, uint32 length)
{
    const auto segment = mac_span(address, length);
    const bool in_rom = !mac_writable_span(address, length);
    if (!segment || (reading && in_rom) ||
        length > std::numeric_limits<uint32>::max() - sg_total_length)
        return scBadParmsErr;
    if (length == 0)
        return noErr;

    if (sg_index > 0 && segment->data() == sg_ptr[sg_index - 1] + sg_len[sg_index - 1]) {
        sg_len[sg_index - 1] += length;
    } else if (sg_index == MAX_SEGMENTS) {
        ErrorAlert(GetString(MSG_SCSI_TABLE_FULL));
        return memFullErr;
    } else {
        sg_ptr[sg_index] = segment->data();
        sg_len[sg_index++] = length;
    }
    sg_total_length += length;
    sg_holds_rom |= in_rom;
    return noErr;
}

// Moves no data: it only notes where the data is to go, or to come from.
int16 exec_tib(uint32 tib)
{
    for (uint32 budget = MAX_INSTRUCTIONS; budget > 0; budget--) {
        const uint32 p1 = mac_read32(tib + scParam1);
        const uint32 p2 = mac_read32(tib + scParam2);
        uint32 step = INSTRUCTION_SIZE;

        switch (mac_read16(tib + scOpcode)) {
        case scInc: mac_write32(tib + scParam1, p1 + p2); [[fallthrough]];
        case scNoInc:
            if (const int16 result = add_segment(p1, p2); result != noErr)
                return result;
            break;
        case scAdd: mac_write32(p1, mac_read32(p1) + p2); break;
        case scMove: mac_write32(p2, mac_read32(p1)); break;
        case scLoop:
            mac_write32(tib + scParam2, p2 - 1);
            if (p2 != 1)
                step = p1;
            break;
        case scNop: break;
        case scStop: return noErr;
        case scComp: return scCompareErr;
        default: return scBadParmsErr;
        }
        tib += step;
    }
    return scBadParmsErr;
}

// Goes on to the next phase if the device answered. Otherwise the bus is free again.
int16 advance_if(bool answered, Phase next)
{
    phase = answered ? next : BUS_FREE;
    return answered ? noErr : scCommErr;
}

}  // namespace

void SCSIInit()
{
    SCSIReset();
}

void SCSIExit() {}

int16 SCSIReset()
{
    phase = BUS_FREE;
    return noErr;
}

int16 SCSIGet()
{
    if (phase != BUS_FREE)
        return scMgrBusyErr;
    phase = ARBITRATED;
    reading = false;
    sg_index = 0;
    sg_total_length = 0;
    sg_holds_rom = false;
    return noErr;
}

int16 SCSISelect(int id)
{
    if (phase != ARBITRATED)
        return scSequenceErr;
    target_id = id;
    return advance_if(id >= 0 && id < TARGET_COUNT && scsi_is_target_present(id), SELECTED);
}

int16 SCSICmd(int length, uint32 cdb)
{
    if (phase != SELECTED)
        return scPhaseErr;
    if (length != 6 && length != 10 && length != 12)
        return scBadParmsErr;
    const auto command = mac_span(cdb, length);
    if (!command)
        return scBadParmsErr;

    scsi_set_cmd(length, command->data());
    const int lun = (*command)[1] >> 5;
    return advance_if(scsi_set_target(target_id, lun), COMMAND_ACCEPTED);
}

int16 SCSIRead(uint32 tib)
{
    if (phase != COMMAND_ACCEPTED)
        return scPhaseErr;
    if (sg_holds_rom)
        return scBadParmsErr;
    reading = true;
    return exec_tib(tib);
}

int16 SCSIWrite(uint32 tib)
{
    return phase == COMMAND_ACCEPTED ? exec_tib(tib) : scPhaseErr;
}

int16 SCSIComplete(uint32 timeout, uint32 msg_addr, uint32 stat_addr)
{
    mac_write16(msg_addr, 0);  // "Command complete"
    if (phase != COMMAND_ACCEPTED)
        return scPhaseErr;

    uint16 stat = 0;
    const bool done =
        scsi_send_cmd(sg_total_length, reading, sg_index, sg_ptr, sg_len, &stat, timeout);
    mac_write16(stat_addr, stat);
    return advance_if(done, BUS_FREE);
}

uint16 SCSIStat()
{
    return fake_status[phase];
}

bool SCSIMgrBusy()
{
    return phase != BUS_FREE;
}
