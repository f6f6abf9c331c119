// The serial drivers ".AIn", ".AOut", ".BIn" and ".BOut", which are ports 0 to 3. They keep the
// Mac's books and leave the work to a host object for each of the two channels.
#pragma once

#include "types.h"

#include <atomic>

// The port number comes from a 68k register, and is checked here.
int16 SerialOpen(uint32 pb, uint32 dce, int port);
int16 SerialPrime(uint32 pb, uint32 dce, int port);
int16 SerialControl(uint32 pb, uint32 dce, int port);
int16 SerialStatus(uint32 pb, uint32 dce, int port);
int16 SerialClose(uint32 pb, uint32 dce, int port);

// Has Mac OS complete the requests that have finished.
void SerialInterrupt();

// The host half.

void SerialInit();
void SerialExit();

// One channel. To leave a request in progress, a port sets the pending flag and returns a positive
// result. When the request ends it fills in the task (see deferred_task.h), sets the done flag and
// raises IRQ_SERIAL, which it may do from a thread of its own.
class SERDPort {
public:
    virtual int16 open(uint16 config) = 0;
    virtual int16 prime_in(uint32 pb, uint32 dce) = 0;
    virtual int16 prime_out(uint32 pb, uint32 dce) = 0;
    virtual int16 control(uint32 pb, uint32 dce, uint16 code) = 0;
    virtual int16 status(uint32 pb, uint32 dce, uint16 code) = 0;
    virtual int16 close() = 0;
    virtual ~SERDPort() = default;

    bool port_open = false;

    bool in_pending = false;
    std::atomic<bool> in_done = false;
    uint32 in_task = 0;

    bool out_pending = false;
    std::atomic<bool> out_done = false;
    uint32 out_task = 0;
};

// Channels A and B, or null where the host has none. The host half owns them.
inline SERDPort *the_serd_port[2];
