/*
 * Checks the log macros through a sink that writes each call down as a line of text. The fixture
 * installs that sink before a test and puts the earlier one back afterwards; the tests run small
 * traced functions and compare the recorded lines. The record and the on/off switch are static,
 * shared by the sink and the tests.
 */
#include "PlatformLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A sink that records what reaches it, as "kind:detail" lines.
struct RecordingSink
{
    static inline bool active = true;
    static inline std::vector<std::string> lines;

    // The lambdas capture nothing, so all they read or record has to be static.
    static constexpr platform::LogSink kSink = {
        []() { return active; },
        [](const char*, int, const char* text) { lines.push_back(std::string("write:") + text); },
        [](const char*, int, const char* function) { lines.push_back(std::string("enter:") + function); },
        [](const char*, int) { lines.push_back("leave"); },
        [](const char*, int) { lines.push_back("fail"); },
    };
};

class PlatformLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static state outlives a test: without this reset, one that switches the sink off would
        // silence the next.
        RecordingSink::active = true;
        RecordingSink::lines.clear();
        saved = platform::SetLogSink(&RecordingSink::kSink);
    }
    void TearDown() override { platform::SetLogSink(saved); }

    const platform::LogSink* saved = nullptr;
};

bool FailingOperation(int value)
{
    PLATFORM_TRACE_FUNCTION();
    PLATFORM_LOG_FORMAT("Value %d, text %s.", value, "here");
    PLATFORM_TRACE_FAILURE();
    return false;
}

void OperationThatTurnsTheLogOn()
{
    // Runs while the sink may still be inactive; the switch comes only after it.
    PLATFORM_TRACE_FUNCTION();
    RecordingSink::active = true;
    PLATFORM_LOG_MESSAGE("now on");
}

TEST_F(PlatformLogTest, LinesReachTheInstalledSinkInOrder)
{
    EXPECT_FALSE(FailingOperation(7));
    // "leave" comes last, as it is written when the function's scope ends, after the failure line.
    const std::vector<std::string> expected = {"enter:FailingOperation", "write:Value 7, text here.", "fail",
                                               "leave"};
    EXPECT_EQ(RecordingSink::lines, expected);
}

TEST_F(PlatformLogTest, NothingIsWrittenWithoutAnActiveSink)
{
    RecordingSink::active = false;
    FailingOperation(1);
    PLATFORM_LOG_MESSAGE("dropped");
    EXPECT_TRUE(RecordingSink::lines.empty());

    platform::SetLogSink(nullptr);
    FailingOperation(2);
    PLATFORM_LOG_MESSAGE("dropped");
    EXPECT_TRUE(RecordingSink::lines.empty());
}

TEST_F(PlatformLogTest, AnExitLineFollowsOnlyAWrittenEntryLine)
{
    RecordingSink::active = false;
    OperationThatTurnsTheLogOn();
    // No "leave", although the sink is active by the time the function returns.
    const std::vector<std::string> expected = {"write:now on"};
    EXPECT_EQ(RecordingSink::lines, expected);
}

TEST_F(PlatformLogTest, LongFormattedLinesAreCutNotOverrun)
{
    const std::string longText(2000, 'x');
    PLATFORM_LOG_FORMAT("%s", longText.c_str());
    ASSERT_EQ(RecordingSink::lines.size(), 1u);
    // Of 2000 characters the first 511 arrive; "write:" is added by the sink and not counted.
    EXPECT_EQ(RecordingSink::lines[0], "write:" + std::string(511, 'x'));
}

} // namespace
