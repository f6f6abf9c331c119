#include "rom/driver_image.h"

#include "mac_os.h"

namespace {

constexpr uint16 noQueueBit = 9;

// clang-format off
constexpr uint16 COMPLETION[] = {
    0x3228, ioTrap,      //         MOVE.W  ioTrap(A0),D1
    0x0801, noQueueBit,  //         BTST    #noQueueBit,D1
    BEQ_S | 12,          //         BEQ.S   queued
    0x4A40,              //         TST.W   D0
    BLE_S | 2,           //         BLE.S   store
    0x4240,              //         CLR.W   D0
    0x3140, ioResult,    // store:  MOVE.W  D0,ioResult(A0)
    RTS,
    0x4A40,              // queued: TST.W   D0
    BLE_S | 4,           //         BLE.S   done
    0x4240,              //         CLR.W   D0
    RTS,
    0x2F38, JIODone,     // done:   MOVE.L  JIODone,-(A7)
    RTS,
};
// clang-format on

}  // namespace

DriverImage::DriverImage(CodeWriter &code, uint16 flags, std::string_view name)
    : code_(code), start_(code.position())
{
    code_.put(flags, 0, 0, 0);  // No delay, event mask or menu.
    code_.at(start_).skip(drvrName).put_byte(name.size()).put_text(name);
}

CodeWriter &DriverImage::begin(DriverEntry entry)
{
    if ((code_.position() - start_) % 2 != 0)
        code_.put_byte(0);
    const uint32 routine = code_.position();
    return code_.at(start_ + entry).put(routine - start_).at(routine);
}

void DriverImage::branch_to_completion(uint16 branch)
{
    branches_[branch_count_++] = code_.put(branch).position();
}

void DriverImage::complete()
{
    branch_to_completion(BRA_S);
}

void DriverImage::complete_unless_killing()
{
    code_.put(0x0C68, killCode, csCode);  // CMPI.W #killCode,csCode(A0)
    branch_to_completion(BNE_S);
    code_.put(RTS);
}

void DriverImage::put_completion()
{
    const uint32 target = code_.position();
    for (const uint32 after_branch : std::span(branches_).first(branch_count_))
        code_.at(after_branch - 1).put_byte(target - after_branch);
    code_.at(target).put_words(COMPLETION);
}

void DriverImage::put_refusing_close()
{
    begin(drvrClose).put(moveq(closErr, 0), RTS);
}
