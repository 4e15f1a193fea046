// Scenario discovery over a "Scenarios" folder of fixture files: which names
// are taken, what each entry records from its titles and check record, which
// scenario is the default and whether it can be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "DataFileTrouble.h"
#include "GameCheckManager.h"
#include "GameGlobals.h"
#include "General.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MStringLocalizer.h"
#include "SavedGlobals.h"
#include "ScenarioDiscovery.h"
#include "ScenarioFolder.h"
#include "TempFolder.h"
#include "UserInfo.h"

namespace {

using Content = ScenarioFolder::Content;

// Runs `FindAllScenarios` on real files in a temporary folder and checks what it leaves in the
// globals. A test writes its files through `folder`, starts the discovery and then reads
// `availableScenarios` with its count, the default's index and the availability values; `log`
// holds the reasons for refusals. The discovery may run several times in one test, each run
// replacing the results of the run before. The order of a directory listing is not fixed, so tests
// with several files look entries up by file name instead of by position.
class ScenarioDiscoveryTest : public ::testing::Test
{
protected:
    // A failed assertion in SetUp keeps the test body from running, so no test goes on with a
    // check manager that was not initialized.
    void SetUp() override { ASSERT_TRUE(gameCheckManager.Initialize(General::general, UserInfo::userInfo)); }

    // Gathers the names into a set, which makes the comparison independent of the listing order. A
    // set also hides an entry listed twice, so the number of scenarios needs a check of its own.
    std::set<std::string> FileNames() const
    {
        std::set<std::string> names;
        for (int32_t i = 0; i < numberScenarios; i++)
            names.insert(availableScenarios[i].fileName.Data());
        return names;
    }
    // Gives a pointer into the shared array, or null when no entry has the name. The next
    // discovery refills that array, so a pointer should be fetched again after each run.
    const AvailableScenario* Find(const std::string& fileName) const
    {
        for (int32_t i = 0; i < numberScenarios; i++)
            if (fileName == availableScenarios[i].fileName.Data())
                return &availableScenarios[i];
        return nullptr;
    }

    // The byte order is a global that outlasts the test. As the first member this is destroyed
    // last, after the log and the folder.
    SavedGlobals saved{MFile::currentEndianness};
    ScenarioFolder folder;
    LogCapture log;
};

TEST_F(ScenarioDiscoveryTest, TakesOnlyFilesEndingInTheExtensionAndSkipsBackups)
{
    // The backup rule is narrow: a tilde followed by one digit right before the extension. "~3" is
    // refused, while "3" without a tilde, "~12" with two digits and a bare "~" are taken. The
    // extension has to be in lower case and at the very end: "x.orvx.orvx" passes, while
    // "a.orvx.old" contains it in the wrong place and gets a message of its own.
    const struct
    {
        const char* name;
        bool taken;
        // The log line expected for a refused name, or null for a taken one.
        const char* refusal;
    } cases[] = {
        {"Orvex Saltra~3.orvx", false, "Entry Orvex Saltra~3.orvx a scenario backup file and should not be loaded."},
        {"Orvex Saltra3.orvx", true, nullptr},
        {"Orvex Saltra~12.orvx", true, nullptr},
        {"~.orvx", true, nullptr},
        {"scenario.ORVX", false, "Entry scenario.ORVX not a scenario file."},
        {"x.orvx.orvx", true, nullptr},
        {"a.orvx.old", false, "Entry a.orvx.old not a scenario file and does not end in \".orvx\"."},
        {"notes.txt", false, "Entry notes.txt not a scenario file."},
    };
    std::set<std::string> expected;
    for (const auto& c : cases)
    {
        // The files all have the same content, so the name alone decides which of them are taken.
        ASSERT_TRUE(folder.Write(c.name, Content{}));
        if (c.taken)
            expected.insert(c.name);
    }
    // The name would pass; being a directory is what has to keep it out, so it is not added to
    // `expected`.
    std::filesystem::create_directory(folder.ScenariosPath() + "/Folder.orvx");

    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(FileNames(), expected);
    // Default content is playable and of an allowed type, so each file taken also counts as
    // available.
    EXPECT_EQ(numberAvailableScenarios, static_cast<int32_t>(expected.size()));
    for (const auto& c : cases)
    {
        if (c.refusal != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.refusal)) << c.refusal;
        }
    }
    EXPECT_TRUE(log.Contains("was a directory."));
    // No file named like the default: the first entry is the default.
    EXPECT_EQ(scenarioDefaultIndex, 0);
    EXPECT_EQ(scenarioAvailable, 1);
}

