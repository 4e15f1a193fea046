/*
 * Writes a plain text log with an indented trace of the function calls, through the one current
 * Logger that Logger::logger points to. Initialize has to succeed before OpenLogFile can create a
 * file; until then the writing calls return without output. The formatting overloads fill a fixed
 * stack buffer and pass it to WriteLine, which adds the nesting prefix, source position and
 * current function and hands the line to WriteRaw. FunctionEntry and FunctionExit must be paired,
 * since they keep the depth, prefix and name stack that WriteLine and Assert read. That state has
 * no lock, so WriteFromAnyThread stays clear of it.
 */
#include "Logger.h"

#include "PlatformFolders.h"
#include "PlatformLog.h"
#include "PlatformSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ORVEX_BUILD_DATE
// Without a value from the build, this is the day this one source file was compiled, which an
// incremental build can leave older than the rest of the program.
#define ORVEX_BUILD_DATE __DATE__
#endif
#ifndef ORVEX_BUILD_TIME
#define ORVEX_BUILD_TIME __TIME__
#endif
#ifndef ORVEX_VERSION_MAJOR
// The check above covers all four macros: a build that defines the major number must define the
// other three too, or WriteHeader does not compile.
#define ORVEX_VERSION_MAJOR 1
#define ORVEX_VERSION_MINOR 0
#define ORVEX_VERSION_PATCH 0
#define ORVEX_VERSION_STRING "1.0.0"
#endif

// Set to null at compile time, so it is ready before the constructor of logFile below stores its
// own address here.
Logger* Logger::logger = nullptr;
Logger logFile;

