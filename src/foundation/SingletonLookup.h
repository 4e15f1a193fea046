#pragma once

#include <source_location>

#include "Logger.h"

// Takes a subsystem's singleton into `target`; when it is not there yet,
// writes `missingText` (at the caller's place in the log) and gives false,
// so that the caller can refuse to start.
template <typename T>
bool ObtainSingleton(T*& target, T* instance, const char* missingText,
                     const std::source_location& where = std::source_location::current())
{
    target = instance;
    if (target == nullptr)
    {
        if (LoggerActive())
            Logger::logger->WriteToLogFile(where.file_name(), static_cast<int>(where.line()), missingText);
        return false;
    }
    return true;
}
