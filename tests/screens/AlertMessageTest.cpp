// A message whose word is wider than the alert's box (a file's path) is
// broken inside the word, after a '/' where one fits, so that nothing runs
// past the box.
#include "AlertOverlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

double TenPerCharacter(const char*, int32_t count)
{
    return 10.0 * count;
}

TEST(AlertMessageTest, AWordWiderThanTheBoxIsBrokenAfterItsSlashes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"short words stay", "short words stay"},
        {"copied to\n/home/player/.config/orvex-saltra/settings.damaged",
         "copied to\n/home/\nplayer/\n.config/\norvex-salt\nra/\nsettings.d\namaged"},
        {"file /a/b/c/ddddddddddddddd kept", "file /a/b/c/\ndddddddddd\nddddd kept"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(BreakLongWords(given, 100.0, &TenPerCharacter), expected) << given;
}

// Broken and then wrapped, every line of a notice with a long path fits the box.
TEST(AlertMessageTest, EveryLineOfANoticeWithALongPathFits)
{
    const std::string notice =
        "The file org.orvex.saltra.prefs was damaged.\nEverything intact in it was kept; the damaged file was "
        "copied to\n/home/a-player-with-a-long-name/.config/orvex-saltra/org.orvex.saltra.prefs.damaged-12";
    std::string text = BreakLongWords(notice, 150.0, &TenPerCharacter);
    WrapOverlayMessage(text.data(), 150.0, &TenPerCharacter);
    std::istringstream lines(text);
    std::string line;
    std::string joined;
    while (std::getline(lines, line))
    {
        EXPECT_LE(TenPerCharacter(line.data(), int32_t(line.size())), 150.0) << line;
        joined += line;
    }
    std::string expected;
    for (char c : notice)
        if (c != '\n' && c != ' ')
            expected += c;
    std::string got;
    for (char c : joined)
        if (c != ' ')
            got += c;
    EXPECT_EQ(got, expected) << "nothing is lost";
}

} // namespace
