// Where the Mac's clipboard would meet the host's. The PSP has none.
#pragma once

#include "types.h"

inline void ClipInit() {}
inline void ClipExit() {}

// Mac OS has put data on its clipboard.
inline void PutScrap(uint32 /*type*/, const void * /*data*/, int32 /*length*/) {}
