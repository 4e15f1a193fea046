#pragma once

#include "Logger.h"

// Takes a subsystem's singleton into `target`; when it is not there yet,
// writes `missingText` (at the caller's place in the log) and gives false,
// so that the caller can refuse to start.
//
// The caller's place comes from the compiler built-ins rather than
// std::source_location, which the clang of the fuzz builds cannot provide
// with this standard library.
template <typename T>
bool ObtainSingleton(T*& target, T* instance, const char* missingText, const char* file = __builtin_FILE(),
                     int line = __builtin_LINE())
{
    target = instance;
    if (target == nullptr)
    {
        if (LoggerActive())
            Logger::logger->WriteToLogFile(file, line, missingText);
        return false;
    }
    return true;
}
