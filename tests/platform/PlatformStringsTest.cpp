#include "PlatformFolders.h"
#include "PlatformStrings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlatformStrings, ParsesEntriesAndRefusesBadLines)
{
    const std::string text =
        "\xEF\xBB\xBF# comment\r\n"
        "\n"
        "   \t\n"
        "FUEL = Carburant\r\n"
        "  Off=\tAus  \n"
        "no separator here\n"                 // refused
        " = empty key\n"                      // refused
        "Bad = unknown \\q escape\n"          // refused
        "Broken = \xC3\n"                     // refused: cut UTF-8
        "Caf\xC3\xA9 = Kaffee\n"              // key converted to Mac Roman
        "a\\=b = equals in key\n"
        "Spaced = \\sleading and trailing\\s\n"
        "Lines = one\\ntwo\\ttab \\\\ \\# \n"
        "FUEL = second one is ignored\n"
        "Wide = \xE6\x97\xA5\n"               // valid, not in Mac Roman
        "Empty =\n"
        "Last = no newline at the end";
    platform::StringsTable table;
    EXPECT_EQ(platform::ParseStringsTable(text, table), 4);

    struct Case { const char* key; const char* value; bool convertible; };
    const Case cases[] = {
        {"FUEL", "Carburant", true},
        {"Off", "Aus", true},
        {"Caf\x8E", "Kaffee", true},
        {"a=b", "equals in key", true},
        {"Spaced", " leading and trailing ", true},
        {"Lines", "one\ntwo\ttab \\ #", true},
        {"Wide", "", false},
        {"Empty", "", true},
        {"Last", "no newline at the end", true},
    };
    EXPECT_EQ(table.size(), std::size(cases));
    for (const Case& c : cases)
    {
        auto found = table.find(std::string_view(c.key));
        ASSERT_NE(found, table.end()) << c.key;
        EXPECT_EQ(found->second.text, c.value) << c.key;
        EXPECT_EQ(found->second.convertible, c.convertible) << c.key;
    }
}

TEST(PlatformStrings, LoadRefusesMissingAndOversizedFiles)
{
    TempFolder temp;
    platform::StringsTable table;
    EXPECT_FALSE(platform::LoadStringsTable(temp.Join("missing.strings"), table));
    std::string big(platform::kMaxStringsTableBytes + 1, '#');
    temp.WriteFile("big.strings", big);
    EXPECT_FALSE(platform::LoadStringsTable(temp.Join("big.strings"), table));
    EXPECT_TRUE(table.empty());
    temp.WriteFile("ok.strings", "A = B\n");
    ASSERT_TRUE(platform::LoadStringsTable(temp.Join("ok.strings"), table));
    EXPECT_EQ(table.at("A").text, "B");
}

TEST(PlatformStrings, ShippedTableParsesCleanly)
{
    // The build tree holds the program's Resources folder beside the test programs.
    std::string text = TempFolder::ReadFile(platform::ResourcesFolder() + "/" + platform::kStringsTableName);
    ASSERT_FALSE(text.empty());
    platform::StringsTable table;
    EXPECT_EQ(platform::ParseStringsTable(text, table), 0);
}

} // namespace
