// The address of an indexed operand, (d8,An,Xn) or (d8,PC,Xn), from its base and extension word.
#pragma once

#include "types.h"

uint32 get_disp_ea_020(uint32 base, uint32 ext);
