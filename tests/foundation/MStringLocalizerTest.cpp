/*
 * Exercises text lookup in a strings table, the notice given to the player when that table is
 * absent or damaged, and a few helpers for key maps, type codes, Pascal strings, hours and web
 * addresses. The fixture tests write a table into a temporary application folder, build a fresh
 * localizer over it and compare what lookups return with literal bytes. Notices live in state that
 * outlasts a localizer, so a test that reads them calls Forget beforehand and again at its end,
 * and drains them with TakeNotice. The helper tests at the end need no table and stand outside the
 * fixture.
 */
#include "DataFileTrouble.h"
#include "GameInitialize.h"
#include "LogCapture.h"
#include "MStringLocalizer.h"
#include "PlatformFolders.h"
#include "PlatformWeb.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A localizer of its own over a strings table in a temporary application folder.
class MStringLocalizerTest : public ::testing::Test
{
protected:
    // Constructing a localizer puts it into the global pointer, so the old value has to be saved
    // before a test builds its own.
    MStringLocalizerTest() : saved(MStringLocalizer::stringLocalizer)
    {
        platform::SetApplicationFolderOverride(temp.Path());
        temp.MakeFolder("Resources");
    }
    ~MStringLocalizerTest() override
    {
        // The localizer goes before the global pointer is restored, so the last value written
        // there is the saved one and not a pointer to a destroyed object.
        localizer.reset();
        MStringLocalizer::stringLocalizer = saved;
        platform::SetApplicationFolderOverride("");
    }
    // The constructor does not load the table; that waits for Initialize or the first lookup. The
    // returned reference lasts until the next Make or reset. On a second call the new localizer is
    // built before the old one is destroyed, which is why the loops below reset it at the end of
    // each round.
    MStringLocalizer& Make(const std::string& table)
    {
        temp.WriteFile("Resources/Localizable.strings", table);
        localizer = std::make_unique<MStringLocalizer>();
        return *localizer;
    }

    // Not owned: just the global pointer as it stood before the test.
    MStringLocalizer* saved;
    // Declared before the localizer, so the folder is destroyed after it.
    TempFolder temp;
    std::unique_ptr<MStringLocalizer> localizer;
};

TEST_F(MStringLocalizerTest, LooksUpKeysAndFallsBack)
{
    // The four lines cover a plain hit, a value that has to be converted, and one that cannot be;
    // the keys asked for below add one the table lacks.
    MStringLocalizer& strings = Make("# table\n"
                                     "FUEL = Carburant\n"
                                     "Off = D\xC3\xA9sactiv\xC3\xA9\n"
                                     "Max = \xE6\x9C\x80\xE5\xA4\xA7\n"); // no Mac Roman form
    EXPECT_EQ(MStringLocalizer::stringLocalizer, &strings);
    EXPECT_FALSE(strings.IsInitialized());
    EXPECT_STREQ(strings.GetLocalizedString("FUEL"), "Carburant");
    EXPECT_TRUE(strings.IsInitialized()); // a lookup before Initialize works the same
    // The table is UTF-8 and the result is Mac Roman, so the two bytes C3 A9 come back as the
    // single byte 8E.
    EXPECT_STREQ(strings.GetLocalizedString("Off"), "D\x8Esactiv\x8E");
    EXPECT_STREQ(strings.GetLocalizedString("SHIELDS"), "SHIELDS");
    // Angle brackets mark a key that is in the table but whose text cannot be shown; a key that is
    // absent comes back bare, as SHIELDS does above.
    EXPECT_STREQ(strings.GetLocalizedString("Max"), "<Max>");
    EXPECT_STREQ(strings.GetLocalizedString(nullptr), "<no string given>");
    // Initializing after a lookup has already loaded the table still reports success.
    EXPECT_TRUE(strings.Initialize());
}

