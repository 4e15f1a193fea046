// The high score tables: the three rank rules, adding results, default
// tables, the scenarios with tables, and the score file (both byte orders of
// the builder's sample, pictures, safe writes, a restart).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ContainerBuilder.h"
#include "DamagedContainer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "KeptFiles.h"
#include "MResource.h"
#include "PersistenceFixture.h"
#include "PersistenceFixtures.h"
#include "ScoreTableManager.h"
#include "SharedWorld.h"
#include "Thumbnail.h"
#include "ThumbnailManager.h"
#include "World.h"

namespace {

using namespace persistence_test;
using ScoreTableLayout::kNone;
using ScoreTableLayout::kNoRank;

constexpr const char* kFile = "scores.test";

// The fixture runs a score table manager and a picture store of its own, on a file in the test's
// preferences folder. The store is made before the manager and destroyed after it, so pictures can
// be reached for as long as the manager lives.
class ScoreTableTest : public PersistenceFixture
{
protected:
    void SetUp() override
    {
        // The global managers are recorded before the test makes its own, so that what is recorded
        // are the ones from before the test.
        saved.Save(ScoreTableManager::scoreTableManager, ThumbnailManager::thumbnailManager);
        thumbnails = std::make_unique<ThumbnailManager>();
        ASSERT_TRUE(thumbnails->Initialize());
        manager = MakeManager();
    }
    void TearDown() override
    {
        manager.reset();
        thumbnails.reset();
    }

    // The settings and the game control are lent before Initialize is called. A failure is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<ScoreTableManager> MakeManager()
    {
        auto made = std::make_unique<ScoreTableManager>();
        made->settingsAccess = &settings.access;
        made->gameControl = &world.control;
        EXPECT_TRUE(made->Initialize(kFile));
        return made;
    }

    // The program's next start: a new picture store and manager reading the file.
    void Restart()
    {
        // The old manager goes first, so it never outlives the store it worked with. Tests that
        // expect their tables back save them before calling Restart.
        manager.reset();
        thumbnails = std::make_unique<ThumbnailManager>();
        ASSERT_TRUE(thumbnails->Initialize());
        manager = MakeManager();
        // The result is left unchecked because one test restarts on purpose with a file that
        // cannot be opened.
        manager->ReadHighScoreTables();
    }

    // The table is looked up by scenario and by the game type and difficulty now in the settings,
    // so changing those selects another table. The pointer leads to the manager's own record: a
    // test that fetched it once sees later results through it.
    ScoreTablePropertiesResource* Current()
    {
        return manager->GetScoreTableResource(scenario.fileName.Data(), scenario.name.Data(), settings.gameType,
                                              settings.difficulty);
    }

    // A table whose entry i has `score(i)` and `time(i)`.
    static ScoreTablePropertiesResource TableOf(uint32_t (*score)(uint32_t), float (*time)(uint32_t))
    {
        // Everything not set below is zero. The makers are plain function pointers, so the lambdas
        // passed in cannot capture anything.
        ScoreTablePropertiesResource t{};
        for (uint32_t i = 0; i < 20; i++)
        {
            t.entries[i].score = score(i);
            t.entries[i].gameTime = time(i);
            t.entries[i].pictureID = kNone;
        }
        return t;
    }

