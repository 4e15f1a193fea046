// A trace log of its own for one test: writes into a "Log Files" folder of a
// temporary application folder, so a test can check the lines a refusal wrote.
// The previous global logger is put back at the end.
#pragma once

#include <memory>
#include <string>

#include "Logger.h"
#include "TempFolder.h"

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged so far.
    std::string Text() const;
    bool Contains(const std::string& text) const;

private:
    Logger* saved = nullptr;
    TempFolder folder;
    std::unique_ptr<Logger> log;
};
