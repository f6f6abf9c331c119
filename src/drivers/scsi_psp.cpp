// The host half of the SCSI Manager. A PSP has no SCSI devices, so the bus is empty.
#include "drivers/scsi.h"

bool scsi_is_target_present(int /*id*/)
{
    return false;
}

bool scsi_set_target(int /*id*/, int /*lun*/)
{
    return false;
}

void scsi_set_cmd(int /*length*/, uint8 * /*cdb*/) {}

bool scsi_send_cmd(uint32 /*data_length*/, bool /*reading*/, int /*sg_size*/, uint8 ** /*sg_ptr*/,
                   uint32 * /*sg_len*/, uint16 * /*stat*/, uint32 /*timeout*/)
{
    return false;
}
