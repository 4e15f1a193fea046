#include "PlatformMessageBox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(PlatformMessageBox, WrapTextBreaksAtBlanksWithinTheWidth)
{
    struct Case
    {
        const char* text;
        size_t columns;
        const char* wrapped;
    };
    const Case cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        // Two blanks after a sentence stay inside a line and vanish at a break.
        {"End.  Next one", 20, "End.  Next one"},
        {"End.  Next one", 6, "End.\nNext\none"},
        // A word longer than a line is cut at the line's end.
        {"abcdefghij xy", 4, "abcd\nefgh\nij\nxy"},
        // Line breaks already there are kept, trailing blanks before them dropped.
        {"ab  \ncd ef", 5, "ab\ncd ef"},
        // UTF-8 sequences count as one character: "é" is two bytes.
        {"\xC3\xA9\xC3\xA9\xC3\xA9 abc", 7, "\xC3\xA9\xC3\xA9\xC3\xA9 abc"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::WrapText(c.text, c.columns), c.wrapped);
    }
    EXPECT_EQ(platform::WrapText(nullptr, 10), "");
}

TEST(PlatformMessageBox, WrappedLongTextKeepsEveryWordAndNoLineIsTooWide)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "word" + std::to_string(i) + (i % 7 == 6 ? ".  " : " ");
    const std::string wrapped = platform::WrapText(text.c_str(), platform::kMessageColumns);
    std::istringstream lines(wrapped);
    std::string line, words;
    int count = 0;
    while (std::getline(lines, line))
    {
        EXPECT_LE(line.size(), platform::kMessageColumns) << line;
        EXPECT_FALSE(line.empty());
        words += line + " ";
        ++count;
    }
    EXPECT_GT(count, 5);
    std::istringstream before(text), after(words);
    std::string a, b;
    while (before >> a)
    {
        ASSERT_TRUE(after >> b);
        EXPECT_EQ(a, b);
    }
    EXPECT_FALSE(after >> b);
}

} // namespace
