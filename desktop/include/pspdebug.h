// The debug text screen, which on a desktop is standard error.
#pragma once

[[gnu::format(printf, 1, 2)]] void pspDebugScreenPrintf(const char *format, ...);