TEST_F(ScenarioDiscoveryTest, TheDefaultScenarioIsReadInEitherByteOrder)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        // Starts each round from an empty folder, so that the second byte order is not judged by
        // files of the first.
        std::filesystem::remove_all(folder.ScenariosPath());
        std::filesystem::create_directory(folder.ScenariosPath());
        Content main;
        main.title = "Main Campaign";
        main.author = "Someone";
        main.levelCount = 7;
        main.byteOrder = order;
        ASSERT_TRUE(folder.Write("Orvex Saltra.orvx", main));
        // A copy, so the two files differ just in title and playable word and share their byte
        // order.
        Content other = main;
        other.title = "Other";
        other.playableWord = 0;
        ASSERT_TRUE(folder.Write("Other.orvx", other));

        ASSERT_TRUE(FindAllScenarios());
        // Ends the test before the default index is used on a list of the wrong length.
        ASSERT_EQ(numberScenarios, 2);
        const AvailableScenario* entry = Find("Orvex Saltra.orvx");
        ASSERT_NE(entry, nullptr);
        // Compares addresses: the default has to be the entry with this file name, wherever the
        // listing put it.
        EXPECT_EQ(&availableScenarios[scenarioDefaultIndex], entry);
        EXPECT_STREQ(entry->name.Data(), "Main Campaign");
        EXPECT_STREQ(entry->author.Data(), "Someone");
        EXPECT_EQ(entry->numberLevels, 7u);
        // The value itself is left open; zero is what a file that cannot be read gets, as the
        // damaged file further down shows.
        EXPECT_NE(entry->fingerprint, 0u);
        EXPECT_EQ(entry->playable, 1u);
        EXPECT_EQ(entry->typeAllowed, 1u);
        EXPECT_EQ(Find("Other.orvx")->playable, 0u);
        EXPECT_EQ(scenarioAvailable, 1);
        // Two are listed but one is available: "Other.orvx" has a playable word of 0.
        EXPECT_EQ(numberAvailableScenarios, 1);
    }
    EXPECT_TRUE(log.Contains("Scenario is available."));
    EXPECT_TRUE(log.Contains("Scenario IS NOT available."));
    EXPECT_TRUE(log.Contains("Able to play scenario and 1 are playable now."));
}

