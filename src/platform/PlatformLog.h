// The trace log as the platform layer sees it: a table of operations that the
// log above this layer installs when it starts (SetLogSink). With no sink, or a
// sink whose active() answers false, every line goes nowhere at the cost of a
// test, as the log itself behaves when its folder is missing.
//
// The macros mirror the log's own: PLATFORM_TRACE_FUNCTION() writes the entry
// line and, at the end of the scope, the exit line (only when the entry line
// was written); PLATFORM_TRACE_FAILURE() writes the failure line;
// PLATFORM_LOG_MESSAGE writes its text as it stands; PLATFORM_LOG_FORMAT takes
// a literal format checked by the compiler. Lines longer than 511 bytes are cut.
#pragma once

namespace platform {

struct LogSink
{
    bool (*active)();
    void (*write)(const char* file, int line, const char* text);
    void (*enter)(const char* file, int line, const char* function);
    void (*leave)(const char* file, int line);
    void (*fail)(const char* file, int line);
};

// `sink` must outlive its use; null removes it. Gives the sink it replaces.
const LogSink* SetLogSink(const LogSink* sink);

bool LogActive();
void LogText(const char* file, int line, const char* text);
void LogFormat(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

class LogTraceScope
{
public:
    LogTraceScope(const char* file, int line, const char* function);
    ~LogTraceScope();
    void Fail(int failLine) const;
    LogTraceScope(const LogTraceScope&) = delete;
    LogTraceScope& operator=(const LogTraceScope&) = delete;

private:
    const char* file;
    int line;
    bool entered = false;
};

} // namespace platform

#define PLATFORM_TRACE_FUNCTION() platform::LogTraceScope orvexPlatformTraceScope_(__FILE__, __LINE__, __func__)
#define PLATFORM_TRACE_FAILURE() orvexPlatformTraceScope_.Fail(__LINE__)

#define PLATFORM_LOG_MESSAGE(message)                                          \
    do {                                                                       \
        if (platform::LogActive())                                             \
            platform::LogText(__FILE__, __LINE__, (message));                  \
    } while (0)

#define PLATFORM_LOG_FORMAT(...)                                               \
    do {                                                                       \
        if (platform::LogActive())                                             \
            platform::LogFormat(__FILE__, __LINE__, __VA_ARGS__);              \
    } while (0)
