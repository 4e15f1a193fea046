/*
 * Checks the conversion between Mac Roman and UTF-8 in both directions, and the test for valid
 * UTF-8. Text that converts must come back byte for byte, while malformed text and characters
 * without a Mac Roman byte are refused.
 */
#include "PlatformText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlatformText, EveryMacRomanByteRoundTrips)
{
    std::string all;
    // Zero is left out, which leaves the 255 byte values from 1 up.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string utf8 = platform::MacRomanToUtf8(all);
    EXPECT_TRUE(platform::IsValidUtf8(utf8));
    std::string back;
    ASSERT_TRUE(platform::Utf8ToMacRoman(utf8, back));
    EXPECT_EQ(back, all);
}

TEST(PlatformText, KnownCharacters)
{
    struct Case { const char* macRoman; const char* utf8; };
    const Case cases[] = {
        {"\x8E", "\xC3\xA9"},          // é
        {"\x80", "\xC3\x84"},          // Ä
        {"\xDB", "\xE2\x82\xAC"},      // €
        {"\xCA", "\xC2\xA0"},          // no-break space
        {"\xF0", "\xEF\xA3\xBF"},      // the private-use logo character
        {"\xDE", "\xEF\xAC\x81"},      // ﬁ
        {"plain", "plain"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(platform::MacRomanToUtf8(c.macRoman), c.utf8) << c.utf8;
        std::string back;
        ASSERT_TRUE(platform::Utf8ToMacRoman(c.utf8, back));
        EXPECT_EQ(back, c.macRoman);
    }
}

TEST(PlatformText, RefusesMalformedOrUnmappableText)
{
    const char* refused[] = {
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong '/'
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xC3",              // cut short
        "\x80",              // stray continuation byte
        "\xE6\x97\xA5",      // a CJK character: valid, but not in Mac Roman
    };
    for (const char* text : refused)
    {
        // Filled beforehand to show that a refusal empties the output instead of leaving old text
        // in it.
        std::string out = "stale";
        EXPECT_FALSE(platform::Utf8ToMacRoman(text, out)) << text;
        EXPECT_TRUE(out.empty());
    }
    // The conversion refused these bytes above, yet they are valid UTF-8: having no Mac Roman byte
    // is a separate reason from being malformed.
    EXPECT_TRUE(platform::IsValidUtf8("\xE6\x97\xA5"));
    EXPECT_FALSE(platform::IsValidUtf8("\xC0\xAF"));
}

} // namespace
