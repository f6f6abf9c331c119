/*
 * Passes its variable arguments on to vfprintf, which writes to stderr.
 */
#include <pspdebug.h>

#include <cstdarg>
#include <cstdio>

void pspDebugScreenPrintf(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}
