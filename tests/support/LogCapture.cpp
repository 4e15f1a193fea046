/*
 * Runs a test's log through a Logger of its own and reads it back as text. The constructor
 * remembers Logger::logger, makes the test's Logger and opens its file in a temporary folder; the
 * destructor undoes this in reverse. Content reads the file afresh on each call, and Contains and
 * Count search that text. MissingReferenceLines is separate: it works on a string, whichever log
 * that came from.
 */
#include "LogCapture.h"

#include <algorithm>
#include <stdexcept>

#include "Logger.h"

LogCapture::LogCapture()
{
    // Taken before the Logger below is made, so that the pointer put back is the one from before
    // the test.
    saved = Logger::logger;
    log = std::make_unique<Logger>();
    folder.MakeFolder("Log Files");
    if (!log->Initialize("Orvex Saltra", folder.Path()) || !log->OpenLogFile())
        throw std::runtime_error("the test log could not be opened");
}

LogCapture::~LogCapture()
{
    // The file is closed here because the folder holding it, a member, is destroyed only after
    // this body.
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
    // The search resumes after each match, so overlaps are not counted: "aa" occurs twice in
    // "aaaa".
    for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + text.size()))
        count++;
    return count;
}

namespace {

// The end of "<digits>." at `at` within [at, limit), or npos.
size_t NumberAndStopEnd(const std::string& text, size_t at, size_t limit)
{
    // With "12." at 5 and limit 8, end stops at 7 and 8 is returned; with limit 7 the stop lies
    // outside and the result is npos.
    size_t end = at;
    while (end < limit && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end > at && end < limit && text[end] == '.' ? end + 1 : std::string::npos;
}

} // namespace

std::vector<std::string> MissingReferenceLines(const std::string& content, bool spriteImages)
{
    static const std::string kStart = "Could not get ";
    static const std::string kSprite = "Could not get sprite image for image resource ";
    static const std::string kID = " ID ";
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = content.find(kStart, at)) != std::string::npos)
    {
        // A last line without a newline gives npos here and so ends at the end of the text.
        const size_t lineEnd = std::min(content.find('\n', at), content.size());
        size_t end = std::string::npos;
        // The first " ID <digits>." of the line, the text before it being anything.
        for (size_t id = content.find(kID, at + kStart.size() - 1); id != std::string::npos && id < lineEnd;
             id = content.find(kID, id + 1))
        {
            end = NumberAndStopEnd(content, id + kID.size(), lineEnd);
            if (end != std::string::npos)
                break;
        }
        // The sprite form has no " ID " before its number, so it is tried only when the line gave
        // no match above.
        if (end == std::string::npos && spriteImages && content.compare(at, kSprite.size(), kSprite) == 0)
            end = NumberAndStopEnd(content, at + kSprite.size(), lineEnd);
        if (end == std::string::npos)
        {
            // One character on, not one line on, so a second start later in the same line is still
            // found.
            ++at;
            continue;
        }
        lines.push_back(content.substr(at, end - at));
        at = end;
    }
    return lines;
}
