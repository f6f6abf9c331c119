// The fields of the record in which a 32-bit clean ROM describes a model of Mac. Its pointers are
// offsets from the record itself.
#pragma once

#include "types.h"

constexpr uint32 decoderInfoPtr = 0x00;
constexpr uint32 nuBusInfoPtr = 0x0C;
constexpr uint32 hwCfgWord = 0x10;
constexpr uint32 productKind = 0x12;
constexpr uint32 defaultRSRCs = 0x16;
constexpr uint32 basesValid = 0x18;
constexpr uint32 extValid = 0x1C;
