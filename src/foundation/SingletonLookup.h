#pragma once

#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#include "Logger.h"

// The place of a call, for the log line of a missing singleton. Where the
// standard library has no std::source_location for the compiler in use (clang
// 14 with this library, which the fuzz targets build with), the compiler's
// own built-ins give the same.
#if defined(__cpp_lib_source_location)
using CallPlace = std::source_location;
#else
struct CallPlace
{
    const char* fileName;
    unsigned lineNumber;
    static constexpr CallPlace current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE())
    {
        return CallPlace{file, line};
    }
    constexpr const char* file_name() const { return fileName; }
    constexpr unsigned line() const { return lineNumber; }
};
#endif

// Takes a subsystem's singleton into `target`; when it is not there yet,
// writes `missingText` (at the caller's place in the log) and gives false,
// so that the caller can refuse to start.
template <typename T>
bool ObtainSingleton(T*& target, T* instance, const char* missingText,
                     const CallPlace& where = CallPlace::current())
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