// Each case changes one property of the default content, so a difference in the result has one
// cause. Playable and allowed are judged apart: "Type8.orvx" is playable but not allowed,
// "Playable2.orvx" is allowed but not playable. A playable word of 2 gives 0, so being other than
// zero is not enough.
TEST_F(ScenarioDiscoveryTest, CheckRecordsDecidePlayableAndAllowed)
{
    const struct
    {
        const char* name;
        Content content;
        uint32_t playable, allowed;
        // Null where the case has no log line to look for.
        const char* message;
    } cases[] = {
        {"Playable2.orvx", {.playableWord = 2}, 0, 1, "Scenario IS NOT playable."},
        {"Types26.orvx", {.types = {2, 6}}, 1, 1, "Scenario IS playable."},
        {"Type8.orvx", {.types = {8}}, 1, 0, nullptr},
        {"NoType.orvx", {.types = {}}, 1, 1, nullptr},
        {"NoRecord.orvx", {.withCheckRecord = false}, 0, 1,
         "Scenario IS NOT playable because the resource does not exist."},
        // Older, shorter records are zero-extended: one that reaches the
        // playable word and the first type flags keeps them, one that does
        // not is not playable and of the default type.
        {"Short.orvx", {.checkRecordLength = 556}, 1, 1, nullptr},
        {"Stub.orvx", {.checkRecordLength = 100}, 0, 1, nullptr},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(folder.Write(c.name, c.content));
    // A record with no data at all.
    ContainerBuilder noData = ScenarioFolder::Builder(Content{.withCheckRecord = false}, "NoData.orvx");
    // The builder was told to leave out its own check record, so this empty one is the only one
    // added under the type and id. That makes it a different case from "NoRecord.orvx", with a
    // message of its own.
    noData.Add(GameCheckLayout::kType, GameCheckLayout::kResourceID, {});
    ASSERT_TRUE(folder.Write("NoData.orvx", noData));

    ASSERT_TRUE(FindAllScenarios());
    for (const auto& c : cases)
    {
        const AvailableScenario* entry = Find(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->playable, c.playable) << c.name;
        EXPECT_EQ(entry->typeAllowed, c.allowed) << c.name;
        if (c.message != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.message)) << c.message;
        }
    }
    // The next line reads through the result of `Find`, so a missing entry has to end the test
    // here.
    ASSERT_NE(Find("NoData.orvx"), nullptr);
    EXPECT_EQ(Find("NoData.orvx")->playable, 0u);
    EXPECT_TRUE(log.Contains("Scenario IS NOT playable because there is no saved resource."));
    EXPECT_TRUE(log.Contains("The game check resource is 556 bytes long; the rest is taken as zero."));
    EXPECT_TRUE(log.Contains("The game check resource is 100 bytes long; the rest is taken as zero."));
    // Playable and of an allowed type: the two-and-six record, the untyped one and the short one.
    EXPECT_EQ(numberAvailableScenarios, 3);
}

// A default found by its file name needs both flags: this one keeps its place in the list and its
// index, but type 5 is not allowed, so it is not available.
TEST_F(ScenarioDiscoveryTest, TheDefaultOfAnotherTypeIsListedButNotAvailable)
{
    ASSERT_TRUE(folder.Write("Orvex Saltra.orvx", Content{.types = {5}}));
    ASSERT_TRUE(FindAllScenarios());
    ASSERT_EQ(numberScenarios, 1);
    EXPECT_EQ(scenarioDefaultIndex, 0);
    EXPECT_EQ(availableScenarios[0].typeAllowed, 0u);
    EXPECT_EQ(scenarioAvailable, 0);
    EXPECT_EQ(numberAvailableScenarios, 0);
}

// Contrast with the test above: no file has the default's name, so the first entry stands in. Type
// 7 is not allowed either, and the count of available scenarios stays 0, yet `scenarioAvailable`
// is 1 because the entry is playable.
TEST_F(ScenarioDiscoveryTest, AFirstEntryDefaultFollowsItsPlayableFlagAlone)
{
    ASSERT_TRUE(folder.Write("Only.orvx", Content{.types = {7}}));
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(scenarioDefaultIndex, 0);
    EXPECT_EQ(scenarioAvailable, 1);
    EXPECT_EQ(numberAvailableScenarios, 0);
}

TEST_F(ScenarioDiscoveryTest, ADamagedFileKeepsItsPlaceAsAnUnplayableEntry)
{
    // One hundred bytes of "x" under the default's name: the name qualifies, the content cannot be
    // read as a scenario.
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.ScenariosPath() + "/Orvex Saltra.orvx",
                                             std::vector<uint8_t>(100, 'x')));
    ASSERT_TRUE(FindAllScenarios());
    ASSERT_EQ(numberScenarios, 1);
    EXPECT_EQ(scenarioDefaultIndex, 0);
    // The titles fall back to "Unknown", so the list has something to show for the entry.
    EXPECT_STREQ(availableScenarios[0].name.Data(), "Unknown");
    EXPECT_STREQ(availableScenarios[0].author.Data(), "Unknown");
    EXPECT_EQ(availableScenarios[0].playable, 0u);
    EXPECT_EQ(availableScenarios[0].fingerprint, 0u);
    EXPECT_EQ(scenarioAvailable, 0);
    EXPECT_EQ(numberAvailableScenarios, 0);
}

