// The dialog window's TrueType text: the face found at run time, measured
// and drawn anti-aliased; a missing face leaves the window without one.
#include "PlatformDialogWindow.h"
#include "PlatformFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Checks a dialog window's text with a real font: failed loads first, then measuring, drawing and
// reading the pixels back. The fixture finds the font file and creates a 200 by 40 window, and
// skips the test when either is not to be had. A face must be in use before text is measured, and
// the drawing is presented before its pixels are read.
class DialogWindowText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fontPath = platform::FindFontFile("DejaVu Sans:style=Book", "DejaVuSans.ttf");
        if (fontPath.empty())
            GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        if (!window.Create("Text", 200, 40, 0, 0, 200, 40))
            GTEST_SKIP() << "no video device";
    }

    std::string fontPath;
    platform::DialogWindow window;
};

TEST_F(DialogWindowText, AMissingFontFileLeavesNoFace)
{
    for (const char* path : {"", "no-such-font.ttf"})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(window.UseFont(path, 12));
        EXPECT_FALSE(window.HasFont());
        // Without a face, measuring and drawing both give 0 and do not fail.
        EXPECT_EQ(window.TextWidth("Quit", 4), 0);
        EXPECT_EQ(window.DrawText(0, 0, "Quit", 4), 0);
    }
    // The file exists here, so the refusal is for the size of 0.
    EXPECT_FALSE(window.UseFont(fontPath.c_str(), 0));
}

TEST_F(DialogWindowText, TextIsMeasuredAndDrawnInAProportionalFace)
{
    ASSERT_TRUE(window.UseFont(fontPath.c_str(), 12));
    ASSERT_TRUE(window.HasFont());
    // Unlike the built-in face's 8-pixel cells, letters have their own widths.
    EXPECT_LT(window.TextWidth("iiii", 4), window.TextWidth("WWWW", 4));
    // The count limits the text: only the first two characters are measured, whatever follows
    // them.
    EXPECT_EQ(window.TextWidth("OK and more", 2), window.TextWidth("OK", 2));
    EXPECT_GT(window.LineHeight(), 10);
    EXPECT_LT(window.LineHeight(), 20);

    window.SetColour(255, 255, 255);
    // White everywhere first, so that a pixel below 255 can only be ink.
    window.FillRect(0, 0, 200, 40);
    window.SetColour(0, 0, 0);
    const int width = window.DrawText(10, 10, "Display resolution:", 19);
    EXPECT_EQ(width, window.TextWidth("Display resolution:", 19));
    window.Present();
    platform::Picture picture;
    ASSERT_TRUE(window.ReadPixels(picture));
    std::set<uint8_t> levels;
    // The bounds start inside out, so the first ink pixel sets all four. With no ink the right
    // edge stays at -1 and the checks below fail.
    int inkLeft = 200, inkRight = -1, inkTop = 40, inkBottom = -1;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
        {
            // One channel is enough, as black on white gives greys.
            const uint8_t level = picture.At(x, y)[0];
            if (level == 255)
                continue;
            levels.insert(level);
            inkLeft = std::min(inkLeft, static_cast<int>(x));
            inkRight = std::max(inkRight, static_cast<int>(x));
            inkTop = std::min(inkTop, static_cast<int>(y));
            inkBottom = std::max(inkBottom, static_cast<int>(y));
        }
    // Ink inside the measured box, with the grey edges of anti-aliasing.
    EXPECT_GE(inkLeft, 10);
    EXPECT_LE(inkRight, 10 + width);
    EXPECT_GT(inkRight - inkLeft, width / 2);
    EXPECT_GE(inkTop, 10);
    EXPECT_LE(inkBottom, 10 + window.LineHeight());
    // Without anti-aliasing, black text would leave a single level, 0.
    EXPECT_GT(levels.size(), 8u);
}

} // namespace
