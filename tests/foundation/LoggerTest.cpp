#include "Logger.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A logger of its own per test; the global one is put back afterwards.
class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Logger::logger;
        log = std::make_unique<Logger>();
    }
    void TearDown() override
    {
        log.reset();
        Logger::logger = saved;
    }
    bool OpenWithLogFolder()
    {
        folder.MakeFolder("Log Files");
        return log->Initialize("Orvex Saltra", folder.Path()) && log->OpenLogFile();
    }
    std::string Content()
    {
        return TempFolder::ReadFile(log->LogFilePath());
    }
    void Traced(int levels)
    {
        TRACE_FUNCTION();
        if (levels > 1)
            Traced(levels - 1);
    }

    Logger* saved = nullptr;
    std::unique_ptr<Logger> log;
    TempFolder folder;
};

size_t CountOf(const std::string& text, const std::string& pattern)
{
    size_t count = 0;
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1))
        ++count;
    return count;
}

TEST_F(LoggerTest, WithoutLogFolderNothingIsWrittenAndDepthStays)
{
    ASSERT_TRUE(log->Initialize("Orvex Saltra", folder.Path()));
    EXPECT_FALSE(log->CreateLogFile());
    EXPECT_FALSE(log->OpenLogFile());
    Traced(3);
    LOG_MESSAGE("not written");
    EXPECT_EQ(log->Depth(), -1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(LoggerTest, OpenRefusedWithoutInitialize)
{
    folder.MakeFolder("Log Files");
    EXPECT_FALSE(log->OpenLogFile());
    EXPECT_FALSE(log->Initialize(nullptr, folder.Path()));
    EXPECT_FALSE(log->OpenLogFile());
}

TEST_F(LoggerTest, FileNameAndHeader)
{
    ASSERT_TRUE(OpenWithLogFolder());
    std::string name = std::filesystem::path(log->LogFilePath()).filename().string();
    // "Log YYYYMMDD HHMMSS"
    ASSERT_EQ(name.size(), 19u) << name;
    EXPECT_EQ(name.substr(0, 4), "Log ");
    EXPECT_EQ(name[12], ' ');
    log->CloseLogFile();
    std::string text = Content();
    EXPECT_EQ(text.rfind("Orvex Saltra: Log file for ", 0), 0u);
    EXPECT_NE(text.find("Compilation date: "), std::string::npos);
    EXPECT_NE(text.find("Compilation time: "), std::string::npos);
    EXPECT_NE(text.find("Major revision .......... "), std::string::npos);
    EXPECT_NE(text.find("Revision stage .......... Final (0x80)\n"), std::string::npos);
}

TEST_F(LoggerTest, NestingDepthAndPrefix)
{
    ASSERT_TRUE(OpenWithLogFolder());
    {
        TRACE_FUNCTION();
        EXPECT_EQ(log->Depth(), 0);
        EXPECT_STREQ(log->NestingPrefix(), " -> ");
        {
            TraceScope inner(__FILE__, __LINE__, "Inner");
            EXPECT_EQ(log->Depth(), 1);
            EXPECT_STREQ(log->NestingPrefix(), " ->  -> ");
        }
        EXPECT_EQ(log->Depth(), 0);
    }
    // The outermost exit keeps depth 0 and empties the prefix.
    EXPECT_EQ(log->Depth(), 0);
    EXPECT_STREQ(log->NestingPrefix(), "");
    {
        TraceScope later(__FILE__, __LINE__, "Later");
        EXPECT_EQ(log->Depth(), 1);
    }
    log->CloseLogFile();
    std::string text = Content();
    EXPECT_NE(text.find("Function Entry: Inner()"), std::string::npos);
    EXPECT_NE(text.find("Function Exit:  Inner()"), std::string::npos);
}

TEST_F(LoggerTest, LineFormat)
{
    ASSERT_TRUE(OpenWithLogFolder());
    log->WriteToLogFile("File.cpp", 7, "before any entry");
    {
        TraceScope scope("Source.cpp", 12, "HasPattern");
        log->WriteToLogFile("Source.cpp", 42, "Value %ld", 99L);
        log->WriteToLogFile("Source.cpp", 43, "Text <%s>", "abc");
        scope.Fail(44);
    }
    log->CloseLogFile();
    std::string text = Content();
    EXPECT_NE(text.find("File.cpp                 [   7]:                         : before any entry\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find(" -> Source.cpp               [  42]: HasPattern()            : Value 99\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find(" -> Source.cpp               [  43]: HasPattern()            : Text <abc>\n"),
              std::string::npos);
    EXPECT_NE(text.find("[  44]: HasPattern()            : ERROR: Function ended unsuccessfully.\n"),
              std::string::npos);
    // The failure line comes before the exit line.
    EXPECT_LT(text.find("ERROR: Function ended"), text.find("Function Exit:  HasPattern()"));
}

TEST_F(LoggerTest, DataTextIsNeverAFormat)
{
    ASSERT_TRUE(OpenWithLogFolder());
    log->WriteToLogFile("F.cpp", 1, "%s%s%n%s");
    log->WriteToLogFile("F.cpp", 2, "Name: %s", "%n%s%s");
    log->CloseLogFile();
    std::string text = Content();
    EXPECT_NE(text.find(": %s%s%n%s\n"), std::string::npos);
    EXPECT_NE(text.find(": Name: %n%s%s\n"), std::string::npos);
}

TEST_F(LoggerTest, LongMessagesAreCutNotOverflowed)
{
    ASSERT_TRUE(OpenWithLogFolder());
    std::string longText(5000, 'x');
    std::string longName(3000, 'n');
    {
        TraceScope scope(longText.c_str(), 1, longName.c_str());
        log->WriteToLogFile(longText.c_str(), 2, longText.c_str());
        log->WriteToLogFile(longText.c_str(), 3, "%s", longText.c_str());
        log->Assert(longText.c_str(), 4, longText.c_str());
        log->AddErrorSummary(longText.c_str(), 5, longText.c_str());
    }
    log->CloseLogFile();
    EXPECT_EQ(log->ErrorCount(), 1);
    EXPECT_EQ(std::string(log->ErrorSummary(0)).size(), 255u);
    EXPECT_FALSE(Content().empty());
}

TEST_F(LoggerTest, DeepNestingUsesNestedForm)
{
    ASSERT_TRUE(OpenWithLogFolder());
    Traced(70);
    log->CloseLogFile();
    std::string text = Content();
    EXPECT_NE(text.find("Nested Function >= 64: Function Entry: Traced()"), std::string::npos);
    // Levels 64 to 69 enter and exit in the nested form.
    EXPECT_EQ(CountOf(text, "Nested Function >= 64: Function Entry"), 6u);
    EXPECT_EQ(log->Depth(), 0);
}

TEST_F(LoggerTest, AssertReports)
{
    ASSERT_TRUE(OpenWithLogFolder());
    log->Assert("A.cpp", 10, "first");
    {
        TraceScope a("A.cpp", 1, "Level0");
        log->Assert("A.cpp", 11, "second");
        TraceScope b("B.cpp", 2, "Level1");
        TraceScope c("C.cpp", 3, "Level2");
        TraceScope d("D.cpp", 4, "Level3");
        log->Assert("D.cpp", 12, "third");
    }
    log->CloseLogFile();
    std::string text = Content();
    EXPECT_NE(text.find("\nERROR: ASSERT Encountered:\n  File:     A.cpp\n  Function: Unknown\n  Line:     10\n"
                        "  Error:    first\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Function: Level0()\n  Line:     11\n  Error:    second\n\n"), std::string::npos);
    EXPECT_NE(text.find("  Function: Level3()\n  Line:     12\n  Error:    third\n  Functions called:\n"
                        "     0: A.cpp                    :: Level0()                 (line    1)\n"
                        "     1: B.cpp                    :: Level1()                 (line    2)\n"
                        "     2: C.cpp                    :: Level2()                 (line    3)\n\n"),
              std::string::npos) << text;
}

TEST_F(LoggerTest, SeventeenthErrorSummaryIsDropped)
{
    for (int i = 0; i < 17; ++i)
        log->AddErrorSummary("E.cpp", i, "problem");
    EXPECT_EQ(log->ErrorCount(), 16);
    EXPECT_STREQ(log->ErrorSummary(3), "E.cpp:  Line    3:  problem");
    EXPECT_EQ(log->ErrorSummary(16), nullptr);
}

TEST_F(LoggerTest, SecondLogInSameSecondKeepsTheFirst)
{
    ASSERT_TRUE(OpenWithLogFolder());
    log->WriteToLogFile("first log, long enough to be clobbered by a shorter second header ...\n");
    std::string firstPath = log->LogFilePath();
    log->CloseLogFile();
    std::string firstContent = TempFolder::ReadFile(firstPath);

    Logger second;
    ASSERT_TRUE(second.Initialize("Orvex Saltra", folder.Path()));
    ASSERT_TRUE(second.OpenLogFile());
    second.CloseLogFile();
    EXPECT_NE(second.LogFilePath(), firstPath);
    EXPECT_EQ(TempFolder::ReadFile(firstPath), firstContent);
}

TEST_F(LoggerTest, WritesAfterCloseDoNothing)
{
    ASSERT_TRUE(OpenWithLogFolder());
    log->CloseLogFile();
    std::string before = Content();
    log->WriteToLogFile("late");
    Traced(1);
    EXPECT_EQ(Content(), before);
}

} // namespace
