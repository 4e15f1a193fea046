// The trace log.
//
// One instance, the global `logFile`; everything else reaches it through
// `Logger::logger`. The log is written only when a folder named "Log Files"
// sits beside the program; otherwise every write costs a flag test.
//
// Tracing: every traced operation opens with TRACE_FUNCTION(), which writes
// the entry line and, when the scope ends, the exit line. On a failing path
// call TRACE_FAILURE() before returning; it writes the standard failure line.
// Messages from data are never used as format strings: LOG_MESSAGE writes its
// text as it stands, LOG_FORMAT takes a literal format checked by the compiler.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

class Logger
{
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kTextSize = 512;
    static constexpr int kMaxErrors = 16;
    static constexpr int kErrorSize = 256;

    static Logger* logger;

    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Locates the application folder and its "Log Files" sub-folder.
    bool Initialize(const char* programName);
    // Test seam: the same, with the folder that stands in for the application's.
    bool Initialize(const char* programName, const std::string& applicationFolder);

    bool OpenLogFile();
    void CloseLogFile();
    // True when the "Log Files" folder exists beside the application; creates nothing.
    bool CreateLogFile();

    void WriteToLogFile(const char* text);
    void WriteToLogFile(const char* file, int line, const char* message);
    void WriteToLogFile(const char* file, int line, const char* format, long value);
    void WriteToLogFile(const char* file, int line, const char* format, const char* text);
    void WriteFormatted(const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // A line from another thread (a library's worker): written whole with one
    // write, without the nesting of the traced functions, which belongs to
    // the main thread. Its caller must stop before the log is closed.
    void WriteFromAnyThread(const char* file, int line, const char* message) const;
    void Assert(const char* file, int line, const char* errorText);

    void FunctionEntry(const char* file, int line, const char* name);
    void FunctionExit(const char* file, int line);
    void FunctionFailed(const char* file, int line);

    // Stored whether or not the log is open; the 17th and later are dropped.
    void AddErrorSummary(const char* file, int line, const char* message);

    bool IsLogging() const { return logging != 0 && logFileDescriptor >= 0; }
    int Depth() const { return depth; }
    const char* NestingPrefix() const { return nestingPrefix; }
    int ErrorCount() const { return errorCount; }
    const char* ErrorSummary(int index) const;
    const std::string& LogFilePath() const { return logFilePath; }
    const std::string& LogFolderPath() const { return logFolderPath; }

private:
    void WriteRaw(const char* text, size_t length);
    void WriteLine(const char* file, int line, const char* message);
    void WriteHeader(int year, int month, int day, int hour, int minute, int second);

    int32_t initialized = 0;
    int32_t logging = 0;
    const char* programName = nullptr;
    int logFileDescriptor = -1;
    char scratchText[kTextSize] = {};
    char stackedFiles[kMaxDepth][kTextSize] = {};
    int32_t stackedLines[kMaxDepth] = {};
    char stackedNames[kMaxDepth][kTextSize] = {};
    char nestingPrefix[kTextSize] = {};
    int32_t depth = -1;
    int32_t prefixUnit = 4;
    int32_t errorCount = 0;
    char errorSummaries[kMaxErrors][kErrorSize] = {};
    std::string applicationFolderPath;
    std::string logFolderPath;
    std::string logFilePath;
};

extern Logger logFile;

// Writes the entry line on construction and the exit line when the scope ends.
class TraceScope
{
public:
    TraceScope(const char* file, int line, const char* name) : file(file), line(line)
    {
        Logger* log = Logger::logger;
        if (log != nullptr && log->IsLogging())
        {
            log->FunctionEntry(file, line, name);
            entered = true;
        }
    }
    ~TraceScope()
    {
        Logger* log = Logger::logger;
        if (entered && log != nullptr)
            log->FunctionExit(file, line);
    }
    void Fail(int failLine) const
    {
        Logger* log = Logger::logger;
        if (log != nullptr && log->IsLogging())
            log->FunctionFailed(file, failLine);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const char* file;
    int line;
    bool entered = false;
};

inline bool LoggerActive()
{
    return Logger::logger != nullptr && Logger::logger->IsLogging();
}

// Whether `given` is there; when it is not, `missing` is written (at the
// caller's place in the log): the opening check of a step handed a pointer.
inline bool GivenOrLogged(const void* given, const char* missing, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE())
{
    if (given != nullptr)
        return true;
    if (LoggerActive())
        Logger::logger->WriteToLogFile(file, line, missing);
    return false;
}

#define TRACE_FUNCTION() TraceScope orvexTraceScope_(__FILE__, __LINE__, __func__)
#define TRACE_FAILURE() orvexTraceScope_.Fail(__LINE__)

#define LOG_MESSAGE(message)                                                   \
    do {                                                                       \
        if (LoggerActive())                                                    \
            Logger::logger->WriteToLogFile(__FILE__, __LINE__, (message));     \
    } while (0)

#define LOG_FORMAT(...)                                                        \
    do {                                                                       \
        if (LoggerActive())                                                    \
            Logger::logger->WriteFormatted(__FILE__, __LINE__, __VA_ARGS__);   \
    } while (0)

#define LOG_ASSERT(text)                                                       \
    do {                                                                       \
        if (LoggerActive())                                                    \
            Logger::logger->Assert(__FILE__, __LINE__, (text));                \
    } while (0)

#define LOG_ERROR_SUMMARY(message)                                             \
    do {                                                                       \
        if (Logger::logger != nullptr)                                         \
            Logger::logger->AddErrorSummary(__FILE__, __LINE__, (message));    \
    } while (0)
