// The host half of the serial drivers. The PSP offers no serial port, so this one refuses
// everything, and the_serd_port is left empty.
#pragma once

#include "drivers/serial.h"
#include "mac_os.h"

class DSERDPort final : public SERDPort {
public:
    int16 open(uint16 /*config*/) override { return openErr; }
    int16 prime_in(uint32 /*pb*/, uint32 /*dce*/) override { return readErr; }
    int16 prime_out(uint32 /*pb*/, uint32 /*dce*/) override { return writErr; }
    int16 control(uint32 /*pb*/, uint32 /*dce*/, uint16 /*code*/) override { return controlErr; }
    int16 status(uint32 /*pb*/, uint32 /*dce*/, uint16 /*code*/) override { return statusErr; }
    int16 close() override { return noErr; }
};
