// The 68881/68882 floating-point unit, computed in the host's double precision. The line-F handlers
// call these once they have stepped over the words that they pass. Each is given the address of
// its instruction, which an exception that it raises stacks.
#pragma once

#include "types.h"

// The general instructions: arithmetic, FMOVE, FMOVEM and FMOVECR.
void fpp_opp(uint32 opcode, uint16 command, uint32 address);

void fscc_opp(uint32 opcode, uint16 condition, uint32 address);
void fdbcc_opp(uint32 opcode, uint16 condition, uint32 address);
void ftrapcc_opp(uint32 opcode, uint16 condition, uint32 address);
void fbcc_opp(uint32 opcode, uint32 displacement, uint32 address);

void fsave_opp(uint32 opcode, uint32 address);
void frestore_opp(uint32 opcode, uint32 address);
