// The display-mode library's diagnostics speak of the old platform's display
// services, which mean nothing to a Linux user: they go to the trace log as
// written (with the place they come from), never to standard output.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "Logger.h"

inline void ModeloomTrace(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

inline void ModeloomTrace(const char* file, int line, const char* format, ...)
{
    if (!LoggerActive())
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Logger::logger->WriteToLogFile(file, line, text);
}

#define ModeloomPrint(...) ModeloomTrace(__FILE__, __LINE__, __VA_ARGS__)
