#include "PlatformFolders.h"
#include "PlatformStrings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Nothing but a regular file is read as the table, and what is in its place
// is never waited on: a named pipe with no writer would hold the start
// forever. A file's second name (a link) is read as the file.
TEST(PlatformStrings, LoadRefusesAnythingButAFileWithoutWaiting)
{
    TempFolder temp;
    temp.WriteFile("ok.strings", "A = B\n");
    const std::string pipe = temp.Join("pipe.strings");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(symlink(pipe.c_str(), temp.Join("to-pipe.strings").c_str()), 0);
    ASSERT_EQ(symlink(temp.Join("ok.strings").c_str(), temp.Join("to-ok.strings").c_str()), 0);
    temp.MakeFolder("folder.strings");
    const struct
    {
        const char* name;
        std::string path;
        bool read;
    } cases[] = {
        {"a named pipe", pipe, false},
        {"a link to a named pipe", temp.Join("to-pipe.strings"), false},
        {"a folder", temp.Join("folder.strings"), false},
        {"a device", "/dev/null", false},
        {"a link to a file", temp.Join("to-ok.strings"), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        platform::StringsTable table;
        table["stale"] = {};
        auto load = std::async(std::launch::async, [&] { return platform::LoadStringsTable(c.path, table); });
        // Only a hang is looked for: a load stuck on the pipe is let go by a
        // writer that opens and closes it, and fails the test.
        if (load.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the load waited on what is there";
            const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                close(writer);
        }
        EXPECT_EQ(load.get(), c.read);
        EXPECT_EQ(table.size(), c.read ? 1u : 0u);
    }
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
