/*
 * Serves four driver ports on top of two host channels, with the even ports for input and the odd
 * ones for output. Opening the output port opens the channel and gives it one deferred task for
 * each direction; the prime, control and status calls then go to the channel's host object. A
 * request left in progress is completed later, when the interrupt finds its done flag and queues
 * its task. Until port_open is set, every call but open and close is refused.
 */
#include "drivers/serial.h"

#include "cpu/memory.h"
#include "drivers/deferred_task.h"
#include "drivers/toolbox.h"
#include "mac_os.h"

namespace {

constexpr int PORT_COUNT = 4;

// Low-memory words: how parameter RAM says that each channel is to be set up.
constexpr uint32 SPPortA = 0x01FC;
constexpr uint32 SPPortB = 0x01FE;

constexpr uint16 kSERDGetVersion = 9;
constexpr uint16 GET_VERSION_AND_DATE = 0x8000;
constexpr uint16 IGNORED_CONTROL_CODE = 0x6A66;  // 'jf'

constexpr uint8 DRIVER_VERSION = 9;
constexpr uint32 DRIVER_DATE = 0x19970616;

bool is_input(int port)
{
    return port % 2 == 0;
}

// The input and the output driver of a channel share it. Null if the host has no such channel.
SERDPort *channel_of(int port)
{
    // Ports 0 and 1 share entry 0, ports 2 and 3 entry 1. The range test has to come before the
    // index is used.
    return port >= 0 && port < PORT_COUNT ? the_serd_port[port / 2] : nullptr;
}

SERDPort *open_channel_of(int port)
{
    SERDPort *const channel = channel_of(port);
    return channel && channel->port_open ? channel : nullptr;
}

// Needs both flags, and clears both, so that each finished request queues its task once and the
// next request does not look finished from the start.
void complete_if_done(bool &pending, std::atomic<bool> &done, uint32 task)
{
    if (pending && done) {
        queue_deferred_task(task);
        pending = false;
        done = false;
    }
}

void serial_irq(SERDPort *port)
{
    if (port->port_open) {
        complete_if_done(port->in_pending, port->in_done, port->in_task);
        complete_if_done(port->out_pending, port->out_done, port->out_task);
    }
}

}  // namespace

// It is the output driver that opens and closes a channel.
int16 SerialOpen(uint32 /*pb*/, uint32 /*dce*/, int port)
{
    // Opening an input port succeeds without touching the channel. Neither does opening a channel
    // twice, which would replace its block of tasks.
    if (is_input(port) || open_channel_of(port))
        return noErr;
    SERDPort *const channel = channel_of(port);
    if (!channel)
        return openErr;

    channel->in_pending = channel->out_pending = false;
    channel->in_done = channel->out_done = false;
    const uint16 config = mac_read16(port / 2 == 0 ? SPPortA : SPPortB);
    if (const int16 result = channel->open(config); result != noErr)
        return result;

    // One block holds both tasks, the input's first, so freeing in_task on closing frees the two
    // together.
    const uint32 block = call_trap(trapNewPtrSysClear, 2 * DEFERRED_TASK_SIZE);
    if (!block) {
        channel->close();
        return openErr;
    }
    channel->in_task = block;
    channel->out_task = block + DEFERRED_TASK_SIZE;
    build_deferred_task(channel->in_task);
    build_deferred_task(channel->out_task);
    // Set last, because the interrupt and the other calls take it to mean that both tasks are
    // built.
    channel->port_open = true;
    return noErr;
}

int16 SerialPrime(uint32 pb, uint32 dce, int port)
{
    SERDPort *const channel = open_channel_of(port);
    if (!channel)
        return notOpenErr;
    // Each direction has a single task and one pair of flags, so it can have one request in
    // progress at a time.
    if (is_input(port))
        return channel->in_pending ? readErr : channel->prime_in(pb, dce);
    return channel->out_pending ? readErr : channel->prime_out(pb, dce);
}

int16 SerialControl(uint32 pb, uint32 dce, int port)
{
    SERDPort *const channel = open_channel_of(port);
    if (!channel)
        return notOpenErr;
    const uint16 code = mac_read16(pb + csCode);
    return code == IGNORED_CONTROL_CODE ? noErr : channel->control(pb, dce, code);
}

int16 SerialStatus(uint32 pb, uint32 dce, int port)
{
    SERDPort *const channel = open_channel_of(port);
    if (!channel)
        return notOpenErr;

    switch (const uint16 code = mac_read16(pb + csCode)) {
    // Writes the date four bytes after the version, then falls through to write the version too.
    case GET_VERSION_AND_DATE: mac_write32(pb + csParam + 4, DRIVER_DATE); [[fallthrough]];
    case kSERDGetVersion: mac_write8(pb + csParam, DRIVER_VERSION); return noErr;
    default: return channel->status(pb, dce, code);
    }
}

int16 SerialClose(uint32 /*pb*/, uint32 /*dce*/, int port)
{
    SERDPort *const channel = open_channel_of(port);
    if (is_input(port) || !channel)
        return noErr;

    // Cleared first, so that an interrupt from here on queues no task from the block about to be
    // freed. The host closes before the block goes, since a request that ends fills in its task
    // there.
    channel->port_open = false;
    const int16 result = channel->close();
    call_trap(trapDisposePtr, 0, channel->in_task);
    return result;
}

void SerialInterrupt()
{
    for (SERDPort *channel : the_serd_port) {
        if (channel)
            serial_irq(channel);
    }
}
