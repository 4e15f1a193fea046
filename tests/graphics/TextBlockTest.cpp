// Text blocks: tagged paragraphs broken into lines for a width, read from
// text or from the application's text resources, drawn plainly or through a
// scrolling window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "GLCanvas.h"
#include "PlatformFolders.h"
#include "TempFolder.h"
#include "TextRenderer.h"
#include "TextRendererFixture.h"

namespace {

class TextBlockTest : public TextRendererFixture
{
protected:
    std::vector<std::string> Lines(uint32_t block = 0) const
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < renderer->BlockLineCount(block); ++i)
            lines.emplace_back(renderer->BlockLines(block)[i].text);
        return lines;
    }
    const TextBlockLine& Line(int index, uint32_t block = 0) const { return renderer->BlockLines(block)[index]; }
};

// Brightness per row band: which of the block's line slots were drawn.
std::vector<int> InkedRows(const std::vector<uint8_t>& pixels)
{
    std::vector<int> rows;
    for (int y = 0; y < GLCanvas::kSize; ++y)
    {
        int ink = 0;
        for (int x = 0; x < GLCanvas::kSize; ++x)
            ink += GLCanvas::Pixel(pixels, x, y)[0];
        if (ink > 0)
            rows.push_back(y);
    }
    return rows;
}

} // namespace

TEST_F(TextBlockTest, BreaksParagraphsIntoLinesForAWidth)
{
    // Bold widths: 'a' 10, space 8; "aaa aaa" is 68 wide.
    const struct
    {
        const char* text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 100.0, {}},
        {"\r\r", 100.0, {"", ""}},
        {"aaa aaa aaa", 70.0, {"aaa aaa", "aaa"}},
        {"aaa aaa aaa", 500.0, {"aaa aaa aaa"}},
        {"aaa\raaa", 500.0, {"aaa", "aaa"}},
        {"aaa\r\raaa", 500.0, {"aaa", "", "aaa"}},
        {"aaaa-aaaa", 60.0, {"aaaa", "-aaaa"}},      // a hyphen starts the next line
        {"aaaaaaaaaa", 45.0, {"aaaaa", "aaaaa"}},    // one word: cut mid-word, one character over
        {"<x1>aaa", 500.0, {"<x1>aaa"}},             // unknown tag letter: text
        {"<c>aaa", 500.0, {"<c>aaa"}},               // missing digit
        {"<c1aaa", 500.0, {"<c1aaa"}},               // missing '>'
        {"<i1>aaa <c2>a", 500.0, {"aaa <c2>a"}},     // a tag inside a line is text
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(renderer->ReadTextBlock(c.text, kBoldFont, c.width));
        EXPECT_EQ(Lines(), c.lines);
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(Line(static_cast<int>(i)).hasText, c.lines[i].empty() ? 0 : 1);
    }
}

TEST_F(TextBlockTest, TagsSetColourIndentAndFont)
{
    ASSERT_TRUE(renderer->ReadTextBlock("<c8><i2>Word\r<fR>tiny\r<fG><c5>Big", kMediumFont, 500.0));
    ASSERT_EQ(renderer->BlockLineCount(0), 3);
    EXPECT_STREQ(Line(0).text, "Word");
    EXPECT_EQ(Line(0).hasColour, 1);
    EXPECT_EQ(Line(0).red, 1.0);
    EXPECT_EQ(Line(0).green, 0.0);
    EXPECT_EQ(Line(0).blue, 0.0);
    EXPECT_EQ(Line(0).indent, 16.0);
    EXPECT_EQ(Line(0).font, kMediumFont);
    EXPECT_EQ(Line(1).font, kMicroFont);
    EXPECT_EQ(Line(1).hasColour, 0);
    EXPECT_EQ(Line(2).font, kMegaFont);
    EXPECT_EQ(Line(2).green, 0.7);
    EXPECT_EQ(renderer->blockFonts[0], kMediumFont);
}

