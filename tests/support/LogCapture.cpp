#include "LogCapture.h"

#include "Logger.h"

#include <stdexcept>

LogCapture::LogCapture()
{
    saved = Logger::logger;
    log = std::make_unique<Logger>();
    folder.MakeFolder("Log Files");
    if (!log->Initialize("Orvex Saltra", folder.Path()) || !log->OpenLogFile())
        throw std::runtime_error("the test log could not be opened");
}

LogCapture::~LogCapture()
{
    log->CloseLogFile();
    log.reset();
    Logger::logger = saved;
}

std::string LogCapture::Content() const
{
    return TempFolder::ReadFile(log->LogFilePath());
}

bool LogCapture::Contains(const std::string& text) const
{
    return Content().find(text) != std::string::npos;
}

size_t LogCapture::Count(const std::string& text) const
{
    const std::string content = Content();
    size_t count = 0;
    for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + text.size()))
        count++;
    return count;
}
