// SDL2_ttf opened at run time: the header's soname gives every entry point; a
// library that is missing, or one that lacks an entry point, is named and
// leaves the table untouched. (The dialog window's tests open faces through
// the library.)
#include <gtest/gtest.h>

#include <string>

#include "PlatformDialogWindow.h"
#include "PlatformFontLibrary.h"

namespace {

int MissingEntryPoints(const platform::FontEntryPoints& table)
{
    int missing = 0;
#define ORVEX_FONT_CHECK(name) missing += table.name == nullptr;
    ORVEX_FONT_ENTRY_POINTS(ORVEX_FONT_CHECK)
#undef ORVEX_FONT_CHECK
    return missing;
}

TEST(PlatformFontLibraryTest, TheHeadersSonameGivesEveryEntryPoint)
{
    EXPECT_EQ(platform::FontLibrarySoname(), "libSDL2_ttf-2.0.so.0");
    platform::FontEntryPoints table;
    std::string reason;
    ASSERT_TRUE(platform::LoadFontEntryPoints(platform::FontLibrarySoname().c_str(), &table, &reason)) << reason;
    EXPECT_EQ(MissingEntryPoints(table), 0);
    EXPECT_TRUE(reason.empty());

    ASSERT_NE(platform::FontLibrary(), nullptr);
    EXPECT_STREQ(platform::DialogWindow::FontLibraryFailure(), "");
}

TEST(PlatformFontLibraryTest, AMissingOrForeignLibraryIsNamedAndLeavesTheTableAlone)
{
    struct Case
    {
        const char* soname;
        const char* reasonHolds;
    } const cases[] = {
        {"libOrvexNoSuchFontLibrary.so.9", "libOrvexNoSuchFontLibrary.so.9"},
        // A library that opens but has none of the calls.
        {"libm.so.6", "has no TTF_Init"},
    };
    for (const Case& c : cases)
    {
        platform::FontEntryPoints table;
        std::string reason;
        EXPECT_FALSE(platform::LoadFontEntryPoints(c.soname, &table, &reason)) << c.soname;
        EXPECT_NE(reason.find(c.reasonHolds), std::string::npos) << reason;
        EXPECT_EQ(MissingEntryPoints(table), 8) << c.soname;
    }
}

} // namespace
