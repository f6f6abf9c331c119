// How a desktop reports what on a PSP is a processor exception.
#pragma once

#include <csignal>

constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
