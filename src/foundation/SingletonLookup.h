#pragma once

#include <cstdio>
#include <type_traits>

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

// One subsystem a manager binds by its class name: the member it goes to and
// the instance it takes.
template <typename T>
struct NamedSingleton
{
    T*& target;
    T* instance;
    const char* name;
};
template <typename T>
NamedSingleton(T*&, std::type_identity_t<T*>, const char*) -> NamedSingleton<T>;

// Takes each in turn, as a chain of ObtainSingleton calls would; the first
// one missing writes "The <name> singleton pointer could not be obtained."
// and ends the chain with false, leaving the later members as they were.
template <typename... T>
bool ObtainSingletons(const NamedSingleton<T>&... each)
{
    const auto take = [](const auto& one) {
        char missing[96];
        std::snprintf(missing, sizeof(missing), "The %s singleton pointer could not be obtained.", one.name);
        return ObtainSingleton(one.target, one.instance, missing);
    };
    return (take(each) && ...);
}
