#include "crash_handler.h"

#include <pspdebug.h>

#include <cstring>

namespace {

PspDebugErrorHandler error_handler;
struct sigaction earlier_actions[NSIG];

// Afterwards the signal takes its usual course: to a core dump, a debugger or a sanitizer.
void on_fault(int signal, siginfo_t *info, void * /*context*/)
{
    sigaction(signal, &earlier_actions[signal], nullptr);
    // Where the signal was sent, the place of the fault's address holds the sender's number.
    const bool sent =
        info->si_code == SI_USER || info->si_code == SI_TKILL || info->si_code == SI_QUEUE;
    PspDebugRegBlock registers{signal, sent ? nullptr : info->si_addr, sent,
                               sent ? info->si_pid : 0};
    error_handler(&registers);

    // A faulting instruction faults again on return. A signal that was sent must be sent again.
    if (info->si_code <= 0)
        std::raise(signal);
}

}  // namespace

int pspDebugInstallErrorHandler(PspDebugErrorHandler handler)
{
    error_handler = handler;
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int signal : FAULT_SIGNALS)
        sigaction(signal, &action, &earlier_actions[signal]);
    return 0;
}

void pspDebugDumpException(PspDebugRegBlock *registers)
{
    if (registers->sent)
        pspDebugScreenPrintf("%s, sent by process %d\n", strsignal(registers->cause),
                             registers->sender);
    else
        pspDebugScreenPrintf("%s at %p\n", strsignal(registers->cause), registers->badvaddr);
}
