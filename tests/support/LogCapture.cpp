#include "LogCapture.h"

LogCapture::LogCapture() : saved(Logger::logger)
{
    folder.MakeFolder("Log Files");
    log = std::make_unique<Logger>();
    Logger::logger = log.get();
    log->Initialize("Orvex Saltra", folder.Path());
    log->OpenLogFile();
}

LogCapture::~LogCapture()
{
    log->CloseLogFile();
    log.reset();
    Logger::logger = saved;
}

std::string LogCapture::Text() const
{
    return TempFolder::ReadFile(log->LogFilePath());
}

bool LogCapture::Contains(const std::string& text) const
{
    return Text().find(text) != std::string::npos;
}
