// The debug text screen, which on a desktop is standard error, and the crash handler.
#pragma once

#include <psptypes.h>

inline void pspDebugScreenInit() {}
inline void pspDebugScreenSetBackColor(u32 /*colour*/) {}
inline void pspDebugScreenClear() {}

[[gnu::format(printf, 1, 2)]] void pspDebugScreenPrintf(const char *format, ...);

struct PspDebugRegBlock {
    int cause;  // A signal number.
    void *badvaddr;
    bool sent;   // With kill, raise or sigqueue, and not for a fault, so there is no address.
    int sender;  // The number of the process that sent it.
};

using PspDebugErrorHandler = void (*)(PspDebugRegBlock *registers);

// The program dies when the handler returns.
int pspDebugInstallErrorHandler(PspDebugErrorHandler handler);
void pspDebugDumpException(PspDebugRegBlock *registers);
