// Saved games: the record's rules (check value, validation, cheats), the
// manager's file (read in both byte orders, written safely, renumbered), and
// the capture and resumption of a running game.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "DamagedContainer.h"
#include "GameGlobals.h"
#include "GoodyInventory.h"
#include "GoodyManager.h"
#include "KeptFiles.h"
#include "MPath.h"
#include "MResource.h"
#include "OpenedContainer.h"
#include "PersistenceFixture.h"
#include "PersistenceFixtures.h"
#include "PlayerAircraftList.h"
#include "SavedGameManager.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "World.h"
#include "WorldTables.h"

namespace {

using namespace persistence_test;
using SavedGameLayout::kNone;

// A bare file name; the tests find the file itself through prefs.File.
constexpr const char* kFile = "games.test";

// Gives each test an initialized manager whose collaborators are the test's own settings and
// world. The manager has read no file yet, so a test that needs one writes it first and then reads
// it or calls Restart.
class SavedGameTest : public PersistenceFixture
{
protected:
    void SetUp() override
    {
        // Taken before a manager is constructed, so that the value kept is the one from before the
        // test.
        saved.Save(SavedGameManager::savedGameManager);
        manager = std::make_unique<SavedGameManager>();
        // All four pointers must be set before Initialize, which refuses to run if one is missing.
        // The manager borrows them and does not own them.
        manager->settingsAccess = &settings.access;
        manager->goodyInventory = &world.inventory;
        manager->gameControl = &world.control;
        manager->playerAircraftList = &world.playerAircraftList;
        ASSERT_TRUE(manager->Initialize(kFile));
    }
    // Destroys the manager while the settings it points to still exist, as TearDown runs before
    // the fixture's members are destroyed.
    void TearDown() override { manager.reset(); }

    // A fresh manager reading the file, as at the next start.
    std::unique_ptr<SavedGameManager> Restart()
    {
        // The old manager goes first, so the two never exist together. Pointers and references
        // into it are dead from here on, and the fixture's `manager` stays null unless the caller
        // assigns the result to it.
        manager.reset();
        auto next = std::make_unique<SavedGameManager>();
        next->settingsAccess = &settings.access;
        next->goodyInventory = &world.inventory;
        next->gameControl = &world.control;
        next->playerAircraftList = &world.playerAircraftList;
        // An EXPECT, because an ASSERT returns without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(next->Initialize(kFile));
        // The result is not checked: some tests restart with no file or with one that cannot be
        // read, and still need the manager.
        next->ReadSavedGamesFile();
        return next;
    }

    // Gives the IDs in table order, so a comparison with a list checks the order as well as the
    // content.
    std::vector<uint32_t> IDs(const SavedGameManager& m) const
    {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < m.ResourceCount(); i++)
            ids.push_back(m.GetResourceIDFromIndex(i));
        return ids;
    }

    // Returns a copy, which stays valid when the manager's table changes or the manager is gone.
    // The index must be within the table, as it is not checked here.
    static SavedGamePropertiesResource Record(const SavedGameManager& m, uint32_t index)
    {
        SavedGamePropertiesResource r{};
        std::memcpy(&r, m.GetResourceDataPointer(index), sizeof(r));
        return r;
    }

    std::unique_ptr<SavedGameManager> manager;
};

// The resource IDs of `n` goody kinds the inventory carries, made in the
// goody manager for the test (its records stay for the rest of the program).
std::vector<uint32_t> InventoryGoodyKinds(uint32_t n)
{
    // The goody manager and the inventory find their kinds through the
    // program's table, whichever test ran first.
    InstallScenarioRecords(worldTables);
    // The goody manager is shared by the whole program, so it is initialized by whichever test
    // comes first and left alone afterwards.
    if (goodyManager.managerInitialized == 0)
        goodyManager.Initialize();
    if (world.inventory.initialized == 0)
    {
        // The tables have to be in place before Initialize, which finds the goody kinds through
        // them.
        world.inventory.tables = &worldTables;
        world.inventory.Initialize();
    }
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < n; i++)
    {
        const uint32_t index = goodyManager.CreateNewDefaultGoody(MString("inventory goody"));
        GoodyPropertiesResource* record = goodyManager.GetGoodyRecord(index);
        // Gives back a short list on failure, so callers have to check the size before they index
        // into it.
        if (record == nullptr)
            return ids;
        // Marks the new goody as one the inventory carries.
        record->inventoryFlag = 1;
        ids.push_back(goodyManager.GetResourceIDFromIndex(index));
    }
    return ids;
}

// A record as the builder's fixture plan makes it.
SavedGamePropertiesResource FixtureRecord(size_t n)
{
    // at() throws when the plan has no record of this number, instead of reading past its end. The
    // result is a copy that tests may damage freely.
    return PersistenceFixtures::SavedGames().at(n).record;
}

// The parameter is true for the big-endian sample and false for the little-endian one.
class SavedGameFixtureFiles : public SavedGameTest, public ::testing::WithParamInterface<bool>
{
};