namespace {

const char kLogFolderName[] = "Log Files";

// Copies at most size-1 bytes and always terminates.
void CopyText(char* destination, size_t size, const char* source)
{
    // With no room even for the terminator, the destination is left untouched.
    if (size == 0)
        return;
    if (source == nullptr)
        source = "";
    size_t length = std::strlen(source);
    // For a size of 4 and the source "abcdef", length falls from 6 to 3: "abc" is copied and the
    // terminator goes to index 3.
    if (length >= size)
        length = size - 1;
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

bool IsDirectory(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
    // examined counts as none.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The platform layer writes into the current log through this table.
const platform::LogSink kPlatformLogSink = {
    []() { return LoggerActive(); },
    [](const char* file, int line, const char* text) { Logger::logger->WriteToLogFile(file, line, text); },
    [](const char* file, int line, const char* function) { Logger::logger->FunctionEntry(file, line, function); },
    [](const char* file, int line) {
        // A traced scope can end after the Logger's destructor has cleared the pointer, so the
        // exit checks it again.
        if (Logger::logger != nullptr)
            Logger::logger->FunctionExit(file, line);
    },
    [](const char* file, int line) { Logger::logger->FunctionFailed(file, line); },
};

} // namespace

Logger::Logger()
{
    // The Logger constructed last becomes the current one.
    logger = this;
    platform::SetLogSink(&kPlatformLogSink);
}

Logger::~Logger()
{
    if (logFileDescriptor >= 0)
        ::close(logFileDescriptor);
    logFileDescriptor = -1;
    logging = 0;
    // A Logger that has since been replaced as the current one must not clear its successor's
    // pointer.
    if (logger == this)
        logger = nullptr;
}

bool Logger::Initialize(const char* name)
{
    return Initialize(name, platform::ApplicationFolder());
}

bool Logger::Initialize(const char* name, const std::string& applicationFolder)
{
    // Both paths are emptied before the checks, so a failed call does not leave the folders of an
    // earlier one in use.
    applicationFolderPath.clear();
    logFolderPath.clear();
    if (name == nullptr)
        return false;
    // Only the pointer is kept and WriteHeader reads it later, so the caller's text must stay
    // alive until the log has been opened.
    programName = name;
    if (applicationFolder.empty())
        return false;
    applicationFolderPath = applicationFolder;
    logFolderPath = applicationFolder + "/" + kLogFolderName;
    initialized = 1;
    return true;
}

bool Logger::CreateLogFile()
{
    // Creates nothing: it answers whether Initialize succeeded and the log folder exists. The file
    // itself is made by OpenLogFile, which does not make the folder either.
    return initialized != 0 && IsDirectory(logFolderPath);
}

bool Logger::OpenLogFile()
{
    if (initialized == 0)
        return false;
    // An open log is kept as it is, without a second header.
    if (logFileDescriptor >= 0)
        return true;

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // localtime_r counts years from 1900 and months from 0.
    int year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
    int hour = local.tm_hour, minute = local.tm_min, second = local.tm_sec;

    if (!IsDirectory(logFolderPath))
        return false;

    char name[64];
    // The zero padding gives each part a fixed width, so names sort by time: 9 hours, 5 minutes
    // and 7 seconds become "090507".
    std::snprintf(name, sizeof(name), "Log %02d%02d%02d %02d%02d%02d", year, month, day, hour, minute, second);

    // A second run within the same second gets its own file (" 2", " 3", ...)
    // instead of writing over the start of the first one's log.
    int descriptor = -1;
    std::string path;
    for (int attempt = 1; attempt <= 100 && descriptor < 0; ++attempt)
    {
        path = logFolderPath + "/" + name;
        if (attempt > 1)
            path += " " + std::to_string(attempt);
        // O_EXCL makes the existence check and the creation one step, so two runs cannot take the
        // same name. O_CLOEXEC keeps the descriptor out of programs started with exec.
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a name already taken is worth another attempt; a missing permission or a full disk
        // would fail the same way under the next name.
        if (descriptor < 0 && errno != EEXIST)
            return false;
    }
    if (descriptor < 0)
        return false;

    // The descriptor and the flag are set before WriteHeader, whose writes are dropped while the
    // Logger is not logging.
    logFileDescriptor = descriptor;
    logFilePath = path;
    logging = 1;
    WriteHeader(year, month, day, hour, minute, second);
    return true;
}

void Logger::WriteHeader(int year, int month, int day, int hour, int minute, int second)
{
    // One buffer serves each formatted line in turn. The lines go out through the plain overload,
    // so they carry no nesting prefix or source position.
    char text[kTextSize];
    std::snprintf(text, sizeof(text), "%s: Log file for %d/%d/%d %d:%d:%d\n\n",
                  programName != nullptr ? programName : "", year, month, day, hour, minute, second);
    WriteToLogFile(text);
    std::snprintf(text, sizeof(text), "Compilation date: %s\n", ORVEX_BUILD_DATE);
    WriteToLogFile(text);
    std::snprintf(text, sizeof(text), "Compilation time: %s\n\n", ORVEX_BUILD_TIME);
    WriteToLogFile(text);

    // The version block of the program, from the build.
    std::snprintf(text, sizeof(text), "Major revision .......... %d\n", ORVEX_VERSION_MAJOR);
    WriteToLogFile(text);
    std::snprintf(text, sizeof(text), "Minor revision .......... %d\n", ORVEX_VERSION_MINOR);
    WriteToLogFile(text);
    std::snprintf(text, sizeof(text), "Bug revision ............ %d\n", ORVEX_VERSION_PATCH);
    WriteToLogFile(text);
    std::snprintf(text, sizeof(text), "Revision stage .......... Final (0x%02X)\n", 0x80);
    WriteToLogFile(text);
    std::snprintf(text, sizeof(text), "Non-released revision ... %d\n", 0);
    WriteToLogFile(text);
    std::snprintf(text, sizeof(text), "Country code ............ %d\n", 0);
    WriteToLogFile(text);
    std::snprintf(text, sizeof(text), "Version string........... %s\n", ORVEX_VERSION_STRING);
    WriteToLogFile(text);
    WriteToLogFile("\n\n");

    platform::SystemFacts facts = platform::ReadSystemFacts();
    // Each fact is printed only if the platform layer could read it, so a missing line means
    // unknown rather than zero.
    if (facts.haveComputerModel)
    {
        std::snprintf(text, sizeof(text), "Computer model .......... %s\n", facts.computerModel.c_str());
        WriteToLogFile(text);
    }
    if (facts.haveProcessor)
    {
        std::snprintf(text, sizeof(text), "CPU type ................ %s\n", facts.processorName.c_str());
        WriteToLogFile(text);
    }
    if (facts.haveMemory)
    {
        // Megabytes are units of 1024 * 1024 bytes: 1572864 bytes print as 1.50 MB.
        std::snprintf(text, sizeof(text), "Ram size (logical) ...... %0.2f MB (%llu bytes)\n",
                      static_cast<double>(facts.logicalMemoryBytes) / 1024.0 / 1024.0,
                      static_cast<unsigned long long>(facts.logicalMemoryBytes));
        WriteToLogFile(text);
        std::snprintf(text, sizeof(text), "Ram size (physical) ..... %0.2f MB (%llu bytes)\n",
                      static_cast<double>(facts.physicalMemoryBytes) / 1024.0 / 1024.0,
                      static_cast<unsigned long long>(facts.physicalMemoryBytes));
        WriteToLogFile(text);
    }
    if (facts.haveProcessorSpeed)
    {
        // The cast drops the fraction instead of rounding: 2899990000 Hz print as 2899 MHz.
        std::snprintf(text, sizeof(text), "CPU speed ............... %lld MHz (%lld Hz)\n",
                      static_cast<long long>(static_cast<double>(facts.processorHertz) * 0.000001),
                      static_cast<long long>(facts.processorHertz));
        WriteToLogFile(text);
    }
    if (facts.haveSystemVersion)
    {
        std::snprintf(text, sizeof(text), "System version .......... 0x%08X\n", facts.systemVersion);
        WriteToLogFile(text);
        std::snprintf(text, sizeof(text), "System name ............. %s\n", facts.systemName.c_str());
        WriteToLogFile(text);
    }
    WriteToLogFile("\n");
}

void Logger::CloseLogFile()
{
    if (logging != 0 && logFileDescriptor >= 0)
        ::close(logFileDescriptor);
    // With the descriptor back at -1, OpenLogFile can start a new file. The paths, call depth and
    // prefix are kept.
    logFileDescriptor = -1;
    logging = 0;
}

void Logger::WriteRaw(const char* text, size_t length)
{
    if (!IsLogging() || text == nullptr)
        return;
    // Write failures are ignored: the log must never stop the game.
    while (length > 0)
    {
        ssize_t written = ::write(logFileDescriptor, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        // write may take only part of the text: if 60 of 100 bytes went out, the next pass starts
        // at byte 60 with 40 left.
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void Logger::WriteToLogFile(const char* text)
{
    if (!IsLogging() || text == nullptr)
        return;
    // No newline is added; the caller's text brings its own.
    WriteRaw(text, std::strlen(text));
}

void Logger::WriteLine(const char* file, int line, const char* message)
{
    if (!IsLogging())
        return;
    char text[3 * kTextSize];
    // Functions nested this deep have no row in stackedNames, so the line states the limit in
    // place of a name.
    if (depth >= kMaxDepth)
    {
        std::snprintf(text, sizeof(text), "%s%-24s [%4d]: Nested Function >= %d: %s\n",
                      nestingPrefix, file != nullptr ? file : "", line, kMaxDepth, message != nullptr ? message : "");
    }
    else
    {
        const char* name = depth >= 0 ? stackedNames[depth] : "";
        std::snprintf(text, sizeof(text), "%s%-24s [%4d]: %-24s: %s\n",
                      nestingPrefix, file != nullptr ? file : "", line, name, message != nullptr ? message : "");
    }
    size_t length = std::strlen(text);
    // A line cut by the buffer still ends with its newline.
    if (length == sizeof(text) - 1 && text[length - 1] != '\n')
        text[length - 1] = '\n';
    WriteRaw(text, length);
}

void Logger::WriteFromAnyThread(const char* file, int line, const char* message) const
{
    if (!IsLogging())
        return;
    char text[2 * kTextSize];
    // snprintf returns the length the whole line would have had, not what fitted; a count of at
    // least the buffer size therefore means the line was cut.
    const int length = std::snprintf(text, sizeof(text), "%s [%4d]: %s\n", file != nullptr ? file : "", line,
                                     message != nullptr ? message : "");
    if (length <= 0)
        return;
    size_t count = static_cast<size_t>(length);
    // A line cut by the buffer still ends with its newline.
    if (count >= sizeof(text))
    {
        count = sizeof(text) - 1;
        text[count - 1] = '\n';
    }
    // One write of the whole line: lines of two threads never mix.
    ssize_t written = 0;
    // Only an interrupted write that wrote nothing is repeated. A partial one is not continued,
    // because the rest could land behind another thread's line.
    do
        written = ::write(logFileDescriptor, text, count);
    while (written < 0 && errno == EINTR);
}

void Logger::WriteToLogFile(const char* file, int line, const char* message)
{
    if (!IsLogging())
        return;
    char text[kTextSize];
    // A null message becomes an empty one, and a long one is cut here, which leaves WriteLine's
    // larger buffer room for the prefix and position.
    CopyText(text, sizeof(text), message);
    WriteLine(file, line, text);
}

void Logger::WriteToLogFile(const char* file, int line, const char* format, long value)
{
    if (!IsLogging() || format == nullptr)
        return;
    char text[kTextSize];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format must hold a single conversion for a long, such as %ld; with the warning switched
    // off the compiler does not check it.
    std::snprintf(text, sizeof(text), format, value);
#pragma GCC diagnostic pop
    WriteLine(file, line, text);
}

void Logger::WriteToLogFile(const char* file, int line, const char* format, const char* value)
{
    if (!IsLogging() || format == nullptr)
        return;
    char text[kTextSize];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Passing null for %s is undefined, so a visible text replaces it.
    std::snprintf(text, sizeof(text), format, value != nullptr ? value : "(null)");
#pragma GCC diagnostic pop
    WriteLine(file, line, text);
}

void Logger::WriteFormatted(const char* file, int line, const char* format, ...)
{
    if (!IsLogging() || format == nullptr)
        return;
    char text[kTextSize];
    va_list arguments;
    va_start(arguments, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The arguments must match the format exactly as for printf; text beyond the buffer is cut.
    std::vsnprintf(text, sizeof(text), format, arguments);
#pragma GCC diagnostic pop
    va_end(arguments);
    WriteLine(file, line, text);
}

void Logger::FunctionEntry(const char* file, int line, const char* name)
{
    if (!IsLogging())
        return;
    WriteToLogFile("\n");
    // Depth and prefix grow before the entry line is written, so that line already appears at the
    // new function's level.
    ++depth;
    size_t prefixLength = std::strlen(nestingPrefix);
    // The four characters and their terminator must fit. Once the prefix is full it stops growing,
    // while depth goes on counting.
    if (prefixLength + 4 < sizeof(nestingPrefix))
        std::memcpy(nestingPrefix + prefixLength, " -> ", 5);
    char message[kTextSize];
    // Deeper calls are counted but not stored, so their exits still balance.
    if (depth < kMaxDepth)
    {
        CopyText(stackedFiles[depth], kTextSize, file);
        stackedLines[depth] = line;
        std::snprintf(stackedNames[depth], kTextSize, "%s()", name != nullptr ? name : "");
        std::snprintf(message, sizeof(message), "Function Entry: %s", stackedNames[depth]);
    }
    else
    {
        std::snprintf(message, sizeof(message), "Function Entry: %s()", name != nullptr ? name : "");
    }
    WriteLine(file, line, message);
}

void Logger::FunctionExit(const char* file, int line)
{
    if (IsLogging())
    {
        char message[kTextSize];
        std::snprintf(message, sizeof(message), "Function Exit:  %s",
                      depth >= 0 && depth < kMaxDepth ? stackedNames[depth] : "");
        // Written before depth and prefix shrink, so the line still shows the function that is
        // ending.
        WriteLine(file, line, message);
        // The prefix is cut to the length that belongs to the depth before this one; at depth 0 it
        // is emptied. A prefix that stopped growing may already be shorter and is then left alone.
        size_t keep = depth > 0 ? static_cast<size_t>(depth) * static_cast<size_t>(prefixUnit) : 0;
        if (keep < std::strlen(nestingPrefix))
            nestingPrefix[keep] = '\0';
        if (depth > 0)
            --depth;
    }
    WriteToLogFile("\n");
}

void Logger::FunctionFailed(const char* file, int line)
{
    // Only adds a line: depth and prefix stay as they are, and the function still needs its
    // FunctionExit.
    WriteLine(file, line, "ERROR: Function ended unsuccessfully.");
}

void Logger::Assert(const char* file, int line, const char* errorText)
{
    // Only reports; the program continues after it.
    if (!IsLogging())
        return;
    const char* path = file != nullptr ? file : "";
    const char* error = errorText != nullptr ? errorText : "";
    char block[4 * kTextSize];
    // The function is named only when depth has a stored, non-empty row.
    if (depth < 0 || depth >= kMaxDepth || stackedNames[depth][0] == '\0')
        std::snprintf(block, sizeof(block),
                      "\nERROR: ASSERT Encountered:\n  File:     %s\n  Function: Unknown\n  Line:     %d\n  Error:    %s\n",
                      path, line, error);
    else
        std::snprintf(block, sizeof(block),
                      "\nERROR: ASSERT Encountered:\n  File:     %s\n  Function: %s\n  Line:     %d\n  Error:    %s\n",
                      path, stackedNames[depth], line, error);
    WriteToLogFile(block);
    if (depth > 0)
    {
        WriteToLogFile("  Functions called:\n");
        // The current function was named above, so the list stops before it: at depth 2 it shows
        // rows 0 and 1, outermost first. Beyond the limit it shows all kMaxDepth stored rows, and
        // the deeper calls are absent.
        int last = depth < kMaxDepth ? depth : kMaxDepth;
        for (int i = 0; i < last; ++i)
        {
            std::snprintf(scratchText, sizeof(scratchText), "    %2d: %-24s :: %-24s (line %4d)\n",
                          i, stackedFiles[i], stackedNames[i], stackedLines[i]);
            WriteToLogFile(scratchText);
        }
    }
    WriteToLogFile("\n");
}

void Logger::AddErrorSummary(const char* file, int line, const char* message)
{
    // The first kMaxErrors messages are kept and later ones dropped. Messages are collected even
    // while no log is open.
    if (errorCount >= kMaxErrors)
        return;
    std::snprintf(errorSummaries[errorCount], kErrorSize, "%s:  Line %4d:  %s",
                  file != nullptr ? file : "", line, message != nullptr ? message : "");
    ++errorCount;
}

const char* Logger::ErrorSummary(int index) const
{
    // Null past the last entry lets a caller count up from 0 until it gets null. The returned text
    // belongs to the Logger and must not be freed.
    if (index < 0 || index >= errorCount)
        return nullptr;
    return errorSummaries[index];
}