TEST_F(TextBlockTest, ABrokenParagraphPassesItsStyleOnAndANewOneDoesNot)
{
    ASSERT_TRUE(renderer->ReadTextBlock("<c4><i3>aaa aaa aaa\raaa", kBoldFont, 70.0 + 24.0));
    ASSERT_EQ(Lines(), (std::vector<std::string>{"aaa aaa", "aaa", "aaa"}));
    EXPECT_EQ(Line(1).hasColour, 1);
    EXPECT_EQ(Line(1).green, 0.5);
    EXPECT_EQ(Line(1).indent, 24.0);
    EXPECT_EQ(Line(2).hasColour, 0);
    EXPECT_EQ(Line(2).indent, 0.0);
}

TEST_F(TextBlockTest, AWordCutMidWordPassesNoStyleOn)
{
    ASSERT_TRUE(renderer->ReadTextBlock("<c4>aaaaaaaaaa", kBoldFont, 45.0));
    ASSERT_EQ(renderer->BlockLineCount(0), 2);
    EXPECT_EQ(Line(0).hasColour, 1);
    EXPECT_EQ(Line(1).hasColour, 0);
}

TEST_F(TextBlockTest, KeepsTheFirst255Lines)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\r";
    ASSERT_TRUE(renderer->ReadTextBlock(text.c_str(), kBoldFont, 500.0));
    ASSERT_EQ(renderer->BlockLineCount(0), 255);
    EXPECT_STREQ(Line(254).text, "line 254");
}

// A line store holds 511 characters: a longer line is broken like a line that
// grew too wide, and nothing is lost or written past the store.
TEST_F(TextBlockTest, AnOverlongLineIsCutNotOverflowed)
{
    std::string words;
    while (words.size() < 1500)
        words += "ab ";
    std::string solid(1200, 'x');
    for (const std::string& text : {words, solid})
    {
        ASSERT_TRUE(renderer->ReadTextBlock(text.c_str(), kMicroFont, 1.0e6));
        size_t characters = 0;
        for (const std::string& line : Lines())
        {
            EXPECT_LE(line.size(), 511u);
            characters += line.size();
        }
        // Only the spaces at the breaks are dropped.
        EXPECT_GE(characters + static_cast<size_t>(renderer->BlockLineCount(0)), text.size() - 1);
        EXPECT_GT(renderer->BlockLineCount(0), 1);
    }
}

// Breaks that would leave a line empty still move the text on.
TEST_F(TextBlockTest, DegenerateBreaksStillProgress)
{
    ASSERT_TRUE(renderer->ReadTextBlock("a -bbbbbbbbbbbbbbbbbbbb", kBoldFont, 40.0));
    EXPECT_LT(renderer->BlockLineCount(0), 10);
    EXPECT_STREQ(Line(0).text, "a "); // the characters before the hyphen
    EXPECT_STREQ(Line(1).text, "-bbbb");
    // An indent wider than the block: the indented line takes one character.
    ASSERT_TRUE(renderer->ReadTextBlock("<i9>abc", kBoldFont, 20.0));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "bc"}));
}

TEST_F(TextBlockTest, ScrollingBlocksAndTheirIndexes)
{
    int32_t count = -1;
    EXPECT_FALSE(renderer->ReadScrollingTextBlock(4, "text", 100.0, kBoldFont, &count));
    EXPECT_FALSE(renderer->ReadScrollingTextBlock(1, nullptr, 100.0, kBoldFont, &count));
    ASSERT_TRUE(renderer->ReadScrollingTextBlock(3, "one\rtwo\rthree", 100.0, kMediumFont, &count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Lines(3), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(renderer->BlockLineCount(0), 0);
    EXPECT_TRUE(renderer->ReadScrollingTextBlock(2, "x", 100.0, kBoldFont, nullptr));
}

TEST_F(TextBlockTest, ReadsTheApplicationsTextResources)
{
    TempFolder application;
    application.MakeFolder("Resources");
    const std::string text = "<c2>From a resource\rsecond";
    ContainerBuilder container;
    // Stored without a terminator: the resource's size ends the text.
    container.Add(TextRenderer::kTextResourceType, 128, std::vector<uint8_t>(text.begin(), text.end()), "Help");
    ASSERT_TRUE(container.WriteTo(application.Join(std::string("Resources/") + TextRenderer::kTextResourceFileName)));
    platform::SetApplicationFolderOverride(application.Path());
    EXPECT_TRUE(renderer->ReadTextBlock(static_cast<int16_t>(128), kBoldFont, 500.0));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"From a resource", "second"}));
    EXPECT_EQ(Line(0).hasColour, 1);
    EXPECT_FALSE(renderer->ReadTextBlock(static_cast<int16_t>(129), kBoldFont, 500.0));
    platform::SetApplicationFolderOverride("");
}