// The builder's sample files, written big- and little-endian, read into the
// same records on this host, every one of them loadable; written back by
// the manager and read at the next start, they are unchanged.
TEST_P(SavedGameFixtureFiles, ReadInEitherByteOrderAndSurviveARestart)
{
    const std::string sample = std::string(PersistenceFixtures::kFolderName) + "/" +
                               PersistenceFixtures::FileName("games", GetParam());
    // The samples must have been built before this test runs; a missing one stops the test here
    // with its path.
    ASSERT_TRUE(std::filesystem::exists(sample)) << sample;
    // Works on a copy in the test's settings folder, so the save below does not write over the
    // sample.
    std::filesystem::copy_file(sample, prefs.File(kFile));
    ASSERT_TRUE(manager->ReadSavedGamesFile());
    const auto expected = PersistenceFixtures::SavedGames();
    ASSERT_EQ(manager->ResourceCount(), expected.size());
    for (uint32_t i = 0; i < expected.size(); i++)
    {
        EXPECT_EQ(manager->GetResourceIDFromIndex(i), expected[i].id);
        EXPECT_EQ(manager->GetResource(i)->GetResourceDescription(), MString(expected[i].description));
        // Compares whole records in memory, so a field whose bytes were swapped wrongly, or not
        // swapped, shows in at least one of the two orders.
        EXPECT_EQ(std::memcmp(manager->GetResourceDataPointer(i), &expected[i].record, sizeof(expected[i].record)), 0)
            << "record " << i;
        SavedGame game;
        ASSERT_TRUE(manager->GetSavedGame(i, &game));
        // Passes only if the stored check value fits the content, so it also covers the check
        // value's own byte order.
        EXPECT_TRUE(game.CompleteInitialization()) << "record " << i;
    }
    SavedGame autoSaved;
    ASSERT_TRUE(manager->GetAutoSavedGame(&autoSaved));
    EXPECT_EQ(autoSaved.resourceID, SavedGameLayout::kAutoSaveID);
    EXPECT_EQ(autoSaved.activeAircraftCount, 1u);
    EXPECT_EQ(autoSaved.destroyedAircraftCount, 1u);

    ASSERT_TRUE(manager->SaveSavedGamesFile());
    auto next = Restart();
    // The size is checked first, because the loop below indexes the new manager by the expected
    // count.
    ASSERT_EQ(next->ResourceCount(), expected.size());
    for (uint32_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(std::memcmp(next->GetResourceDataPointer(i), &expected[i].record, sizeof(expected[i].record)), 0);
}

// Bool() runs the test with false and true; the names make a failure tell which byte order broke.
INSTANTIATE_TEST_SUITE_P(ByteOrders, SavedGameFixtureFiles, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

// The aircraft counts the load game screen shows for a saved game: every
// entry of the record's count that is not destroyed is active (also one for
// sale or sold), the destroyed ones apart; never the entries past the count.
TEST_F(SavedGameTest, EveryAircraftEntryNotDestroyedCountsAsActive)
{
    // The three words a test case sets for an aircraft. Only `destroyed` may influence the counts;
    // the other two vary to prove that they do not.
    struct Entry
    {
        uint32_t destroyed, owned, sold;
    };
    struct Case
    {
        const char* name;
        std::vector<Entry> entries;
        // Set apart from the number of entries, so that a case can fill an entry beyond the count.
        // With two entries and a count of 1, the destroyed second one must not be counted.
        uint32_t count; // the record's aircraft count
        uint32_t active, destroyed;
    };
    const Case cases[] = {
        {"none", {}, 0, 0, 0},
        {"two owned", {{0, 1, 0}, {0, 1, 0}}, 2, 2, 0},
        {"one lost", {{1, 1, 0}, {0, 1, 0}}, 2, 1, 1},
        {"one for sale, not owned", {{0, 0, 0}, {0, 1, 0}}, 2, 2, 0},
        {"one sold", {{0, 1, 1}, {0, 1, 0}}, 2, 2, 0},
        {"destroyed 0, 1 and 2", {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, 3, 2, 1},
        {"an entry past the count", {{0, 1, 0}, {1, 1, 0}}, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SavedGamePropertiesResource r = FixtureRecord(2);
        // A count of 0 is used as it stands and gives 0 active: Initialize does not apply the
        // correction to 1 that ValidateRecord makes.
        r.aircraftCount = c.count;
        for (size_t i = 0; i < c.entries.size(); ++i)
        {
            // The same in all entries, so this word cannot be what separates active from
            // destroyed.
            r.aircraft[i].active = 1;
            r.aircraft[i].destroyed = c.entries[i].destroyed;
            r.aircraft[i].owned = c.entries[i].owned;
            r.aircraft[i].sold = c.entries[i].sold;
        }
        SavedGame game;
        ASSERT_TRUE(game.Initialize(&r, kNone));
        // A destroyed word of 2 also counts as active, since only 1 means destroyed: the words 0,
        // 1 and 2 give two active and one destroyed.
        EXPECT_EQ(game.activeAircraftCount, c.active);
        EXPECT_EQ(game.destroyedAircraftCount, c.destroyed);
    }
}

// Flips one bit at a time and asks whether the game is still accepted. Damage in the first 32
// bytes must go unnoticed, and damage at the tested offsets from 32 on must be found.
TEST_F(SavedGameTest, CheckValueCoversTheContentAndNotTheHeader)
{
    SavedGame game;
    // A game that has been given no record must be refused and not accepted by default.
    EXPECT_FALSE(game.CompleteInitialization()); // never initialised
    SavedGamePropertiesResource r = FixtureRecord(2);
    ASSERT_TRUE(game.Initialize(&r, kNone));
    EXPECT_EQ(game.name, MString("Restarted Game"));
    EXPECT_TRUE(game.CompleteInitialization());
    // The last three offsets lie in the header and the others in the content, including its first
    // byte at 32. The sum comes to 10075.
    const size_t offsets[] = {32, 287, 548, 844, 852 + 316 * 29 + 59, 10333, 10595, 0, 7, 31};
    for (size_t offset : offsets)
    {
        SavedGamePropertiesResource changed = r;
        // An exclusive or always changes the byte, whatever it held, which writing a fixed value
        // would not guarantee.
        reinterpret_cast<uint8_t*>(&changed)[offset] ^= 0x40;
        // Initialize accepts the damaged record. The mismatch comes out only in
        // CompleteInitialization, so a caller has to call both before using a game.
        ASSERT_TRUE(game.Initialize(&changed, kNone));
        EXPECT_EQ(game.CompleteInitialization(), offset < 32) << "byte " << offset;
    }
    // A value a little-endian writer took over its own memory is accepted too.
    r.checkValue = SavedGameLayout::LittleEndianCheckValue(r);
    ASSERT_TRUE(game.Initialize(&r, kNone));
    EXPECT_TRUE(game.CompleteInitialization());
    // The record now stores the other form, yet the result is the ordinary check value: it is
    // computed from the content.
    EXPECT_EQ(SavedGame::InitializeSavedGameFromResource(&r), SavedGameLayout::CheckValue(r));
}

// Puts one bad value at a time into a good record. `set` makes the damage, and `holds` states what
// ValidateRecord must have turned it into.
TEST_F(SavedGameTest, ValidationCorrectsWhatALoadedRecordMayHold)
{
    struct Case
    {
        const char* what;
        std::function<void(SavedGamePropertiesResource&)> set;
        std::function<bool(const SavedGamePropertiesResource&)> holds;
    };
    const Case cases[] = {
        {"no aircraft", [](auto& r) { r.aircraftCount = 0; }, [](const auto& r) { return r.aircraftCount == 1; }},
        {"31 aircraft", [](auto& r) { r.aircraftCount = 31; }, [](const auto& r) { return r.aircraftCount == 29; }},
        {"30 aircraft", [](auto& r) { r.aircraftCount = 30; }, [](const auto& r) { return r.aircraftCount == 30; }},
        {"level 49", [](auto& r) { r.levelIndex = 49; }, [](const auto& r) { return r.levelIndex == 48; }},
        {"negative time", [](auto& r) { r.gameTime = -3; }, [](const auto& r) { return r.gameTime == 0; }},
        {"negative fuel", [](auto& r) { r.aircraft[29].fuel = -5; },
         [](const auto& r) { return r.aircraft[29].fuel == 1.0f; }},
        {"negative shield", [](auto& r) { r.aircraft[3].shield = -5; },
         [](const auto& r) { return r.aircraft[3].shield == 0.0f; }},
        {"weapon level 9", [](auto& r) { r.aircraft[0].secondaryLevel = 9; },
         [](const auto& r) { return r.aircraft[0].secondaryLevel == 7; }},
        {"trigger mode 3", [](auto& r) { r.aircraft[0].tertiaryTriggerMode = 3; },
         [](const auto& r) { return r.aircraft[0].tertiaryTriggerMode == 0; }},
        {"flags above 1", [](auto& r) { r.aircraft[5].active = r.aircraft[5].destroyed = 4; },
         [](const auto& r) { return r.aircraft[5].active == 1 && r.aircraft[5].destroyed == 1; }},
        {"unterminated texts",
         [](auto& r) {
             // Fills the arrays to the end and leaves no terminator. Validation has to put one at
             // position 255, or the strlen calls below would run on past the text.
             std::memset(r.scenarioName, 'n', sizeof(r.scenarioName));
             std::memset(r.pilotName, 'p', sizeof(r.pilotName));
         },
         [](const auto& r) { return std::strlen(r.scenarioName) == 255 && std::strlen(r.pilotName) == 255; }},
    };
    for (const Case& c : cases)
    {
        // A fresh record for each case, so a correction made in one cannot hide or cause a change
        // in the next.
        SavedGamePropertiesResource r = FixtureRecord(0);
        c.set(r);
        const bool changed = SavedGameManager::ValidateRecord(&r);
        EXPECT_TRUE(c.holds(r)) << c.what;
        // ValidateRecord returns whether it changed anything. 30 aircraft is the one case that is
        // already valid, and it is recognised by its text, so renaming that case means changing
        // this line too. It also shows that the fixture record needs no correction of its own.
        EXPECT_EQ(changed, std::string(c.what) != "30 aircraft") << c.what;
    }
    SavedGamePropertiesResource untouched = FixtureRecord(1);
    EXPECT_FALSE(SavedGameManager::ValidateRecord(&untouched));
}

// Each of the 13 cheat values has its own range. One above its range becomes 0 and is not cut to
// the highest allowed: the first value, stored as 3, is applied as 0.
TEST_F(SavedGameTest, CheatsAreAppliedByTheirRangesOnlyWhenTheGameHadCheats)
{
    SavedGamePropertiesResource r = FixtureRecord(0);
    // Out of range are the first, second, sixth and twelfth values, which are the places where
    // this row differs from the next.
    const uint8_t stored[13] = {3, 2, 2, 1, 2, 3, 7, 2, 0, 1, 1, 5, 1};
    const int32_t applied[13] = {0, 0, 2, 1, 2, 0, 7, 2, 0, 1, 1, 0, 1};
    std::memcpy(r.cheatValues, stored, sizeof(stored));
    // A mark from before the load. It must survive while the game had no cheats and be replaced
    // once it had.
    settings.cheats[4] = 9;
    SavedGame game;
    ASSERT_TRUE(game.Initialize(&r, kNone));
    r.anyCheat = 0;
    // The game works on its own copy of the record, so the word has to be changed there to have an
    // effect.
    game.record.anyCheat = 0;
    game.SetSavedGameCheats();
    EXPECT_EQ(settings.resets, 0);
    EXPECT_EQ(settings.cheats[4], 9);
    EXPECT_EQ(settings.anyCheat, 0);

    game.record.anyCheat = 1;
    game.SetSavedGameCheats();
    // The settings are reset before the saved values go in, so cheats from an earlier game do not
    // remain.
    EXPECT_EQ(settings.resets, 1);
    EXPECT_EQ(settings.anyCheat, 1);
    for (int i = 0; i < 13; i++)
        EXPECT_EQ(settings.cheats[i], applied[i]) << "cheat value " << i + 1;
    // 7 was accepted for this value above; 8 is one past its limit and must become 0.
    game.record.cheatValues[6] = 8;
    game.SetSavedGameCheats();
    EXPECT_EQ(settings.cheats[6], 0);
}

// Fills the running game, captures it, stores it as the auto-saved game and
// gives it back through a SavedGame: the resumed values are the captured ones.
TEST_F(SavedGameTest, CaptureAutoSaveAndResume)
{
    world.control.levelIndex = 2;
    world.control.score = 4321;
    world.control.money = 777;
    // The captured game time is the sum of the two clocks: 100.5 + 20.25 = 120.75.
    world.control.totalGameTime = 100.5;
    world.control.levelClock = 20.25;
    settings.gameType = 1;
    settings.difficulty = 3;
    settings.anyCheat = 1;
    settings.cheats[9] = 1;
    settings.statistics[5] = 6;
    // Twenty inventory goody kinds, the second with none left: entries 0 to
    // 15 are looked at and those that can be read are packed from slot 0.
    const std::vector<uint32_t> kinds = InventoryGoodyKinds(20);
    // Checked before the indexing below, as the helper returns fewer kinds when one cannot be
    // made.
    ASSERT_EQ(kinds.size(), 20u);
    world.inventory.Empty();
    // Counts run from 1 to 20, so no entry starts out empty.
    for (uint32_t i = 0; i < 20; i++)
        ASSERT_TRUE(world.inventory.AddGoody(kinds[i], i + 1));
    // Leaves the entry in place with nothing in it. It cannot be read, so the capture has to skip
    // it and close the gap.
    world.inventory.entries[1].count = 0;

    ASSERT_TRUE(manager->CacheGameInformation());
    EXPECT_EQ(manager->informationCached, 1);
    // A reference and not a copy, so it shows what the manager holds at the time of reading.
    const SavedGamePropertiesResource& w = manager->workingRecord;
    EXPECT_STREQ(w.scenarioFileName, "Orvex Saltra.orvx");
    EXPECT_EQ(w.scenarioFingerprint, 0x5A17C0DEu);
    EXPECT_STREQ(w.pilotName, "Test Pilot");
    EXPECT_EQ(w.levelIndex, 2u);
    EXPECT_FLOAT_EQ(w.gameTime, 120.75f);
    EXPECT_EQ(w.gameType, 1u);
    EXPECT_EQ(w.anyCheat, 1);
    EXPECT_EQ(w.cheatValues[9], 1);
    EXPECT_EQ(w.goodyIDs[0], kinds[0]);
    // Entry 1 was skipped, so from here on the slots run one behind the entries: entry 2 is in
    // slot 1 and entry 15 in slot 14.
    EXPECT_EQ(w.goodyIDs[1], kinds[2]);
    EXPECT_EQ(w.goodyIDs[14], kinds[15]);
    // 16 entries were looked at and 15 could be read, which leaves the last slot empty. Entries 16
    // to 19 are not saved, although this slot is free.
    EXPECT_EQ(w.goodyIDs[15], kNone);
    EXPECT_EQ(w.gameStatistics[5], 6u);

    ASSERT_TRUE(manager->SaveAutoSaveGameInformation());
    SavedGame game;
    ASSERT_TRUE(manager->GetAutoSavedGame(&game));
    // Shows that the auto-save stored a check value that fits the captured record.
    EXPECT_TRUE(game.CompleteInitialization());
    EXPECT_EQ(game.name, MString("Auto saved game"));
    EXPECT_EQ(game.record.levelIndex + 1, 3u); // the game resumes at the next level
    EXPECT_EQ(game.record.score, 4321u);
    EXPECT_EQ(game.record.money, 777u);

    // The goodies go back up to the first empty slot.
    world.inventory.Empty();
    game.record.goodyIDs[0] = kinds[5];
    game.record.goodyCounts[0] = 2;
    // The empty slot ends the transfer even though its count is 3, and the goody in slot 2 behind
    // it is not added. That is why a capture packs its slots without gaps.
    game.record.goodyIDs[1] = kNone;
    game.record.goodyCounts[1] = 3;
    game.record.goodyIDs[2] = kinds[7];
    game.record.goodyCounts[2] = 1;
    EXPECT_TRUE(manager->AddGoodiesToInventory(&game));
    // Has to stop the test on failure, because entry 0 is read next.
    ASSERT_EQ(world.inventory.numberEntries, 1u);
    uint32_t id = 0, count = 0;
    ASSERT_TRUE(world.inventory.GetGoodyInformation(0, &id, &count));
    EXPECT_EQ(id, kinds[5]);
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(manager->AddGoodiesToInventory(nullptr));

    // Loading a game makes its record the working record.
    SavedGame loaded;
    SavedGamePropertiesResource other = FixtureRecord(2);
    ASSERT_TRUE(loaded.Initialize(&other, kNone));
    ASSERT_TRUE(manager->CacheGameInformation(&loaded));
    // The whole record is taken over byte for byte, header and check value included.
    EXPECT_EQ(std::memcmp(&manager->workingRecord, &other, sizeof(other)), 0);
    EXPECT_FALSE(manager->CacheGameInformation(static_cast<const SavedGame*>(nullptr)));
}

// The auto-save has the fixed ID 9999, and named games are numbered from 10000 in the order they
// are saved. A deletion leaves a gap that is closed by the next start.
TEST_F(SavedGameTest, NamedSavesAreNumberedInOrderAndRenumberedAfterADeletion)
{
    // Sets the working record directly. The save functions store whatever it holds, so no running
    // game has to be captured first.
    manager->workingRecord = FixtureRecord(1);
    ASSERT_TRUE(manager->SaveAutoSaveGameInformation());
    ASSERT_TRUE(manager->SaveGameInformation("first"));
    EXPECT_EQ(IDs(*manager), (std::vector<uint32_t>{9999, 10000}));
    for (const char* name : {"second", "third", "fourth"})
        ASSERT_TRUE(manager->SaveGameInformation(name));
    EXPECT_EQ(IDs(*manager), (std::vector<uint32_t>{9999, 10000, 10001, 10002, 10003}));

    // A second auto-save replaces the first.
    manager->workingRecord.score = 1;
    ASSERT_TRUE(manager->SaveAutoSaveGameInformation());
    // Both ends of the range count, so this asks for the auto-save ID alone.
    EXPECT_EQ(manager->GetResourceCountInRange(9999, 9999), 1u);
    // The auto-save is still at index 0, ahead of the named games, after being replaced.
    EXPECT_EQ(Record(*manager, 0).score, 1u);

    // Removes the game named "second".
    ASSERT_TRUE(manager->DeleteResource(10001, true));
    ASSERT_TRUE(manager->SaveSavedGamesFile());
    auto next = Restart();
    // The games that had 10002 and 10003 have moved down by one. The names checked below prove
    // that the right game went and the others kept their order.
    EXPECT_EQ(IDs(*next), (std::vector<uint32_t>{9999, 10000, 10001, 10002}));
    const char* names[] = {"Auto saved game", "first", "third", "fourth"};
    for (uint32_t i = 0; i < 4; i++)
        EXPECT_EQ(next->GetResource(i)->GetResourceDescription(), MString(names[i]));
    // The working record belongs to a manager and is not read from the file, so the new manager
    // needs its own.
    next->workingRecord = FixtureRecord(1);
    ASSERT_TRUE(next->SaveGameInformation("fifth"));
    // After the renumbering, 10003 is free again and goes to the next named save.
    EXPECT_EQ(next->GetResourceIDFromIndex(4), 10003u);
}

// The auto-saved game is looked up by its ID and not as the first record: with only a named game
// at index 0, none must be found.
TEST_F(SavedGameTest, WithoutAnAutoSaveTheAutoSavedGameIsNotThere)
{
    manager->workingRecord = FixtureRecord(1);
    ASSERT_TRUE(manager->SaveGameInformation("named"));
    SavedGame game;
    EXPECT_FALSE(manager->GetAutoSavedGame(&game));
    EXPECT_TRUE(manager->GetSavedGame(0, &game));
    // One past the last record: an index outside the table gives false.
    EXPECT_FALSE(manager->GetSavedGame(1, &game));
}

// Deleting the only saved game must not bring it back at the next start.
TEST_F(SavedGameTest, DeletingTheOnlySavedGameLeavesNoneAtTheNextStart)
{
    manager->workingRecord = FixtureRecord(1);
    ASSERT_TRUE(manager->SaveGameInformation("only"));
    // Makes sure there is a saved game on disk for the deletion to remove; otherwise the test
    // would pass without showing anything.
    ASSERT_FALSE(FileBytes(kFile).empty());
    ASSERT_TRUE(manager->DeleteResource(10000, true));
    // Saving with no games left counts as a success and is logged, but it must still change what
    // is on disk, or the old file would bring the game back.
    EXPECT_TRUE(manager->SaveSavedGamesFile());
    EXPECT_TRUE(log.Contains("There are no resources to save."));
    auto next = Restart();
    // The deleted game would show up here if its file had been left behind.
    EXPECT_EQ(next->ResourceCount(), 0u);
}

// What a saved games file holds besides sound records: records of the
// range only, and only those that are whole.
TEST_F(SavedGameTest, RecordsOutsideTheRangeOrOfTheWrongShapeAreDropped)
{
    // Copies a record's bytes as they lie in memory, which fits a container built in the host's
    // byte order.
    auto stored = [](const SavedGamePropertiesResource& r) {
        std::vector<uint8_t> bytes(sizeof(r));
        std::memcpy(bytes.data(), &r, sizeof(r));
        return bytes;
    };
    SavedGamePropertiesResource older = FixtureRecord(1);
    // This header word alone does not make a record invalid: the full-length record with it,
    // 10000, is kept.
    older.header[2] = 0x01010100;
    SavedGamePropertiesResource notAGame = FixtureRecord(1);
    // The container entry will still carry the saved game type; only the record's own header says
    // otherwise. Both have to agree for the record to stay.
    notAGame.header[0] = FourCharCode("SCOR");
    std::vector<uint8_t> shortCurrent = stored(FixtureRecord(1));
    // One byte short of 10600, the size the log line below reports as 10599. It shows that the
    // size must fit exactly.
    shortCurrent.pop_back();
    std::vector<uint8_t> shortOlder = stored(older);
    shortOlder.resize(600);

    // Building in the host's order keeps byte swapping out of this test.
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    builder.Add(SavedGameLayout::kType, 9999, stored(FixtureRecord(0)));
    builder.Add(SavedGameLayout::kType, 10000, stored(older));
    builder.Add(SavedGameLayout::kType, 10001, shortCurrent);
    builder.Add(SavedGameLayout::kType, 10002, shortOlder);
    builder.Add(SavedGameLayout::kType, 10003, stored(notAGame));
    // A sound record under an ID outside the saved games' range, so its number is the only reason
    // to drop it.
    builder.Add(SavedGameLayout::kType, 12000, stored(FixtureRecord(2)));
    ASSERT_TRUE(builder.WriteTo(prefs.File(kFile)));
    // Dropping records does not make the read fail; the sound ones are still used.
    ASSERT_TRUE(manager->ReadSavedGamesFile());
    EXPECT_EQ(IDs(*manager), (std::vector<uint32_t>{9999, 10000}));
    EXPECT_TRUE(log.Contains("The resource size was       10599 bytes."));
    EXPECT_TRUE(log.Contains("The resource size was        600 bytes."));
    EXPECT_TRUE(log.Contains("Deleting resource ID 10003 as a result."));
}

// A failure at any write call leaves the file of the last good save whole.
TEST_F(SavedGameTest, AFailedWriteAtAnyCallLeavesTheOldFileWhole)
{
    // The next lines leave three games in the file: the auto-save and two named ones.
    manager->workingRecord = FixtureRecord(1);
    ASSERT_TRUE(manager->SaveAutoSaveGameInformation());
    ASSERT_TRUE(manager->SaveGameInformation("kept"));
    manager->workingRecord = FixtureRecord(2);
    ASSERT_TRUE(manager->SaveGameInformation("added"));
    // The three sizes stand for the three records in the file. The action replaces the auto-save
    // and adds none, so their number stays the same from one attempt to the next.
    ExpectEveryFailedWriteKeepsTheOldFile(kFile, {SavedGameLayout::kRecordSize, SavedGameLayout::kRecordSize,
                                                  SavedGameLayout::kRecordSize},
                                          [&] {
                                              // Makes what is being saved differ from the file, so
                                              // that a file that should have been kept but was
                                              // overwritten can be told apart.
                                              manager->workingRecord.score++;
                                              const bool ok = manager->SaveAutoSaveGameInformation();
                                              return ok;
                                          });
}

// A games file that is there but cannot be read is no absent one: the start
// finds no games in it, and no save of the run (not even the removal of a
// file with no games) touches it. The player is told once which file.
TEST_F(SavedGameTest, AGamesFileThatCannotBeReadIsLeftAsItIs)
{
    // What kept_files remembers outlives a test, so it is cleared here and again at the end;
    // otherwise notices would pass from one test to another.
    kept_files::Forget();
    manager->workingRecord = FixtureRecord(1);
    ASSERT_TRUE(manager->SaveGameInformation("kept"));
    const std::string before = FileBytes(kFile);
    ASSERT_FALSE(before.empty());

    // Opens fail as they do for a file another user owns.
    kept_files::FailOpensForTesting(EACCES);
    // The file has to be read while opens fail, because that is what marks it as one to leave
    // alone.
    manager = Restart();
    // Opens work again from here, so the file stays unchanged below because the earlier failure is
    // remembered and not because writing is impossible.
    kept_files::FailOpensForTesting(0);
    EXPECT_EQ(manager->ResourceCount(), 0u);
    EXPECT_TRUE(manager->SaveSavedGamesFile()) << "no games: the file is not removed";
    EXPECT_EQ(FileBytes(kFile), before);
    manager->workingRecord = FixtureRecord(2);
    // Reports success although nothing reaches the file. A caller learns of the problem from
    // kept_files and not from this result.
    EXPECT_TRUE(manager->SaveGameInformation("new"));
    EXPECT_TRUE(manager->SaveAutoSaveGameInformation());
    // Neither the named save nor the auto-save may replace the file, since the games in it were
    // never read and would be lost.
    EXPECT_EQ(FileBytes(kFile), before);

    EXPECT_TRUE(kept_files::AnySaveFailed());
    std::string notice;
    ASSERT_TRUE(kept_files::TakeNotice(&notice));
    EXPECT_NE(notice.find(prefs.File(kFile)), std::string::npos) << notice;
    EXPECT_NE(notice.find("could not be read"), std::string::npos) << notice;
    // Taking the notice uses it up, and the further saves must not have added another.
    EXPECT_FALSE(kept_files::TakeNotice(&notice));
    kept_files::Forget();
}

// An auto-save that does not land is told once and counted; the games stay
// marked unsaved until a later save lands (the final save at quit).
TEST_F(SavedGameTest, AFailedAutoSaveIsToldAndStaysUnsavedUntilASaveLands)
{
    kept_files::Forget();
    manager->workingRecord = FixtureRecord(1);
    ASSERT_TRUE(manager->SaveAutoSaveGameInformation());
    const std::string before = FileBytes(kFile);
    // The starting point for the check below: a save that landed leaves nothing unsaved.
    EXPECT_FALSE(manager->HasUnsavedChanges());

    // The settings folder taken from under the run (a file in its place): no
    // container can be written.
    const std::string aside = prefs.Folder() + ".aside";
    // The folder is moved and not deleted, so the good file in it survives and can be compared
    // later.
    std::filesystem::rename(prefs.Folder(), aside);
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(prefs.Folder()) << "not a folder";
    // A different record from the first save, so the later comparisons can tell which of the two
    // is on disk.
    manager->workingRecord = FixtureRecord(2);
    EXPECT_FALSE(manager->SaveAutoSaveGameInformation());
    EXPECT_TRUE(manager->HasUnsavedChanges());
    EXPECT_TRUE(kept_files::AnySaveFailed());
    std::string notice;
    ASSERT_TRUE(kept_files::TakeNotice(&notice));
    EXPECT_NE(notice.find(kFile), std::string::npos) << notice;
    EXPECT_FALSE(kept_files::TakeNotice(&notice));

    std::filesystem::remove(prefs.Folder());
    std::filesystem::rename(aside, prefs.Folder());
    // Saves the games as the manager holds them. The failed auto-save changed them in memory, so
    // nothing has to be captured again.
    EXPECT_TRUE(manager->SaveSavedGamesFile());
    EXPECT_FALSE(manager->HasUnsavedChanges());
    EXPECT_NE(FileBytes(kFile), before);
    const auto restarted = Restart();
    SavedGame game;
    ASSERT_TRUE(restarted->GetAutoSavedGame(&game));
    // Read back from disk by a new manager, so it was the second record that landed and not merely
    // the flag that was cleared.
    EXPECT_EQ(game.record.score, FixtureRecord(2).score);
    kept_files::Forget();
}

// Supplies the collaborators one by one. Initialize names the first it misses, in a fixed order:
// settings, pilot name, player's aircraft, goody inventory.
TEST_F(SavedGameTest, InitializeNamesWhatIsMissing)
{
    // A manager apart from the fixture's, which already has everything set.
    SavedGameManager other;
    other.gameControl = &world.control;
    EXPECT_FALSE(other.Initialize(kFile));
    EXPECT_TRUE(log.Contains("The General singleton pointer could not be obtained."));
    // A copy, so that removing the pilot name does not affect the settings of the fixture's own
    // manager.
    GameSettingsAccess noPilots = settings.access;
    noPilots.pilotName = nullptr;
    other.settingsAccess = &noPilots;
    EXPECT_FALSE(other.Initialize(kFile));
    EXPECT_TRUE(log.Contains("The UserInfo singleton pointer could not be obtained."));
    other.settingsAccess = &settings.access;
    EXPECT_FALSE(other.Initialize(kFile)) << "no pool of the player's aircraft to save from";
    EXPECT_TRUE(log.Contains("The player's aircraft were not lent to the saved games."));
    other.playerAircraftList = &world.playerAircraftList;
    EXPECT_FALSE(other.Initialize(kFile)) << "no goody inventory to read saved games from";
    EXPECT_TRUE(log.Contains("The goody inventory was not given."));
    other.goodyInventory = &world.inventory;
    // Succeeds on the same object after four refusals, so a failed Initialize can be repeated once
    // the missing part is supplied.
    EXPECT_TRUE(other.Initialize(kFile));
    SavedGame game;
    EXPECT_FALSE(game.Initialize(static_cast<const MResource*>(nullptr)));
    EXPECT_TRUE(log.Contains("The resource is NULL."));
    EXPECT_FALSE(game.Initialize(static_cast<const SavedGamePropertiesResource*>(nullptr), kNone));
    EXPECT_TRUE(log.Contains("The properties pointer is NULL."));
}

// New and taken-over records get the next free number from 10000 on, whatever ID they had before.
// Creating one returns its table index and not its ID.
TEST_F(SavedGameTest, EditingMembersAddFreshRecordsAndTakeRecordsOverFromTenThousandOn)
{
    EXPECT_EQ(manager->CreateNewDefaultSavedGame(MString("Fresh")), 0u);
    EXPECT_EQ(manager->CreateNewDefaultSavedGame(MString("Second")), 1u);
    EXPECT_EQ(IDs(*manager), (std::vector<uint32_t>{10000, 10001}));
    const auto* fresh =
        reinterpret_cast<const SavedGamePropertiesResource*>(manager->GetResourceDataPointer(0));
    EXPECT_EQ(fresh->aircraft[29].aircraftID, kNone);
    // A new record has no check value yet.
    EXPECT_EQ(fresh->checkValue, 0u);
    EXPECT_EQ(manager->GetResource(1)->GetResourceDescription(), "Second");

    // Copied before another record is added, so the rest of the test does not depend on the
    // pointer into the manager's table.
    SavedGamePropertiesResource record = *fresh;
    record.score = 1234;
    auto taken = std::make_unique<MResource>();
    // Made with ID 3, which lies outside the range, to show that the old ID is not kept.
    ASSERT_TRUE(taken->CreateResource(SavedGameLayout::kType, 3, "Taken", sizeof(record), &record));
    uint32_t id = 0;
    // release() gives up the resource, so from this call on the manager is responsible for it.
    ASSERT_TRUE(manager->InitializeFromResource(taken.release(), &id));
    EXPECT_EQ(id, 10002u);
    EXPECT_FALSE(manager->InitializeFromResource(nullptr, &id));

    // The check value of a record, the same one the record's own rule gives; the record stays.
    EXPECT_EQ(SavedGameManager::ResetSavedGame(&record), SavedGameLayout::CheckValue(record));
    EXPECT_EQ(record.checkValue, 0u);
    EXPECT_EQ(SavedGameManager::ResetSavedGame(nullptr), 0u);
    // Nothing is checked about the output; the call only has to get through a valid record.
    SavedGameManager::PrintSavedGameInformation(&record);
}

// A damaged saved games file: every intact game is read and kept through
// the next save, the damaged file is kept beside it, and the player is told once.
class DamagedSavedGamesFile : public SavedGameTest, public ::testing::WithParamInterface<damaged_container::Case>
{
protected:
    // As a member it is made and destroyed with the fixture, of which each test gets its own.
    damaged_container::ForgetDamagedFiles forget;
};

TEST_P(DamagedSavedGamesFile, KeepsEveryIntactGameAndTheDamagedFile)
{
    using namespace damaged_container;
    const uint32_t ids[] = {SavedGameLayout::kAutoSaveID, 10000, 10001};
    // Tells for each of the three records whether it survives this kind of damage; the
    // expectations below are built from it.
    const std::vector<bool> intact = IntactAfter(GetParam().damage, 3);
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    std::vector<uint32_t> expectedScores;
    for (size_t i = 0; i < 3; i++)
    {
        SavedGamePropertiesResource record = FixtureRecord(i);
        std::vector<uint8_t> bytes(sizeof(record));
        std::memcpy(bytes.data(), &record, sizeof(record));
        builder.Add(SavedGameLayout::kType, ids[i], bytes);
        // Keeps the scores of the surviving records in file order, which is also the order the
        // manager must hold them in.
        if (intact[i])
            expectedScores.push_back(record.score);
    }
    const std::vector<uint8_t> damaged = Damaged(builder, builder.Build(), GetParam().damage);
    // Writes the bytes as they are, since the builder itself would only write a whole container.
    ASSERT_TRUE(ContainerBuilder::WriteBytes(prefs.File(kFile), damaged));
    auto scores = [](const SavedGameManager& m) {
        std::vector<uint32_t> held;
        for (uint32_t i = 0; i < m.ResourceCount(); i++)
            held.push_back(Record(m, i).score);
        return held;
    };

    ASSERT_TRUE(manager->ReadSavedGamesFile());
    EXPECT_EQ(scores(*manager), expectedScores);
    // The next auto-save writes the file anew.
    manager->workingRecord = FixtureRecord(0);
    // This save replaces the damaged file, so whatever the read did not recover would be gone from
    // it.
    ASSERT_TRUE(manager->SaveAutoSaveGameInformation());
    auto next = Restart();
    // An auto-save that survived is replaced and the number stays the same; one that was lost is
    // added. With the auto-save lost and two named games intact, three are expected.
    EXPECT_EQ(next->ResourceCount(), intact[0] ? expectedScores.size() : expectedScores.size() + 1);
    // The auto-save sorts first, so the last score is that of the last surviving named game. If
    // only the auto-save survived it still holds, as the new one was made from the same fixture
    // record. A damage case must leave at least one record intact for back() to be valid.
    EXPECT_EQ(scores(*next).back(), expectedScores.back());

    const std::vector<std::string> copies = KeptCopies(prefs.Folder(), kFile);
    // One copy only: the restart reads the newly written file, which is whole, and must not keep
    // another.
    ASSERT_EQ(copies.size(), 1u);
    // The copy must be the damaged file byte for byte, as it was before the save.
    EXPECT_EQ(TempFolder::ReadFile(copies[0]), std::string(damaged.begin(), damaged.end()));
    const std::vector<std::string> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The notice has to name the copy's path, so that the player can find it.
    EXPECT_NE(notices[0].find(copies[0]), std::string::npos) << notices[0];
}

// The case names become part of the test names, so they must be unique and use only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSavedGamesFile, ::testing::ValuesIn(damaged_container::kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
