// The display-mode library writes its diagnostics to standard output, never to
// the game's trace log (it uses no other subsystem of the game).
#pragma once

#include <cstdarg>
#include <cstdio>

inline void ModeloomPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void ModeloomPrint(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
