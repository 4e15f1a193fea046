// The score library's diagnostics in the game: while routed, the library's
// lines (of the caller's thread and of a context's worker, "CFStream error
// occurred!" among them) are in the trace log as the library wrote them, and
// standard output stays empty.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "LogCapture.h"
#include "ScoreLibraryLog.h"
#include "Tallyhold.h"

namespace {

// A configuration whose server no one answers: port 1 of the loopback.
const char kUnreachableServer[] = "<tallyhold><game name=\"Orvex Saltra\" id=\"7\">"
                                  "<server timeout=\"5\" connecttimeout=\"5\" plainhttp=\"allow\">"
                                  "http://127.0.0.1:1/</server><scoreboards/></game></tallyhold>";

int32_t PollToEnd(TYContextHandle handle)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int32_t result = TYACheckOperation(handle);
    while (result == TY_RUNNING && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        result = TYACheckOperation(handle);
    }
    return result;
}

} // namespace

TEST(ScoreLibraryLog, TheLibrarysLinesGoToTheTraceLogAsWrittenAndNotToStandardOutput)
{
    LogCapture log;
    RouteScoreLibraryDiagnostics();
    testing::internal::CaptureStdout();
    TYContextHandle handle = TYInitializeContext(nullptr);
    ASSERT_NE(handle, nullptr);
    // A line of the caller's thread...
    EXPECT_EQ(TYConfigureScoring(handle, "not a configuration"), TY_XML_PARSE_FAILED);
    ASSERT_EQ(TYConfigureScoring(handle, kUnreachableServer), TY_SUCCESS);
    // ...and the worker's, the transfer failing at once.
    ASSERT_EQ(TYAIdentifyUser(handle, "Tern", "pw", "t@example.org", 1), 0);
    EXPECT_EQ(PollToEnd(handle), TY_TRANSFER_FAILED);
    TYDestroyContext(handle);
    StopRoutingScoreLibraryDiagnostics();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    for (const char* line : {"Tallyhold configuration did not parse", "worker thread launched",
                             "CFStream error occurred!", "worker thread exiting"})
        EXPECT_EQ(log.Count(std::string(": ") + line + "\n"), 1u) << line << "\n" << log.Content();

    // Stopped, the library writes on standard output again, and the log hears nothing more.
    const std::string before = log.Content();
    testing::internal::CaptureStdout();
    TYContextHandle again = TYInitializeContext(nullptr);
    TYDestroyContext(again);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("worker thread launched\n"), std::string::npos);
    EXPECT_EQ(log.Content(), before);
}
