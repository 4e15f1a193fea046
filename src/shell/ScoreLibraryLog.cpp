#include "ScoreLibraryLog.h"

#include <cstdio>

#include "Logger.h"
#include "Tallyhold.h"

namespace {

// Called on the thread that wrote the line: the caller's or a context's worker.
void ToTraceLog(const char* line, int forTheUser, void*)
{
    if (Logger* log = Logger::logger; log != nullptr)
        log->WriteFromAnyThread(__FILE__, __LINE__, line);
    if (forTheUser != 0)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
}

} // namespace

void RouteScoreLibraryDiagnostics()
{
    TYSetDiagnosticHook(&ToTraceLog, nullptr);
}

void StopRoutingScoreLibraryDiagnostics()
{
    TYSetDiagnosticHook(nullptr, nullptr);
}
