// The 68881/68882 floating-point unit, computed in the host's double precision. The line-F handlers
// call these once they have stepped over the words that they pass.
#pragma once

#include "types.h"

// The general instructions: arithmetic, FMOVE, FMOVEM and FMOVECR.
void fpp_opp(uint32 opcode, uint16 command);

void fscc_opp(uint32 opcode, uint16 condition);
void fdbcc_opp(uint32 opcode, uint16 condition);

// oldpc is the address of the condition word.
void ftrapcc_opp(uint32 opcode, uint32 oldpc);

// pc is the address of the displacement.
void fbcc_opp(uint32 opcode, uint32 pc, uint32 displacement);

void fsave_opp(uint32 opcode);
void frestore_opp(uint32 opcode);
