// The SCSI Manager. It walks Mac OS through the phases of a bus, gathers the command and its
// buffers on the way, and hands them to the host in one piece at the end.
#pragma once

#include "types.h"

void SCSIInit();
void SCSIExit();

// Every pointer is a Mac address, and its range is checked here, not by the caller.
int16 SCSIReset();
int16 SCSIGet();
int16 SCSISelect(int id);
int16 SCSICmd(int length, uint32 cdb);
int16 SCSIRead(uint32 tib);
int16 SCSIWrite(uint32 tib);
int16 SCSIComplete(uint32 timeout, uint32 msg_addr, uint32 stat_addr);
uint16 SCSIStat();
bool SCSIMgrBusy();

// The host half.

bool scsi_is_target_present(int id);

// Chooses the unit for the next command. False if it cannot be used.
bool scsi_set_target(int id, int lun);

// Takes a copy of the next command, which has 6, 10 or 12 bytes.
void scsi_set_cmd(int length, uint8 *cdb);

// Runs the command, with its data spread over the segments, and stores the device's status.
bool scsi_send_cmd(uint32 data_length, bool reading, int sg_size, uint8 **sg_ptr, uint32 *sg_len,
                   uint16 *stat, uint32 timeout);
