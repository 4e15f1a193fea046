/*
 * Passes messages and scope marks on to the one sink held in currentSink. The pointer is read anew
 * on each call, so a sink swapped in during a scope receives the rest of that scope's lines.
 */
#include "PlatformLog.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {

const LogSink* currentSink = nullptr;

} // namespace

const LogSink* SetLogSink(const LogSink* sink)
{
    const LogSink* previous = currentSink;
    currentSink = sink;
    return previous;
}

bool LogActive()
{
    return currentSink != nullptr && currentSink->active();
}

void LogText(const char* file, int line, const char* text)
{
    if (LogActive() && text != nullptr)
        currentSink->write(file, line, text);
}

void LogFormat(const char* file, int line, const char* format, ...)
{
    if (!LogActive() || format == nullptr)
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The text lives on this stack frame, so the sink can use it only until write returns.
    std::vsnprintf(text, sizeof(text), format, arguments);
#pragma GCC diagnostic pop
    va_end(arguments);
    currentSink->write(file, line, text);
}

LogTraceScope::LogTraceScope(const char* file, int line, const char* function) : file(file), line(line)
{
    if (LogActive())
    {
        currentSink->enter(file, line, function);
        entered = true;
    }
}

LogTraceScope::~LogTraceScope()
{
    // Does not ask active() again: a scope whose entry was written still gets its exit line after
    // the sink turns inactive.
    if (entered && currentSink != nullptr)
        currentSink->leave(file, line);
}

void LogTraceScope::Fail(int failLine) const
{
    if (LogActive())
        currentSink->fail(file, failLine);
}

} // namespace platform
