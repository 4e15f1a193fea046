// Captures the trace log of one test in a temporary folder; the program's own
// logger is put back when the capture ends.
#pragma once

#include "TempFolder.h"

#include <memory>
#include <string>
#include <vector>

class Logger;

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything written so far.
    std::string Content() const;
    // True when the log holds `text`.
    bool Contains(const std::string& text) const;
    // How many times the log holds `text`.
    size_t Count(const std::string& text) const;

private:
    TempFolder folder;
    Logger* saved = nullptr;
    std::unique_ptr<Logger> log;
};

// The missing-reference lines of a log ("Could not get <what> ID <n>."; with
// `spriteImages`, also "Could not get sprite image for image resource <n>."),
// in the order they were written; each line as far as its first full ending.
std::vector<std::string> MissingReferenceLines(const std::string& content, bool spriteImages);
