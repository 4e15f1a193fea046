// The scenario check record, the saved games and the high score tables read
// from big-endian containers whose bytes the test writes by hand from each
// record's documented layout: every number must come out of the reader in
// host order, field by field, and texts, cheat bytes and the words a reader
// leaves alone exactly as stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "GameCheckManager.h"
#include "General.h"
#include "StoredRecordCheck.h"
#include "OpenedContainer.h"
#include "PersistenceFixture.h"
#include "SavedGameManager.h"
#include "ScoreTableManager.h"
#include "ThumbnailManager.h"
#include "UserInfo.h"

namespace {

using namespace persistence_test;
using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

constexpr uint32_t kNone = 99999999;
constexpr const char* kFileName = "Mine.orvx";
constexpr const char* kTitle = "My Title";

// The check record's header as a big-endian file holds it.
const std::string kCheckHeader = std::string("QVOKVERS\x01\x01\x01\x01Res1Res2Res3Res4----", 32);

// The reader converts only the words from the spare word to the last type
// flag; the header and the reserved words stay as the file holds them.
Stored CheckRecord()
{
    Stored r(848, {{0, 32, K::Text, "header"}, {32, 256, K::Text, "fileName"}, {288, 256, K::Text, "title"},
                   {544, 1, K::Word, "spare"}, {548, 1, K::Word, "playable"}, {552, 4, K::Word, "type 1 to 4 flags"},
                   {568, 6, K::Word, "creation date"}, {592, 4, K::Word, "type 5 to 8 flags"},
                   {608, 240, K::Text, "reserved"}});
    r.Text(0, kCheckHeader).Text(32, kFileName).Text(288, kTitle).Word(548, 1);
    // The stored type is not taken over: the reader marks type 4 alone.
    for (uint32_t type = 1; type <= 8; ++type)
        r.ExpectWord(type <= 4 ? 552 + 4 * (type - 1) : 592 + 4 * (type - 5), type == 4 ? 1 : 0);
    return r;
}

// Values inside the ranges validation keeps and below the values it cuts
// to (a level index to 48, up to 29 aircraft, weapon levels to 7, trigger
// modes to 2), so that one left unconverted reads huge and comes out cut.
constexpr uint32_t kSavedGameSize = 10600;
constexpr uint32_t kAircraftEntries = 852, kAircraftEntrySize = 316;

Stored SavedGameRecord()
{
    std::vector<stored_record::Field> layout = {STORED_RECORD_HEADER_AT(0, "GAME", "\x01\x01\x01\x01"),
                                                {32, 256, K::Text, "scenarioFileName"},
                                                {288, 256, K::Text, "scenarioName"},
                                                {544, 1, K::Word, "scenarioFingerprint"},
                                                {548, 256, K::Text, "pilotName"}, {804, 6, K::Word, "saveDate"},
                                                {828, 1, K::Word, "gameType"}, {832, 1, K::Word, "difficulty"},
                                                {836, 1, K::Word, "levelIndex"}, {840, 1, K::Word, "score"},
                                                {844, 1, K::Float, "gameTime"}, {848, 1, K::Word, "aircraftCount"}};
    for (uint32_t i = 0; i < 30; ++i)
    {
        const uint32_t at = kAircraftEntries + i * kAircraftEntrySize;
        layout.insert(layout.end(), {{at, 3, K::Word, "aircraft active, aircraftID, destroyed"},
                                     {at + 12, 2, K::Float, "aircraft shield, fuel"},
                                     {at + 20, 8, K::Word, "aircraft weapon levels and trigger modes, owned, sold"},
                                     {at + 52, 2, K::Float, "aircraft extraFuel, extraShield"},
                                     {at + 60, 256, K::Text, "aircraft spare"}});
    }
    layout.insert(layout.end(), {{10332, 16, K::Text, "anyCheat, cheatValues, spare"}, {10348, 1, K::Word, "money"},
                                 {10352, 1, K::Word, "controlledAircraftIndex"}, {10356, 16, K::Word, "goodyIDs"},
                                 {10420, 16, K::Word, "goodyCounts"}, {10484, 6, K::Word, "gameStatistics"},
                                 {10508, 88, K::Text, "spare"}, {10596, 1, K::Word, "checkValue"}});
    Stored r(kSavedGameSize, layout);
    r.Text(32, kFileName).Text(288, kTitle).Text(548, "Pilot");
    r.Word(828, 2).Word(832, 3).Word(836, 47).Word(848, 28);
    for (uint32_t i = 0; i < 30; ++i)
    {
        const uint32_t at = kAircraftEntries + i * kAircraftEntrySize;
        r.Word(at, 1).Word(at + 8, i % 2);
        for (uint32_t slot = 0; slot < 3; ++slot)
            r.Word(at + 20 + 4 * slot, 1 + (i + slot) % 6).Word(at + 32 + 4 * slot, 1 + (i + slot) % 2);
        r.Word(at + 44, 1).Word(at + 48, 1);
    }
    return r;
}

// The standard CRC-32 (reflected polynomial 0xEDB88320), bit by bit.
uint32_t Crc32(const uint8_t* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Entry pictures of the sixth entry on are dropped when a file is of the
// other byte order; the first five keep theirs, pictures the file holds
// (an ID outside the pictures' range, or one the file lacks, would be
// dropped as well).
constexpr uint32_t kScoreEntries = 552, kScoreEntrySize = 228;

Stored ScoreTableRecord()
{
    std::vector<stored_record::Field> layout = {STORED_RECORD_HEADER_AT(0, "SCOR", "\x01\x01\x01\x01"),
                                                {32, 256, K::Text, "scenarioFileName"},
                                                {288, 256, K::Text, "scenarioName"}, {544, 1, K::Word, "gameType"},
                                                {548, 1, K::Word, "difficulty"}};
    for (uint32_t i = 0; i < 20; ++i)
    {
        const uint32_t at = kScoreEntries + i * kScoreEntrySize;
        layout.insert(layout.end(), {{at, 64, K::Text, "entry pilotName"},
                                     {at + 64, 2, K::Word, "entry score, levelIndex"},
                                     {at + 72, 1, K::Float, "entry gameTime"}, {at + 76, 6, K::Word, "entry entryDate"},
                                     {at + 100, 1, K::Word, "entry pictureID"},
                                     {at + 104, 124, K::Text, "entry spare"}});
    }
    layout.push_back({5112, 2048, K::Text, "spare"});
    Stored r(7160, layout);
    r.Text(32, kFileName).Text(288, kTitle).Word(544, 2).Word(548, 3);
    for (uint32_t i = 0; i < 20; ++i)
    {
        const uint32_t at = kScoreEntries + i * kScoreEntrySize;
        r.Text(at, "Pilot " + std::to_string(i));
        if (i < 5)
            r.Word(at + 100, ScoreTableLayout::kFirstPictureID + i);
        else
            r.ExpectWord(at + 100, kNone);
    }
    return r;
}

class ScenarioByteOrderTest : public PersistenceFixture
{
protected:
    void SetUp() override
    {
        saved.Save(scenario.fileName, scenario.name, GameCheckManager::gameCheckManager,
                   SavedGameManager::savedGameManager, ScoreTableManager::scoreTableManager,
                   ThumbnailManager::thumbnailManager);
        scenario.fileName = kFileName;
        scenario.name = kTitle;
    }
};

TEST_F(ScenarioByteOrderTest, TheCheckRecordComesOutInHostOrder)
{
    const Stored check = CheckRecord();
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(GameCheckLayout::kType, GameCheckLayout::kResourceID, check.Bytes(), GameCheckLayout::kDescription);
    OpenedContainer opened;
    ASSERT_TRUE(opened.Open(builder, "Check.orvx"));
    GameCheckManager manager;
    ASSERT_TRUE(manager.Initialize(General::general, UserInfo::userInfo));
    ASSERT_TRUE(manager.ReadGameCheckPropertiesResource(opened.File()));
    EXPECT_EQ(manager.playable, 1);
    check.ExpectRead(manager.record, sizeof(manager.record));

    // Discovery reads the stored type, which the load does not take over:
    // the first of the eight flags that holds 1 (here type 6's alone).
    Stored typed = CheckRecord();
    for (uint32_t type = 1; type <= 8; ++type)
        typed.Word(type <= 4 ? 552 + 4 * (type - 1) : 592 + 4 * (type - 5), type == 6 ? 1 : 0);
    ContainerBuilder discovered(ResourceLayout::kBigEndian);
    discovered.Add(GameCheckLayout::kType, GameCheckLayout::kResourceID, typed.Bytes(), GameCheckLayout::kDescription);
    OpenedContainer other;
    ASSERT_TRUE(other.Open(discovered, "Discovered.orvx"));
    GameCheckManager::GameCheckScenarioType type = 0;
    EXPECT_TRUE(manager.IsScenarioPlayable(other.File(), &type));
    EXPECT_EQ(type, 6u);
}

TEST_F(ScenarioByteOrderTest, SavedGamesComeOutInHostOrder)
{
    const Stored game = SavedGameRecord();
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(SavedGameLayout::kType, SavedGameLayout::kFirstNamedID, game.Bytes(), "Saved");
    ASSERT_TRUE(builder.WriteTo(prefs.File("games.test")));
    SavedGameManager manager;
    manager.settingsAccess = &settings.access;
    manager.goodyInventory = &world.inventory;
    manager.gameControl = &world.control;
    manager.playerAircraftList = &world.playerAircraftList;
    ASSERT_TRUE(manager.Initialize("games.test"));
    ASSERT_TRUE(manager.ReadSavedGamesFile());
    stored_record::ExpectHeld(manager, SavedGameLayout::kFirstNamedID, game);

    // The check value is the CRC-32 of the record as a big-endian machine
    // stores it, from byte 32 to the check value: worked out here from the
    // layout's bytes, it shows a number the table would leave unconverted
    // even where validation cuts what was read back (an aircraft's flags).
    uint32_t index = 0;
    ASSERT_TRUE(manager.GetResourceIndex(SavedGameLayout::kFirstNamedID, &index));
    const std::vector<uint8_t> expected = game.ExpectedBigEndian();
    EXPECT_EQ(SavedGameLayout::CheckValue(
                  *reinterpret_cast<const SavedGamePropertiesResource*>(manager.GetResourceDataPointer(index))),
              Crc32(expected.data() + 32, 10596 - 32));
}

TEST_F(ScenarioByteOrderTest, ScoreTablesComeOutInHostOrder)
{
    const Stored table = ScoreTableRecord();
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(ScoreTableLayout::kType, ScoreTableLayout::kFirstID, table.Bytes(), "Scores");
    for (uint32_t i = 0; i < 5; ++i)
    {
        // A picture record: its versioned header and a few pixels.
        BigEndianRecordBuilder picture(32 + 48);
        const char* header[8] = {"THUM", "VERS", nullptr, "Res1", "Res2", "Res3", "Res4", "----"};
        for (uint32_t w = 0; w < 8; ++w)
            picture.U32(4 * w, header[w] != nullptr ? stored_record::TagWord(header[w]) : 0x01010101);
        builder.Add(stored_record::TagWord("THUM"), ScoreTableLayout::kFirstPictureID + i, picture.Data(), "Picture");
    }
    ASSERT_TRUE(builder.WriteTo(prefs.File("scores.test")));
    ThumbnailManager thumbnails;
    ASSERT_TRUE(thumbnails.Initialize());
    ScoreTableManager manager;
    manager.settingsAccess = &settings.access;
    manager.gameControl = &world.control;
    ASSERT_TRUE(manager.Initialize("scores.test"));
    ASSERT_TRUE(manager.ReadHighScoreTables());
    stored_record::ExpectHeld(manager, ScoreTableLayout::kFirstID, table);
}

} // namespace