TEST_F(TextBlockTest, RenderDrawsEachLineInItsColourAndItsSlot)
{
    ASSERT_TRUE(renderer->ReadTextBlock("<c8>A\r\rA", kBoldFont, 500.0));
    ASSERT_TRUE(GLCanvas::Begin());
    renderer->RenderTextBlock(100.0, 200.0, 30.0, 0.0, kJustifyLeft, 1, 1, 1, 0, 1);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    const uint8_t* first = GLCanvas::Pixel(pixels, 105, 200);
    EXPECT_GE(first[0], 250);  // red by its tag, whatever the caller's white
    EXPECT_LE(first[1], 2);
    EXPECT_EQ(GLCanvas::Pixel(pixels, 105, 170)[0], 0); // the empty line takes its space
    const uint8_t* third = GLCanvas::Pixel(pixels, 105, 140);
    EXPECT_GE(third[1], 250); // in the caller's white
}

TEST_F(TextBlockTest, AWindowHoldingEveryLineDrawsThemAllFromTheTopUnfaded)
{
    ASSERT_TRUE(renderer->ReadScrollingTextBlock(1, "A\rA\rA", 100.0, kBoldFont, nullptr));
    for (double scroll : {0.0, 0.5, 1.0})
    {
        ASSERT_TRUE(GLCanvas::Begin());
        renderer->RenderScrollingTextBlock(1, 100.0, 200.0, 80.0, 24.0, scroll, 0.0, kJustifyLeft, 1, 1, 1, 0, 1,
                                           false);
        const std::vector<uint8_t> pixels = GLCanvas::Read();
        SCOPED_TRACE(scroll);
        for (int line = 0; line < 3; ++line)
            EXPECT_GE(GLCanvas::Pixel(pixels, 105, 200 - 24 * line - 12)[0], 250) << "line " << line;
    }
}

TEST_F(TextBlockTest, AScrollingWindowFadesAtItsEdgesAndShowsOnlyWhatIsInside)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "A\r";
    ASSERT_TRUE(renderer->ReadScrollingTextBlock(0, text.c_str(), 100.0, kBoldFont, nullptr));
    // At scroll 0 only the first line shows, in the window's lowest line space.
    ASSERT_TRUE(GLCanvas::Begin());
    renderer->RenderScrollingTextBlock(0, 100.0, 200.0, 100.0, 20.0, 0.0, 0.0, kJustifyLeft, 1, 1, 1, 0, 1, false);
    std::vector<int> rows = InkedRows(GLCanvas::Read());
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 100);
    EXPECT_LE(rows.back(), 120);
    // Halfway, the lines between floor + h and top - h are at full strength
    // and nothing is drawn outside the window.
    ASSERT_TRUE(GLCanvas::Begin());
    renderer->RenderScrollingTextBlock(0, 100.0, 200.0, 100.0, 20.0, 0.5, 0.0, kJustifyLeft, 1, 1, 1, 0, 1, false);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    rows = InkedRows(pixels);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 100);
    EXPECT_LE(rows.back(), 200);
    int full = 0;
    for (int y = 140; y < 180; ++y)
        full += GLCanvas::Pixel(pixels, 105, y)[0] >= 250 ? 1 : 0;
    EXPECT_GT(full, 0);
    // A line height of 0 has no window arithmetic: nothing is drawn.
    ASSERT_TRUE(GLCanvas::Begin());
    renderer->RenderScrollingTextBlock(0, 100.0, 200.0, 100.0, 0.0, 0.5, 0.0, kJustifyLeft, 1, 1, 1, 0, 1, false);
    EXPECT_TRUE(InkedRows(GLCanvas::Read()).empty());
}
