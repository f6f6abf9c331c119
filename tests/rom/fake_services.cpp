/*
 * Replaces the native services with fakes that note their name and arguments as text and return
 * whatever the test put in fake_result. Nearly all of them pass through fake(), which hands the
 * noting to note_call(), so the entries of all services stand in one list in the order of the
 * calls. A test sets fake_result, runs the code and collects the list with take_calls(). The two
 * clock functions are not noted and give fixed values.
 */
#include "rom/fake_services.h"

#include "drivers/adb.h"
#include "drivers/audio.h"
#include "drivers/cdrom.h"
#include "drivers/disk.h"
#include "drivers/ether.h"
#include "drivers/scsi.h"
#include "drivers/serial.h"
#include "drivers/sony.h"
#include "drivers/timer.h"
#include "drivers/video.h"
#include "host/host_time.h"
#include "psp/video_psp.h"

#include <sstream>
#include <utility>

namespace {

Calls calls;

template <class Result, class... Arguments>
Result fake(const char *name, Arguments... arguments)
{
    // Widening to 32 bits makes a byte print as a number, not as a character, and a negative delay
    // as eight hexadecimal digits.
    note_call(name, {uint32(arguments)...});
    // The same value serves every return type: 0x12345678 becomes 0x5678 as an int16 and true as a
    // bool, and void discards it.
    return Result(fake_result);
}

}  // namespace

Calls take_calls()
{
    // Hands over the list and leaves an empty one, so a second call in a row returns nothing.
    return std::exchange(calls, {});
}

void note_call(const std::string &name, std::initializer_list<uint32> arguments)
{
    std::ostringstream text;
    // These settings last for the whole stream, so each argument comes out in capitals without a
    // prefix, as in ADBOp 2C B100.
    text << name << std::hex << std::uppercase;
    for (const uint32 argument : arguments)
        text << ' ' << argument;
    calls.push_back(text.str());
}

// clang-format off
#define FAKE_ENTRY(name) int16 name(uint32 pb, uint32 dce) { return fake<int16>(#name, pb, dce); }
// The port becomes a third argument in the text, as in SerialOpen A000 A100 0.
#define FAKE_SERIAL_ENTRY(name) \
    int16 name(uint32 pb, uint32 dce, int port) { return fake<int16>(#name, pb, dce, port); }

FAKE_ENTRY(SonyOpen) FAKE_ENTRY(SonyPrime) FAKE_ENTRY(SonyControl) FAKE_ENTRY(SonyStatus)
FAKE_ENTRY(DiskOpen) FAKE_ENTRY(DiskPrime) FAKE_ENTRY(DiskControl) FAKE_ENTRY(DiskStatus)
FAKE_ENTRY(CDROMOpen) FAKE_ENTRY(CDROMPrime) FAKE_ENTRY(CDROMControl) FAKE_ENTRY(CDROMStatus)
FAKE_ENTRY(VideoDriverOpen) FAKE_ENTRY(VideoDriverControl) FAKE_ENTRY(VideoDriverStatus)
FAKE_ENTRY(EtherOpen) FAKE_ENTRY(EtherControl)
FAKE_SERIAL_ENTRY(SerialOpen) FAKE_SERIAL_ENTRY(SerialPrime) FAKE_SERIAL_ENTRY(SerialControl)
FAKE_SERIAL_ENTRY(SerialStatus) FAKE_SERIAL_ENTRY(SerialClose)

bool SonyMountVolume(void *) { return fake<bool>(__func__); }
// The argument is not noted, so the entry is the bare name.
bool DiskMountVolume(void *) { return fake<bool>(__func__); }
bool CDROMMountVolume(void *) { return fake<bool>(__func__); }

void ADBInterrupt() { fake<void>(__func__); }
void TimerInterrupt() { fake<void>(__func__); }
void SonyInterrupt() { fake<void>(__func__); }
void DiskInterrupt() { fake<void>(__func__); }
void CDROMInterrupt() { fake<void>(__func__); }
void SerialInterrupt() { fake<void>(__func__); }
void EtherInterrupt() { fake<void>(__func__); }
void AudioInterrupt() { fake<void>(__func__); }
void TimerReset() { fake<void>(__func__); }
void EtherReset() { fake<void>(__func__); }

int16 InsTime(uint32 tm, uint16 trap) { return fake<int16>(__func__, tm, trap); }
int16 RmvTime(uint32 tm) { return fake<int16>(__func__, tm); }
int16 PrimeTime(uint32 tm, int32 delay) { return fake<int16>(__func__, tm, delay); }
void ADBOp(uint8 command, uint32 data) { fake<void>(__func__, command, data); }

int16 SCSIReset() { return fake<int16>(__func__); }
int16 SCSIGet() { return fake<int16>(__func__); }
int16 SCSISelect(int id) { return fake<int16>(__func__, id); }
int16 SCSICmd(int length, uint32 cdb) { return fake<int16>(__func__, length, cdb); }
int16 SCSIRead(uint32 tib) { return fake<int16>(__func__, tib); }
int16 SCSIWrite(uint32 tib) { return fake<int16>(__func__, tib); }
uint16 SCSIStat() { return fake<uint16>(__func__); }
bool SCSIMgrBusy() { return fake<bool>(__func__); }
// clang-format on

int16 SCSIComplete(uint32 timeout, uint32 msg_addr, uint32 stat_addr)
{
    return fake<int16>(__func__, timeout, msg_addr, stat_addr);
}

int32 AudioDispatch(uint32 params, uint32 globals)
{
    return fake<int32>(__func__, params, globals);
}

void EtherReadPacket(uint32 &src, uint32 &dest, uint32 &count, uint32 &remaining)
{
    // Notes the values as they came in, then moves each by one, so that a caller which fails to
    // write the results back is found out.
    fake<void>(__func__, src++, dest++, count--, remaining--);
}

void VideoInterrupt()
{
    fake<void>(__func__);
    // Empties the hook before calling it, so that it runs for one redraw and cannot affect a later
    // one.
    if (during_redraw)
        std::exchange(during_redraw, nullptr)();
}

uint32 TimerDateTime()
{
    return FAKE_DATE;
}

void Microseconds(uint32 &hi, uint32 &lo)
{
    // The high half comes first; swapped halves would show, because the two differ.
    hi = FAKE_MICROSECONDS >> 32;
    lo = uint32(FAKE_MICROSECONDS);
}