    std::unique_ptr<ThumbnailManager> thumbnails;
    std::unique_ptr<ScoreTableManager> manager;
};

// A table binds the settings that tell the game type and difficulty and the
// lent game control, refusing without either.
TEST_F(ScoreTableTest, ATableBindsTheSettingsAndTheGameControl)
{
    // A new table has nothing lent to it, so the first Initialize is refused at the settings.
    ScoreTable table;
    EXPECT_EQ(table.initialized, 0);
    EXPECT_FALSE(table.Initialize());
    EXPECT_TRUE(log.Contains("The General singleton pointer could not be obtained."));

    // This copy lacks only the pointer to the difficulty: settings that are lent but incomplete
    // are refused like absent ones.
    GameSettingsAccess noDifficulty = settings.access;
    noDifficulty.difficulty = nullptr;
    table.settingsAccess = &noDifficulty;
    table.gameControl = &world.control;
    EXPECT_FALSE(table.Initialize());
    EXPECT_EQ(table.initialized, 0);

    table.settingsAccess = &settings.access;
    table.gameControl = nullptr;
    EXPECT_FALSE(table.Initialize());
    EXPECT_TRUE(log.Contains("The game control was not lent to the score table."));
    // The settings are bound before the game control is looked at, so a refused table already
    // points at them.
    EXPECT_EQ(table.general, &settings.access);

    // A refusal is not final: the same table can be initialized once what it lacked has been lent.
    table.gameControl = &world.control;
    EXPECT_TRUE(table.Initialize());
    EXPECT_EQ(table.initialized, 1);
    EXPECT_EQ(table.general, &settings.access);
    EXPECT_EQ(table.gameControl, &world.control);
}

TEST_F(ScoreTableTest, TheThreeRankRules)
{
    // Scores run from 2000 in entry 0 down to 100 in entry 19, all with a time of zero.
    const auto fallingScores = TableOf([](uint32_t i) { return 2000 - 100 * i; }, [](uint32_t) { return 0.0f; });
    // Entry 0: 1000 points in 5 s (rate 200), entry 1: 900 in 10 s (90), then
    // rates falling from 80.
    auto rates = TableOf([](uint32_t i) { return i == 0 ? 1000u : i == 1 ? 900u : 800 - 20 * i; },
                         [](uint32_t i) { return i == 0 ? 5.0f : 10.0f; });
    // The same table serves the time rule: its entries have scores but a time of zero, which that
    // rule takes as an empty entry that any finished game beats.
    const auto noTimes = fallingScores;
    // Times run from 30 s in entry 0 to 220 s in entry 19; here the smaller value is the better
    // one.
    const auto times = TableOf([](uint32_t) { return 0u; }, [](uint32_t i) { return 30.0f + 10.0f * i; });
    struct Case
    {
        const char* what;
        const ScoreTablePropertiesResource* table;
        uint32_t gameType, score;
        float time;
        uint32_t rank;
    };
    // Game types 0, 1 and 5 rank by score, 2 by points per second and 3 by time. A result must
    // beat an entry to take its place: 2000 against a best of 2000 ranks 1, and 40 s against 30,
    // 40 and 50 ranks 2. For the rate, 1000 points in 10 s make 100, between 200 and 90, hence
    // rank 1. A rate with no time gets no rank instead of a division by zero.
    const Case cases[] = {
        {"score equal to the last", &fallingScores, 0, 100, 0, kNoRank},
        {"just above the last", &fallingScores, 0, 101, 0, 19},
        {"equal to the best", &fallingScores, 1, 2000, 0, 1},
        {"above the best", &fallingScores, 0, 2001, 0, 0},
        {"game type 5 ranks by score", &fallingScores, 5, 1950, 0, 1},
        {"rate 100", &rates, 2, 1000, 10, 1},
        {"rate of no time", &rates, 2, 5000, 0, kNoRank},
        {"rate above all", &rates, 2, 5000, 10, 0},
        {"fastest on empty times", &noTimes, 3, 0, 0, 0},
        {"any time on empty times", &noTimes, 3, 0, 999, 0},
        {"equal time ranks after", &times, 3, 0, 40, 2},
        {"slower than all", &times, 3, 0, 500, kNoRank},
        {"faster than all", &times, 3, 0, 10, 0},
    };
    // The rule is a static function of the table and the result alone, so the cases need no stored
    // table and leave the manager untouched.
    for (const Case& c : cases)
        EXPECT_EQ(ScoreTableManager::RankInTable(*c.table, c.gameType, c.score, c.time), c.rank) << c.what;
}

TEST_F(ScoreTableTest, DefaultTablesAreMadeOncePerScenario)
{
    EXPECT_TRUE(manager->CreateAllScoreTables(scenario.fileName, scenario.name));
    EXPECT_EQ(manager->ResourceCount(), 20u);
    // The second call still succeeds, but it adds nothing and logs one message for each of the 20
    // tables it finds.
    EXPECT_TRUE(manager->CreateAllScoreTables(scenario.fileName, scenario.name));
    EXPECT_EQ(manager->ResourceCount(), 20u);
    EXPECT_EQ(log.Count("Score table for \"Orvex Saltra.orvx\" already exists."), 20u);
    const ScoreTablePropertiesResource* t = Current();
    ASSERT_NE(t, nullptr);
    for (uint32_t i = 0; i < 20; i++)
    {
        EXPECT_EQ(t->entries[i].score, 2000 - 100 * i);
        EXPECT_EQ(t->entries[i].pictureID, kNone);
        EXPECT_GT(std::strlen(t->entries[i].pilotName), 0u);
    }
    // The description ends in two letters counted from A, one for the game type and one for the
    // difficulty, so 0 and 0 give AA.
    EXPECT_EQ(manager->GetResource(0)->GetResourceDescription(), MString("Orvex Saltra.orvx AA"));

    // A long file name keeps its first 36 characters in the description.
    const std::string longName(40, 'x');
    // Here the last two arguments are 1 and 2, which give the letters B and C after the shortened
    // name.
    const uint32_t index = manager->CreateNewDefaultScoreTable(longName.c_str(), "Long", 1, 2);
    EXPECT_EQ(manager->GetResource(index)->GetResourceDescription(), MString((std::string(36, 'x') + " BC").c_str()));
}

TEST_F(ScoreTableTest, AddingAResultMovesTheEntriesBelowIt)
{
    settings.gameType = 0;
    settings.difficulty = 1;
    // 1750 lies between the default 1800 in entry 2 and 1700 in entry 3, so it would take place 3.
    // Asking for the rank makes the table but adds no result.
    EXPECT_EQ(manager->GetScoreRank(1750, 0, 0), 3u); // made on demand
    EXPECT_TRUE(log.Contains("Creating new score table for scenario \"Orvex Saltra.orvx\"."));
    // The last default entry holds 100: 101 gets into the table, while an equal score does not.
    EXPECT_TRUE(manager->PlayerIsTopAce(101, 0, 0));
    EXPECT_FALSE(manager->PlayerIsTopAce(100, 0, 0));
    // The result takes entry 3 and moves the old entries 3 to 18 down by one, so 1700 is found in
    // entry 4 and 200 in entry 19.
    EXPECT_EQ(manager->AddScoreToTable("Newcomer", 1750, 2, 99.5f, nullptr), 3u);
    const ScoreTablePropertiesResource* t = Current();
    EXPECT_STREQ(t->entries[3].pilotName, "Newcomer");
    EXPECT_EQ(t->entries[3].levelIndex, 2u);
    EXPECT_EQ(t->entries[3].pictureID, kNone);
    EXPECT_EQ(t->entries[4].score, 1700u);
    EXPECT_EQ(t->entries[19].score, 200u); // the old 100 dropped out
    // 201 beats only the 200 now in the last entry and replaces it, leaving entry 18 with its 300.
    EXPECT_EQ(manager->AddScoreToTable("Last", 201, 0, 0, nullptr), 19u);
    EXPECT_EQ(t->entries[19].score, 201u);
    EXPECT_EQ(t->entries[18].score, 300u);
    // The same score again only equals the last entry, so it is not added.
    EXPECT_EQ(manager->AddScoreToTable("Nobody", 201, 0, 0, nullptr), kNoRank);
    // A name longer than an entry holds ends within it.
    const std::string longName(100, 'n');
    EXPECT_EQ(manager->AddScoreToTable(longName.c_str(), 5000, 0, 0, nullptr), 0u);
    // An entry has 64 bytes for the name, which leaves 63 characters and the terminating zero.
    EXPECT_EQ(std::strlen(t->entries[0].pilotName), 63u);
}

TEST_F(ScoreTableTest, ScenariosWithTablesAreSteppedThrough)
{
    manager->CreateNewDefaultScoreTable("A", "a", 0, 0);
    manager->CreateNewDefaultScoreTable("B", "b", 0, 0);
    // This second table of A, for another game type, must not make A count as a second scenario.
    manager->CreateNewDefaultScoreTable("A", "a", 1, 0);
    manager->IdentifyScenarios();
    EXPECT_EQ(manager->scenarioCount, 2u);
    // Stepping goes round from the last scenario to the first. A name without tables is handed
    // back unchanged.
    EXPECT_STREQ(manager->GetNextScenarioFileName("A"), "B");
    EXPECT_STREQ(manager->GetNextScenarioFileName("B"), "A");
    EXPECT_STREQ(manager->GetNextScenarioFileName("C"), "C");
    // The first-name lookup treats an unknown name differently: C has no tables, so the first
    // scenario that has some is returned, while B has one and is kept.
    EXPECT_STREQ(manager->GetFirstScenarioFileName("C"), "A");
    EXPECT_STREQ(manager->GetFirstScenarioFileName("B"), "B");
}

// The parameter is true for the big-endian sample. One of the two runs always reads a file of the
// host's own order and the other a foreign one.
class ScoreFixtureFiles : public ScoreTableTest, public ::testing::WithParamInterface<bool>
{
};

// The builder's sample score files read into the same tables in either byte
// order; a file of the other order keeps the pictures of the first five
// entries only. Written at shutdown and read at the next start, the tables and
// their pictures are unchanged.
TEST_P(ScoreFixtureFiles, ReadInEitherByteOrderAndSurviveARestart)
{
    const bool big = GetParam();
    const bool foreign = (big ? ResourceLayout::kBigEndian : ResourceLayout::kLittleEndian) !=
                         ResourceLayout::HostByteOrder();
    const std::string sample = std::string(PersistenceFixtures::kFolderName) + "/" +
                               PersistenceFixtures::FileName("scores", big);
    ASSERT_TRUE(std::filesystem::exists(sample)) << sample;
    // The test works on a copy, because the save further down writes to this file and the sample
    // must stay as it is.
    std::filesystem::copy_file(sample, prefs.File(kFile));
    ASSERT_TRUE(manager->ReadHighScoreTables());
    const auto expected = PersistenceFixtures::ScoreTables();
    ASSERT_EQ(manager->ResourceCount(), expected.size());
    uint32_t pictures = 0;
    for (uint32_t i = 0; i < expected.size(); i++)
    {
        // The expected record is the builder's own, with the picture IDs that a foreign file loses
        // cleared in the same way as the reader clears them.
        ScoreTablePropertiesResource want = expected[i].record;
        if (foreign)
            for (uint32_t e = ScoreTableLayout::kForeignPictureEntries; e < 20; e++)
                want.entries[e].pictureID = kNone;
        // Counted after that clearing, this is the number of pictures the store should hold for
        // all tables together.
        for (ScoreTableEntry& e : want.entries)
            if (e.pictureID != kNone)
                pictures++;
        // The comparison covers the whole record, so spare bytes and the ends of texts have to
        // match too, not only the named fields.
        EXPECT_EQ(std::memcmp(manager->GetResourceDataPointer(i), &want, sizeof(want)), 0) << "table " << i;
        EXPECT_EQ(manager->GetResource(i)->GetResourceDescription(), MString(expected[i].description.c_str()));
    }
    EXPECT_EQ(thumbnails->GetResourceCountInRange(20000, 20999), pictures);
    // The fixed numbers guard the sample itself: without them, a sample that had lost its pictures
    // would pass with zero on both sides.
    EXPECT_EQ(pictures, foreign ? 3u : 6u);

    ASSERT_TRUE(manager->SaveHighScoreTables());
    // The records are copied out because Restart destroys the manager that owns them.
    std::vector<std::vector<uint8_t>> before;
    for (uint32_t i = 0; i < manager->ResourceCount(); i++)
        before.emplace_back(manager->GetResourceDataPointer(i),
                            manager->GetResourceDataPointer(i) + manager->GetResourceDataLength(i));
    Restart();
    ASSERT_EQ(manager->ResourceCount(), before.size());
    for (uint32_t i = 0; i < before.size(); i++)
        EXPECT_EQ(std::memcmp(manager->GetResourceDataPointer(i), before[i].data(), before[i].size()), 0);
    EXPECT_EQ(thumbnails->GetResourceCountInRange(20000, 20999), pictures);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ScoreFixtureFiles, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

// A picture named by two entries goes to the first; an ID outside the
// pictures' range is not read at all.
TEST_F(ScoreTableTest, APictureBelongsToOneEntryOfItsRange)
{
    auto table = PersistenceFixtures::ScoreTables().at(0).record;
    // Entry 3 now names the same picture as entry 0, which comes first and therefore keeps it.
    table.entries[3].pictureID = table.entries[0].pictureID;
    table.entries[4].pictureID = 10001; // a pilot's portrait
    std::vector<uint8_t> bytes(sizeof(table));
    std::memcpy(bytes.data(), &table, sizeof(table));
    // The file is in the host's order, so the rule that clears pictures from the sixth entry on in
    // foreign files plays no part here.
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    builder.Add(ScoreTableLayout::kType, 1000, bytes);
    // The portrait 10001 is put in the file as well, so entry 4 loses its ID because of the range
    // and not because the picture is absent.
    for (uint32_t id : {table.entries[0].pictureID, table.entries[6].pictureID, 10001u})
        builder.Add(ThumbnailManager::kThumbnailType, id, PersistenceFixtures::PictureRecord(id, false));
    ASSERT_TRUE(builder.WriteTo(prefs.File(kFile)));
    ASSERT_TRUE(manager->ReadHighScoreTables());
    const auto* read = reinterpret_cast<const ScoreTablePropertiesResource*>(manager->GetResourceDataPointer(0));
    EXPECT_EQ(read->entries[0].pictureID, 20000u);
    EXPECT_EQ(read->entries[3].pictureID, kNone);
    EXPECT_EQ(read->entries[4].pictureID, kNone);
    EXPECT_FALSE(thumbnails->ResourceExists(10001));
}

// The entry that drops out of a table takes its picture out of the store,
// unless another entry still shows it.
TEST_F(ScoreTableTest, ADroppedEntryTakesItsPictureAlong)
{
    // Making a picture needs an OpenGL context; where there is none, the test is skipped instead
    // of failing.
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    Thumbnail picture;
    ASSERT_TRUE(picture.Initialize());
    ASSERT_TRUE(picture.InitializeEmpty(GL_RGB, 8, 8));
    manager->CreateAllScoreTables(scenario.fileName, scenario.name);
    ScoreTablePropertiesResource* t = Current();
    // 150 beats the last default score of 100 and lands in entry 19, the place that the next
    // better result pushes out.
    EXPECT_EQ(manager->AddScoreToTable("Framed", 150, 0, 0, &picture), 19u);
    const uint32_t framed = t->entries[19].pictureID;
    ASSERT_NE(framed, kNone);
    EXPECT_TRUE(thumbnails->ResourceExists(framed));
    // Another table shows the same picture: it stays while that entry does.
    ScoreTablePropertiesResource* other = manager->GetScoreTableResource(scenario.fileName.Data(), "", 1, 0);
    other->entries[0].pictureID = framed;
    // 160 pushes out the 150 that named the picture. The picture stays, because entry 0 of the
    // other table still names it.
    EXPECT_EQ(manager->AddScoreToTable("Better", 160, 0, 0, nullptr), 19u);
    EXPECT_TRUE(thumbnails->ResourceExists(framed));
    // Clearing the field by hand does not go through the manager, so the picture stays in the
    // store although no entry names it any more. That is the one still counted at the end.
    other->entries[0].pictureID = kNone;
    EXPECT_EQ(manager->AddScoreToTable("Framed again", 170, 0, 0, &picture), 19u);
    const uint32_t again = t->entries[19].pictureID;
    // A result at the top moves every entry down, so the framed 170 drops out of entry 19. No
    // other entry names its picture, so it leaves the store.
    EXPECT_EQ(manager->AddScoreToTable("Best", 5000, 0, 0, nullptr), 0u);
    EXPECT_FALSE(thumbnails->ResourceExists(again));
    EXPECT_EQ(thumbnails->GetResourceCountInRange(20000, 20999), 1u); // only `framed`, now unnamed, is left
}

TEST_F(ScoreTableTest, AFailedWriteAtAnyCallLeavesTheOldFileWhole)
{
    manager->CreateNewDefaultScoreTable("A", "a", 0, 0);
    manager->CreateNewDefaultScoreTable("A", "a", 1, 0);
    ASSERT_TRUE(manager->SaveHighScoreTables());
    // Two tables are stored, hence two record sizes. The callback saves once for each attempt the
    // helper makes.
    ExpectEveryFailedWriteKeepsTheOldFile(kFile, {ScoreTableLayout::kRecordSize, ScoreTableLayout::kRecordSize},
                                          [&] {
                                              auto* t = reinterpret_cast<ScoreTablePropertiesResource*>(
                                                  manager->GetResourceDataPointer(0));
                                              // The score changes before each save, so the new
                                              // contents differ from the old file. With equal
                                              // contents, a file replaced by a failed save could
                                              // not be told from one left alone.
                                              t->entries[0].score++;
                                              return manager->SaveHighScoreTables();
                                          });
}

// A score file that is there but cannot be read is no absent one: the start
// has no tables from it, and the save of new ones does not replace it. The
// player is told once which file.
TEST_F(ScoreTableTest, AScoreFileThatCannotBeReadIsLeftAsItIs)
{
    // Notices and failures are kept outside the fixture, so what earlier tests left is cleared
    // here, and what this test leaves is cleared at its end.
    kept_files::Forget();
    manager->CreateNewDefaultScoreTable("A", "a", 0, 0);
    ASSERT_TRUE(manager->SaveHighScoreTables());
    const std::string before = FileBytes(kFile);
    ASSERT_FALSE(before.empty());

    // Opens fail as they do for a file another user owns.
    kept_files::FailOpensForTesting(EACCES);
    Restart();
    // Opens work again before the new table is saved. If the old file survives, it is because the
    // failed read was remembered, not because the save could not open it.
    kept_files::FailOpensForTesting(0);
    EXPECT_EQ(manager->ResourceCount(), 0u);
    manager->CreateNewDefaultScoreTable("B", "b", 1, 0);
    // The save reports success although the old file is not replaced; that the tables were not
    // stored shows in AnySaveFailed and in the notice.
    EXPECT_TRUE(manager->SaveHighScoreTables());
    EXPECT_EQ(FileBytes(kFile), before);

    EXPECT_TRUE(kept_files::AnySaveFailed());
    std::string notice;
    ASSERT_TRUE(kept_files::TakeNotice(&notice));
    EXPECT_NE(notice.find(prefs.File(kFile)), std::string::npos) << notice;
    EXPECT_NE(notice.find("could not be read"), std::string::npos) << notice;
    // Taking the notice removes it, so a second call finds none.
    EXPECT_FALSE(kept_files::TakeNotice(&notice));
    kept_files::Forget();
}

TEST_F(ScoreTableTest, NoTablesNoFile)
{
    // With no tables, the save fails without creating an empty file, so the read that follows
    // meets an absent file and is refused too.
    EXPECT_FALSE(manager->SaveHighScoreTables());
    EXPECT_TRUE(log.Contains("There are no high scores to save."));
    EXPECT_TRUE(FileBytes(kFile).empty());
    EXPECT_FALSE(manager->ReadHighScoreTables());
    EXPECT_TRUE(log.Contains("Could not open existing high scores resource file."));
}

// A damaged score file: every intact table is read and kept through the next
// save, the damaged file is kept beside it, and the player is told once.
class DamagedScoreFile : public ScoreTableTest, public ::testing::WithParamInterface<damaged_container::Case>
{
protected:
    damaged_container::ForgetDamagedFiles forget;

    // The game type of every table held, in table order.
    std::vector<uint32_t> GameTypes() const
    {
        std::vector<uint32_t> types;
        for (uint32_t i = 0; i < manager->ResourceCount(); i++)
            types.push_back(reinterpret_cast<const ScoreTablePropertiesResource*>(manager->GetResourceDataPointer(i))
                                ->gameType);
        return types;
    }
};

TEST_P(DamagedScoreFile, KeepsEveryIntactTableAndTheDamagedFile)
{
    using namespace damaged_container;
    const auto tables = PersistenceFixtures::ScoreTables();
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    std::vector<uint32_t> expected;
    // This tells for each table whether it should survive the kind of damage under test; the
    // expected game types are gathered from it in the same order.
    const std::vector<bool> intact = IntactAfter(GetParam().damage, tables.size());
    for (size_t i = 0; i < tables.size(); i++)
    {
        ScoreTablePropertiesResource record = tables[i].record;
        for (ScoreTableEntry& entry : record.entries)
            entry.pictureID = kNone;
        std::vector<uint8_t> bytes(sizeof(record));
        std::memcpy(bytes.data(), &record, sizeof(record));
        builder.Add(ScoreTableLayout::kType, tables[i].id, bytes, tables[i].description);
        if (intact[i])
            expected.push_back(record.gameType);
    }
    // The file is built whole first and then damaged. The damaged bytes are kept for comparison
    // with the copy below.
    const std::vector<uint8_t> damaged = Damaged(builder, builder.Build(), GetParam().damage);
    ASSERT_TRUE(ContainerBuilder::WriteBytes(prefs.File(kFile), damaged));

    ASSERT_TRUE(manager->ReadHighScoreTables());
    EXPECT_EQ(GameTypes(), expected);
    // Saving writes only the tables that were read, so the restart reads a new file and must find
    // the same ones again.
    ASSERT_TRUE(manager->SaveHighScoreTables());
    Restart();
    EXPECT_EQ(GameTypes(), expected);
    const auto* first = reinterpret_cast<const ScoreTablePropertiesResource*>(manager->GetResourceDataPointer(0));
    // Which table comes first depends on the damage: table 0 if it survived, otherwise the one
    // whose pilots are lettered C.
    EXPECT_STREQ(first->entries[1].pilotName, intact[0] ? "Pilot A1" : "Pilot C1");

    const std::vector<std::string> copies = KeptCopies(prefs.Folder(), kFile);
    // The file was read twice and saved once in between, yet only the damaged one may leave a
    // copy.
    ASSERT_EQ(copies.size(), 1u);
    // The copy must hold the damaged bytes exactly as they were, although the save has since
    // replaced the score file.
    EXPECT_EQ(TempFolder::ReadFile(copies[0]), std::string(damaged.begin(), damaged.end()));
    const std::vector<std::string> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The notice has to name the copy, since the file under the usual name is now the new one.
    EXPECT_NE(notices[0].find(copies[0]), std::string::npos) << notices[0];
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedScoreFile, ::testing::ValuesIn(damaged_container::kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