// A format's localized text is used only when it takes the very same values.
TEST_F(MStringLocalizerTest, FormatsKeepTheirConversions)
{
    // Keys may hold spaces, periods and conversions of their own; the equals sign separates them
    // from the text.
    MStringLocalizer& strings = Make("At %d x %d pixels. = Bei %d x %d Pixeln.\n"
                                     "%d of %s = %s: %d\n"
                                     "%d items = %d items, %s\n"
                                     "%5.1f%% done = %5.1f%% fertig\n"
                                     "%d left = %x left\n"
                                     "Plain = Schlicht %%\n"
                                     "Count %d = Count\n"
                                     "Write %d = Write %d%n\n");
    struct Case
    {
        const char* key;
        const char* shown;
    };
    // Where shown equals key, the table's wording was turned down or absent and the English format
    // is used instead. The caller's arguments are chosen to fit the key, so a text that takes
    // other values, or the same ones in another order, would read them wrongly. A doubled percent
    // sign takes no value, so "Schlicht %%" still fits a key without conversions.
    const Case cases[] = {
        {"At %d x %d pixels.", "Bei %d x %d Pixeln."},
        {"%d of %s", "%d of %s"},       // reordered
        {"%d items", "%d items"},       // one more value
        {"%5.1f%% done", "%5.1f%% fertig"},
        {"%d left", "%d left"},         // another conversion
        {"Plain", "Schlicht %%"},
        {"Count %d", "Count %d"},       // one value fewer
        {"Write %d", "Write %d"},       // %n smuggled in
        {"Missing %d", "Missing %d"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(strings.GetLocalizedFormat(c.key), c.shown);
    }
}

// The shipped table words the on-screen texts written for another platform
// for this one, and its formats take the program's values.
TEST_F(MStringLocalizerTest, ShippedTableRewordsOtherPlatformTexts)
{
    // The real table is copied into the temporary folder, so the lookup runs through the same path
    // as in the other tests.
    MStringLocalizer& strings = Make(TempFolder::ReadFile(ORVEX_RESOURCES_DIR "/Localizable.strings"));
    // The key is the whole English text and must match the table's key to the letter, double
    // spaces included. Otherwise the lookup falls back to the key itself, which names the other
    // platform and fails the loop below.
    const std::string acceleration = strings.GetLocalizedFormat(
        "Your display is not capable of accelerated OpenGL display at %d x %d pixels.  This is required for a good "
        "experience.  If you have a RagePro video card (older than Rage 128), it may not be accelerated under OS X, "
        "but try running in OS 9 instead.");
    const std::string displaySetup = strings.GetLocalizedString(kGameDisplaySetupErrorText);
    for (const std::string& text : {acceleration, displaySetup})
    {
        SCOPED_TRACE(text);
        // The "<" is there to catch the bracketed key that comes back when a text has no Mac Roman
        // form.
        for (const char* foreign : {"OS X", "OS 9", "RagePro", "option key", "<"})
            EXPECT_EQ(text.find(foreign), std::string::npos) << foreign;
    }
    EXPECT_NE(acceleration.find("%d x %d pixels"), std::string::npos);
    EXPECT_NE(displaySetup.find("Alt key"), std::string::npos);
}

// A strings table that is missing, or there but not usable whole, is named
// to the player, and says which; a whole table is not.
TEST_F(MStringLocalizerTest, ADamagedTableIsToldOnce)
{
    // Rows that leave out the last field expect "damaged"; just the absent table is told as
    // "missing". The row cut in a line ends on a complete character, so the missing line end is
    // what gives it away. In the malformed row, C3 opens a two-byte character but an ordinary "r"
    // follows.
    const struct
    {
        const char* name;
        const char* table; // null: no table file
        bool told;
        const char* what = "damaged";
    } cases[] = {
        {"whole", "FUEL = Carburant\n", false},
        {"none", nullptr, true, "missing"},
        {"empty", "", true},
        {"only comments", "# FUEL = Carburant\n\n", true},
        {"cut in a line", "FUEL = Carburant\nOff = D\xC3\xA9sac", true},
        {"a line without its sign", "FUEL = Carburant\nOff D\xC3\xA9sactiv\xC3\xA9\n", true},
        {"malformed text", "FUEL = Carbu\xC3rant\n", true},
        {"an unknown escape", "Off = \\q\n", true},
    };
    for (const auto& c : cases)
    {
        // Each round starts with no notice pending and none remembered from the round before.
        data_file_trouble::Forget();
        if (c.table != nullptr)
            Make(c.table);
        else
            localizer = std::make_unique<MStringLocalizer>();
        localizer->Initialize();
        // The lookup after Initialize gives a second chance to raise the notice, which the last
        // check of the round shows is not taken.
        localizer->GetLocalizedString("FUEL");
        std::string notice;
        EXPECT_EQ(data_file_trouble::TakeNotice(&notice), c.told) << c.name;
        if (c.told)
        {
            EXPECT_NE(notice.find("Localizable.strings"), std::string::npos) << notice;
            EXPECT_NE(notice.find(c.what), std::string::npos) << notice;
        }
        // Taking a notice uses it up, so a second take finds nothing.
        EXPECT_FALSE(data_file_trouble::TakeNotice(&notice)) << c.name;
        localizer.reset();
        // Without this the "none" row would find the table of the round before. Removing a file
        // that does not exist is not an error here.
        std::filesystem::remove(temp.Join("Resources/Localizable.strings"));
    }
    data_file_trouble::Forget();
}

// Something other than a file in the table's place (here a named pipe with
// no writer, which a blocking open would wait on for good) is not read, and
// the player is told what is wrong with the file.
TEST_F(MStringLocalizerTest, SomethingOtherThanAFileInTheTablesPlaceIsTold)
{
    data_file_trouble::Forget();
    const std::string table = temp.Join("Resources/Localizable.strings");
    // Asserted, because without the pipe the test would merely see an absent table.
    ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);
    localizer = std::make_unique<MStringLocalizer>();
    localizer->Initialize();
    // The lookup still falls back to the key, and it comes before the notice is taken so that the
    // final check also covers anything the lookup might add.
    EXPECT_STREQ(localizer->GetLocalizedString("main.quit"), "main.quit");
    std::string notice;
    ASSERT_TRUE(data_file_trouble::TakeNotice(&notice));
    EXPECT_NE(notice.find("Localizable.strings is not a file"), std::string::npos) << notice;
    EXPECT_FALSE(data_file_trouble::TakeNotice(&notice)) << "told once: " << notice;
    data_file_trouble::Forget();
}