// A default scenario that cannot be read, or does not pass its check, leaves
// New Game greyed out; the player is told which file it is and why.
TEST_F(ScenarioDiscoveryTest, AnUnusableDefaultScenarioIsNamedToThePlayer)
{
    // The file rewritten in each round and cut short in one of them.
    const std::string path = folder.ScenariosPath() + "/Orvex Saltra.orvx";
    // The strings table is read at the first text asked for, and this test's
    // folder has none: read it now, so its notice is not taken for the
    // scenario's (each case forgets what was told before it).
    if (MStringLocalizer::stringLocalizer != nullptr)
        MStringLocalizer::stringLocalizer->GetLocalizedString("");
    Content main;
    main.title = "Main Campaign";
    main.levelCount = 3;
    struct Case
    {
        const char* name;
        int playableWord;
        bool truncate;
        const char* says;
    };
    // Each case has one fault: the cut file has a playable word of 1, and the file failing its
    // check is complete.
    for (const Case& c : {Case{"cut short", 1, true, "is damaged or incomplete"},
                          Case{"failing its check", 0, false, "does not pass its own check"}})
    {
        SCOPED_TRACE(c.name);
        data_file_trouble::Forget();
        Content content = main;
        content.playableWord = c.playableWord;
        // Written anew in each round, so the second case does not inherit the shortened file.
        ASSERT_TRUE(folder.Write("Orvex Saltra.orvx", content));
        // Keeps two thirds of the file. The multiplication comes first: 1000 bytes give 2000 / 3 =
        // 666, while 2 / 3 in whole numbers would be 0.
        if (c.truncate)
            std::filesystem::resize_file(path, std::filesystem::file_size(path) * 2 / 3);
        ASSERT_TRUE(FindAllScenarios());
        EXPECT_EQ(scenarioAvailable, 0);
        std::string notice;
        ASSERT_TRUE(data_file_trouble::TakeNotice(&notice));
        EXPECT_NE(notice.find("Orvex Saltra.orvx"), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
        // Taking the notice uses it up, so a second request has to come back empty.
        EXPECT_FALSE(data_file_trouble::TakeNotice(&notice)) << "told once";
    }
    // A playable default tells nothing.
    data_file_trouble::Forget();
    ASSERT_TRUE(folder.Write("Orvex Saltra.orvx", main));
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(scenarioAvailable, 1);
    // No text is expected, so no string is passed to receive one.
    EXPECT_FALSE(data_file_trouble::TakeNotice(nullptr));
}

// Twenty valid files and one backup are offered, and fifteen are kept. Which fifteen depends on
// the listing order, so the test checks the counts and that the backup is not among them.
TEST_F(ScenarioDiscoveryTest, AtMostFifteenFilesAreTaken)
{
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(folder.Write("Scenario " + std::to_string(i) + ".orvx", Content{}));
    ASSERT_TRUE(folder.Write("Scenario~1.orvx", Content{}));
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(numberScenarios, 15);
    EXPECT_EQ(numberAvailableScenarios, 15);
    EXPECT_EQ(FileNames().count("Scenario~1.orvx"), 0u);
}

TEST_F(ScenarioDiscoveryTest, AnEmptyOrMissingFolder)
{
    // An empty folder is a success with nothing found; the default index is then -1, not 0, as
    // there is no entry to point at.
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(numberScenarios, 0);
    EXPECT_EQ(scenarioDefaultIndex, -1);
    EXPECT_EQ(scenarioAvailable, 0);

    // Fills the results first, so the zeros and the -1 after the folder is removed show that old
    // results were cleared and not merely left from the empty run.
    ASSERT_TRUE(folder.Write("Orvex Saltra.orvx", Content{}));
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(scenarioAvailable, 1);
    std::filesystem::remove_all(folder.ScenariosPath());
    // A missing folder, unlike an empty one, makes the call fail.
    EXPECT_FALSE(FindAllScenarios());
    EXPECT_TRUE(log.Contains("Could not find the Scenarios directory."));
    EXPECT_EQ(numberScenarios, 0);
    EXPECT_EQ(scenarioDefaultIndex, -1);
    EXPECT_EQ(scenarioAvailable, 0);
}

} // namespace