// A table cut at a line end parses cleanly: it is told once, the first time
// the game asks for one of the table's own names of a text ("screen.name")
// and the table lacks it. An English text the table lacks shows as itself,
// as it may, and tells nothing.
TEST_F(MStringLocalizerTest, ATableCutAtALineEndIsToldAtTheFirstNameItLacks)
{
    const std::string shipped = TempFolder::ReadFile(ORVEX_RESOURCES_DIR "/Localizable.strings");
    ASSERT_FALSE(shipped.empty());
    // The first 142 entries, whole lines only.
    std::string cut;
    int entries = 0;
    // Copies line by line, comments and blank lines included, until 142 entries are in.
    for (size_t at = 0; at < shipped.size() && entries < 142;)
    {
        const size_t end = shipped.find('\n', at);
        // A last line without an end must stop the test here: npos + 1 wraps to 0, which would
        // send the loop back to the start of the table.
        ASSERT_NE(end, std::string::npos);
        const std::string line = shipped.substr(at, end + 1 - at);
        // The line still holds its line end, so it is never empty and its first character can be
        // read.
        if (line.find('=') != std::string::npos && line[0] != '#')
            ++entries;
        cut += line;
        at = end + 1;
    }
    // Fails if the shipped table ever has fewer entries than the cut needs.
    ASSERT_EQ(entries, 142);
    ASSERT_EQ(cut.back(), '\n');

    // In the cut row the notice is due at index 5, "levels.level.40". Before it, "main.quit" is a
    // dotted name the cut table still has, while "Undefined." and "1.5" hold a dot without
    // counting as names. The "cheat.title" that follows must not raise a second notice.
    const struct
    {
        const char* name;
        // Refers to the strings above, which outlive this array.
        const std::string& table;
        std::vector<const char*> asked;  // in order
        int toldAt;                      // the ask after which the notice is there; -1: never
    } cases[] = {
        {"whole", shipped, {"main.quit", "FUEL", "levels.level.40", "cheat.title", "L O A D I N G", "1.5"}, -1},
        {"cut", cut, {"main.quit", "FUEL", "L O A D I N G", "Undefined.", "1.5", "levels.level.40", "cheat.title"}, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        data_file_trouble::Forget();
        MStringLocalizer& strings = Make(c.table);
        strings.Initialize();
        std::string notice;
        // Loading alone cannot notice a cut at a line end, since what is left is well formed.
        ASSERT_FALSE(data_file_trouble::TakeNotice(&notice)) << "the start finds the table sound: " << notice;
        for (size_t i = 0; i < c.asked.size(); ++i)
        {
            SCOPED_TRACE(c.asked[i]);
            strings.GetLocalizedString(c.asked[i]);
            // Taken after each ask, so that a notice is tied to the very key that caused it.
            const bool told = data_file_trouble::TakeNotice(&notice);
            EXPECT_EQ(told, int(i) == c.toldAt) << notice;
            if (told)
            {
                EXPECT_NE(notice.find("The strings file Localizable.strings is damaged"), std::string::npos) << notice;
            }
        }
        localizer.reset();
    }
    data_file_trouble::Forget();
}

// The words a notice needs are there without the table, in English; a
// table's own words for them hold where it has them.
TEST_F(MStringLocalizerTest, TheDialogCaptionsHaveEnglishWordsOfTheirOwn)
{
    // The last row has its own word for one caption and not the other, which shows that the
    // English word is filled in key by key and not for the table as a whole.
    const struct
    {
        const char* name;
        const char* table;  // null: no table file
        const char* ok;
        const char* cancel;
    } cases[] = {
        {"none", nullptr, "OK", "Cancel"},
        {"cut before them", "FUEL = Carburant\n", "OK", "Cancel"},
        {"with its own", "dialog.ok = D'accord\n", "D'accord", "Cancel"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        data_file_trouble::Forget();
        if (c.table != nullptr)
            Make(c.table);
        else
            localizer = std::make_unique<MStringLocalizer>();
        EXPECT_STREQ(localizer->GetLocalizedString("dialog.ok"), c.ok);
        EXPECT_STREQ(localizer->GetLocalizedString("dialog.cancel"), c.cancel);
        EXPECT_STREQ(localizer->GetLocalizedString("main.quit"), "main.quit") << "no other key is made up";
        localizer.reset();
        std::filesystem::remove(temp.Join("Resources/Localizable.strings"));
    }
    data_file_trouble::Forget();
}

TEST_F(MStringLocalizerTest, WithoutATableEveryKeyIsItself)
{
    localizer = std::make_unique<MStringLocalizer>();
    // An absent table does not make initialization fail; lookups then fall back.
    EXPECT_TRUE(localizer->Initialize());
    EXPECT_STREQ(localizer->GetLocalizedString("FUEL"), "FUEL");
    // A key longer than the buffer cannot come back whole: it is cut, never overflowing.
    std::string huge(MStringLocalizer::kTextSize + 100, 'k');
    const char* text = localizer->GetLocalizedString(huge.c_str());
    // The result fills the buffer to its last usable byte, with one left for the terminator. The
    // opening bracket checked next shows that a key too long to come back whole gets the marked
    // form instead of the bare one.
    EXPECT_EQ(std::strlen(text), static_cast<size_t>(MStringLocalizer::kTextSize - 1));
    EXPECT_EQ(text[0], '<');
}

TEST_F(MStringLocalizerTest, CopyWritesExactlyTheGivenSize)
{
    MStringLocalizer& strings = Make("Ten = 0123456789\nTwo = ab\n");
    char buffer[8];
    // The filler shows which bytes the copy touched: exactly the first four of the eight may
    // change.
    std::memset(buffer, '#', sizeof(buffer));
    ASSERT_TRUE(strings.CopyLocalizedString("Ten", buffer, 4));
    // With a size of 4, ten digits are cut to three and a terminator.
    EXPECT_EQ(std::memcmp(buffer, "012\0####", 8), 0);
    std::memset(buffer, '#', sizeof(buffer));
    ASSERT_TRUE(strings.CopyLocalizedString("Two", buffer, 4));
    // A shorter text has the rest of its four bytes filled with zeros.
    EXPECT_EQ(std::memcmp(buffer, "ab\0\0####", 8), 0);
    // A null key, a null buffer and a size of zero are each refused.
    EXPECT_FALSE(strings.CopyLocalizedString(nullptr, buffer, 4));
    EXPECT_FALSE(strings.CopyLocalizedString("Two", nullptr, 4));
    EXPECT_FALSE(strings.CopyLocalizedString("Two", buffer, 0));
}

TEST(SmallUtilities, KeyMapTypeTextAndPascalTexts)
{
    // Sixteen bytes hold one bit per key, 128 in all. Code / 8 picks the byte and code % 8 the
    // bit, counted from the lowest: 55 is byte 6, bit 7, hence the 0x80 there, and 127 is byte 15,
    // bit 7. Codes from 128 up lie outside the map and count as not pressed.
    unsigned char keyMap[16] = {};
    keyMap[0] = 0x01;
    keyMap[6] = 0x80;
    keyMap[15] = 0x80;
    struct Case { unsigned short code; bool down; };
    const Case cases[] = {{0, true}, {1, false}, {55, true}, {54, false}, {127, true}, {128, false}, {65535, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckKeyDown(keyMap, c.code), c.down) << c.code;
    EXPECT_FALSE(CheckKeyDown(nullptr, 0));

    // Four characters and a terminator.
    char type[5];
    ConvertTypeToText(FourCharCode("PREF"), type);
    EXPECT_STREQ(type, "PREF");
    ConvertTypeToText(FourCharCode("PREF"), nullptr);

    unsigned char pascal[256];
    char text[256];
    const unsigned char empty[1] = {0};
    // Old content makes sure the empty Pascal string really writes a terminator.
    std::strcpy(text, "junk");
    PToCStr(empty, text);
    EXPECT_STREQ(text, "");
    std::string longText(300, 'p');
    // The length byte cannot go above 255, so the other 45 of the 300 characters are dropped.
    CToPStr(longText.c_str(), pascal);
    EXPECT_EQ(pascal[0], 255);
    PToCStr(pascal, text);
    EXPECT_EQ(std::string(text), std::string(255, 'p'));
}

TEST(SmallUtilities, HourFractionAndSignature)
{
    std::tm evening{};
    evening.tm_hour = 18;
    evening.tm_min = 30;
    // 18 + 30 / 60.
    EXPECT_DOUBLE_EQ(HourFraction(evening), 18.5);
    evening.tm_hour = 23;
    evening.tm_min = 59;
    evening.tm_sec = 59;
    // One second before midnight is the largest value, about 23.9997, and must stay below 24.
    EXPECT_LT(HourFraction(evening), 24.0);
    double now = GetCurrentHourFraction();
    EXPECT_GE(now, 0.0);
    EXPECT_LT(now, 24.0);
    EXPECT_TRUE(HasInternetConfig());
    OSType signature = FourCharCode("keep");
    GetCurrentSignature(&signature);
    // The call leaves the caller's value as it was.
    EXPECT_EQ(signature, FourCharCode("keep"));
}

// At file level because RecordSpawn is a plain function with no state of its own; the test clears
// it before use.
std::vector<std::string> spawned;
// Stands in for starting a process: notes the arguments up to the closing null pointer and reports
// success.
int RecordSpawn(const char* const* arguments)
{
    for (const char* const* a = arguments; *a != nullptr; ++a)
        spawned.emplace_back(*a);
    return 0;
}

TEST(SmallUtilities, OpenURLOpensOnlyWebAddresses)
{
    LogCapture log;
    spawned.clear();
    // Installed before the first call, so that the test never starts a real program.
    platform::SetSpawnFunction(RecordSpawn);
    EXPECT_EQ(OpenURL("file:///etc/passwd"), platform::kWebAddressRefused);
    EXPECT_EQ(OpenURL("javascript:alert(1)"), platform::kWebAddressRefused);
    EXPECT_EQ(OpenURL(nullptr), platform::kWebAddressRefused);
    // Refused addresses must not get as far as the spawn function.
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(log.Contains("Refused to open a web address"));
    EXPECT_EQ(OpenURL("https://example.org/scores?id=1"), 0);
    platform::SetSpawnFunction(nullptr);
    // The address is handed over unchanged as an argument of its own, query part included.
    EXPECT_EQ(spawned, (std::vector<std::string>{"xdg-open", "https://example.org/scores?id=1"}));
}

} // namespace
