// The level records and the level progression as a scenario load reads them:
// containers made by the test builders in either byte order, the header and
// size rules, reference resolution, the corrections of validation, the status
// checks and the editing operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "GameLevelManager.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "MResourceIDTranslator.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "TempFolder.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace GameLevelLayout;
using Level = GameLevelPropertiesResource;
using Progression = GameLevelProgressionResource;

// Load puts a sprite sheet with this ID into every container, so a billboard naming it is a
// reference that can be found.
constexpr uint32_t kBillboardSheet = 20500;

// A starting point in host order; the tests below change just the fields they look at and rely on
// the defaults for the rest.
Level DefaultLevel()
{
    Level level;
    MakeDefaultLevel(&level);
    return level;
}

Progression DefaultProgression()
{
    Progression progression;
    MakeDefaultProgression(&progression);
    return progression;
}

// Gives the record as a file of byte order `order` would store it. The level passed in stays in
// host order, and the result is always the full record size; tests of other sizes resize it
// afterwards.
std::vector<uint8_t> LevelBytes(const Level& level, int order)
{
    std::vector<uint8_t> bytes(sizeof(level));
    StoreLevel(level, order, bytes.data());
    return bytes;
}

std::vector<uint8_t> ProgressionBytes(const Progression& progression, int order)
{
    std::vector<uint8_t> bytes(sizeof(progression));
    StoreProgression(progression, order, bytes.data());
    return bytes;
}

// Progression entries for levels 1000, 1001, ...: one per name.
Progression ProgressionOf(std::initializer_list<const char*> names)
{
    // Starting from the default leaves the entries after the last name empty. An entry counts as
    // filled through its ID, so an empty name in the list still makes an entry.
    Progression progression = DefaultProgression();
    uint32_t n = 0;
    for (const char* name : names)
    {
        progression.entries[n].gameLevelID = kFirstLevelID + n;
        // Cuts a long name to fit and always terminates it; a test that needs an unterminated name
        // fills the field itself.
        std::snprintf(progression.entries[n].levelName, sizeof(progression.entries[n].levelName), "%s", name);
        n++;
    }
    progression.levelCount = 77; // recounted at load
    return progression;
}

// Holds a sprite manager and a level manager that work together: Load reads the billboard sheet
// into the first, and the second resolves its billboard references against it. The other record
// kinds come from empty tables, so references to aircraft, goodies, bosses, carriers and sounds
// are never found. A test that loads twice must clear what the first load left in both managers.
class GameLevelManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sprites->Initialize());
        // The tables are handed over before Initialize, and a manager is set up only once: a
        // second Initialize is refused.
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
    }
    void TearDown() override
    {
        // The managers are destroyed by hand so that Restore runs after their destructors and has
        // the last word on the program's pointers. Left to the members' own destruction, they
        // would go after the restore.
        manager.reset();
        sprites.reset();
        saved.Restore();
    }

    // Opens a container of `order` holding `records` (plus the billboard
    // sheet) and reads it into the manager.
    bool Load(ContainerBuilder builder)
    {
        // The builder is a copy, so the caller's own is not changed. The sheet is built in the
        // container's byte order, like the records beside it.
        builder.Add(SpriteRecord::kResourceType, kBillboardSheet,
                    SpriteRecordBuilder(builder.ByteOrder()).Format(SpriteRecord::kRGBA).Size(4, 4).Build());
        if (!opened.Open(builder, "Levels.orvx"))
            return false;
        // The sheet has to be loaded before the levels, because reading a level looks up its
        // billboard images at once.
        if (!sprites->InitializeNewSprite(opened.File(), kBillboardSheet))
            return false;
        return manager->ReadGameLevelResources(opened.File(), nullptr);
    }
    bool LoadLevels(const std::vector<Level>& levels, int order, const Progression* progression = nullptr)
    {
        ContainerBuilder builder(order);
        // Level i gets ID 1000 + i. With an empty manager it also lands at index i, which is what
        // lets the tests use At(i) for the i-th level they passed.
        for (size_t i = 0; i < levels.size(); i++)
            builder.Add(kLevelType, kFirstLevelID + static_cast<uint32_t>(i), LevelBytes(levels[i], order));
        if (progression != nullptr)
            builder.Add(kProgressionType, kProgressionID, ProgressionBytes(*progression, order));
        return Load(builder);
    }
    // The pointer is not checked, so `index` must be below ResourceCount(). The reference leads
    // into the manager's own record: writing through it changes what later calls see, and it is no
    // longer valid once the record is deleted.
    Level& At(uint32_t index) { return *manager->GetGameLevel(index); }

    // Taken before the objects below register themselves as the program's.
    SavedGlobals saved{MFile::currentEndianness, SpriteManager::spriteManager,
                       MResourceIDTranslator::resourceIDTranslator};
    LogCapture log;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<GameLevelManager> manager = std::make_unique<GameLevelManager>();
    OpenedContainer opened;
};

// A level that uses a bit of everything the record holds.
Level BusyLevel()
{
    Level level = DefaultLevel();
    level.mapID = 1003;
    level.enemyAircraftID[0] = 1000;
    // Slots 1 and 2 stay empty, so the group's count of 2 shows that used slots are counted, not
    // the slots up to the first gap.
    level.enemyAircraftID[3] = 1004;
    level.enemyAircraftMinimum[0] = 2;
    level.enemyAircraftMaximum[0] = 9;
    // The last of the twelve goody slots, which a loop ending one slot early would miss.
    level.goodyID[11] = 1001;
    level.bossActive[1] = 1;
    level.bossID[1] = 1002;
    level.carrierID = 1000;
    level.timeBonusActive = 1;
    level.timeLimit = 300;
    level.timeBonusFactor = 4;
    // The fractions used here, such as 30.5 and 90.25, are exact in binary, so the tests can
    // compare them with == after the trip through the file.
    level.reinforcementMinimumInterval = 30.5f;
    level.reinforcementMaximumInterval = 90.25f;
    level.secondaryAircraftPercent = 33.5f;
    level.billboardActive[2] = 1;
    level.billboardImageID[2] = kBillboardSheet;
    // Slot 2 counts as an ordinary billboard and slot 23 as a tutorial one, so each of the two
    // counts comes out as 1. Slot 23 names a sound and no image.
    level.billboardActive[23] = 1;
    level.billboardSoundID[23] = 20001;
    level.billboardMinimumTime[2] = 7.5f;
    level.billboardScale[2] = 250.0f;
    level.weatherActive = 1;
    level.weatherType = 2;
    level.earlyReinforcementPercent = 12.5f;
    level.musicTrackID[0] = 1000;
    std::snprintf(level.introMovie, sizeof(level.introMovie), "Intro.mov");
    std::snprintf(level.briefingText, sizeof(level.briefingText), "Fly north, then east.");
    std::snprintf(level.bossMessage, sizeof(level.bossMessage), "Here it comes!");
    // Unused boss slots keep whatever was stored; zero reads alike in both orders.
    for (uint32_t slot = kUsedBossSlots; slot < kBossSlots; slot++)
    {
        // The unused slots are not converted at load, so any other value would come out swapped in
        // one of the two byte orders and break the byte comparison.
        level.groundBossID[slot] = level.groundBossIndex[slot] = 0;
        level.rogueID[slot] = level.rogueIndex[slot] = 0;
        level.bossID[slot] = level.bossIndex[slot] = 0;
        level.snakeBossID[slot] = level.snakeBossIndex[slot] = 0;
        level.extraGroundBossID[slot] = level.extraGroundBossIndex[slot] = 0;
    }
    return level;
}

TEST_F(GameLevelManagerTest, BothByteOrdersGiveTheSameRecordsAndProgression)
{
    const Progression progression = ProgressionOf({"North", "East"});
    std::vector<std::vector<uint8_t>> levels[2];
    Progression read[2];
    // The order also serves as the index into `levels` and `read`, which works because the two
    // constants are 0 and 1.
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        // Clears the levels of the pass before, whose IDs 1000 and 1001 are about to be loaded
        // again.
        manager->DeleteResources(kFirstLevelID, kLastLevelID);
        ASSERT_TRUE(LoadLevels({BusyLevel(), DefaultLevel()}, order, &progression)) << order;
        ASSERT_EQ(manager->ResourceCount(), 2u);
        for (uint32_t i = 0; i < 2; i++)
        {
            const uint8_t* data = manager->GetResourceDataPointer(i);
            // The bytes are copied because the next pass deletes the records they come from.
            levels[order].emplace_back(data, data + sizeof(Level));
        }
        read[order] = manager->progression;
        // The file and the sheet must go before the next Load, which opens a new container in the
        // same object and adds the same sheet ID.
        opened.File()->CloseResourceFile();
        sprites->DeleteSprites(kBillboardSheet, kBillboardSheet);
    }
    for (uint32_t i = 0; i < 2; i++)
        EXPECT_TRUE(levels[0][i] == levels[1][i]) << "level " << i << " differs between the byte orders";
    EXPECT_EQ(std::memcmp(&read[0], &read[1], sizeof(Progression)), 0);

    // The values themselves, as the host holds them.
    const Level& level = *reinterpret_cast<const Level*>(levels[0][0].data());
    EXPECT_EQ(level.timeLimit, 300u);
    EXPECT_EQ(level.reinforcementMinimumInterval, 30.5f);
    EXPECT_EQ(level.billboardScale[2], 250.0f);
    EXPECT_EQ(level.earlyReinforcementPercent, 12.5f);
    EXPECT_EQ(level.musicTrackID[0], 1000u);
    EXPECT_STREQ(level.introMovie, "Intro.mov");
    EXPECT_STREQ(level.briefingText, "Fly north, then east.");
    EXPECT_STREQ(level.bossMessage, "Here it comes!");
    // The stored count was 77; the load counted the two filled entries.
    EXPECT_EQ(read[0].levelCount, 2u);
    EXPECT_STREQ(read[0].entries[1].levelName, "East");
    EXPECT_EQ(read[0].entries[1].gameLevelIndex, 1u);
}

TEST_F(GameLevelManagerTest, ReferencesResolveIntoIndexesAndCountsAreRecomputed)
{
    Level level = BusyLevel();
    level.enemyAircraftCount = 40; // whatever the file holds
    // The stored switch is off, yet it must come out as 1: it follows from the carrier ID being
    // set, even though no such carrier is found.
    level.carrierActive = 0;
    ASSERT_TRUE(LoadLevels({level}, ResourceLayout::kBigEndian));
    const Level& r = At(0);
    // No enemy, goody, boss, carrier or sound manager holds records yet:
    // their slots stay none, but the counts tell how many slots are used.
    EXPECT_EQ(r.enemyAircraftCount, 2u);
    EXPECT_EQ(r.enemyAircraftIndex[0], kNone);
    EXPECT_EQ(r.goodyCount, 1u);
    EXPECT_EQ(r.bossCount, 1u);
    EXPECT_EQ(r.carrierActive, 1u);
    EXPECT_EQ(r.carrierIndex, kNone);
    // The billboard sheet is found; the tutorial billboard counts by its sound.
    uint32_t sheet = kNone;
    // The expected index is asked of the sprite manager instead of being assumed, so the check
    // does not depend on where the sheet was put.
    ASSERT_TRUE(sprites->GetSpriteImageIndex(kBillboardSheet, &sheet));
    EXPECT_EQ(r.billboardImageIndex[2], sheet);
    EXPECT_EQ(r.billboardCount, 1u);
    EXPECT_EQ(r.tutorialBillboardCount, 1u);
    // Every used slot is looked up and each failure is logged; an empty slot
    // names none and is not looked up.
    EXPECT_TRUE(log.Contains("Could not get index for enemy aircraft ID 1004."));
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the game level."));
}

TEST_F(GameLevelManagerTest, NoEmptySlotOfAGroupIsLookedUp)
{
    Level level = DefaultLevel();
    level.enemyAircraftID[0] = 1000;
    level.enemyAircraftID[1] = 1001;
    ASSERT_TRUE(LoadLevels({level}, ResourceLayout::kLittleEndian));
    EXPECT_EQ(At(0).enemyAircraftCount, 2u);
    // One record: one pass of the load and one inside its validation, each
    // looking up the two named aircraft (no enemy manager holds them) and none
    // of the 18 empty opening slots or the empty slots of the other groups.
    EXPECT_EQ(log.Count("Could not get index for enemy aircraft ID 1000."), 2u);
    // A third pass, made directly. It returns false because both aircraft are still missing, and
    // it adds one more message for each: the count for ID 1001 goes from 2 to 3.
    EXPECT_FALSE(manager->UpdateExternalReferences());
    EXPECT_EQ(log.Count("Could not get index for enemy aircraft ID 1001."), 3u);
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
}

TEST_F(GameLevelManagerTest, AMapIndexComesFromMapIDsThatNameAMapOnly)
{
    // The index is the ID less 1000, valid for 1000 to 1099: 1003 gives 3 and 1099 gives 99. One
    // step outside on either side, 999 or 1100, gives none.
    const struct
    {
        uint32_t mapID;
        uint32_t mapIndex;
    } cases[] = {
        {1000, 0}, {1003, 3}, {1099, 99}, {1100, kNone}, {4000, kNone}, {999, kNone}, {kNone, kNone},
    };
    std::vector<Level> levels;
    for (const auto& c : cases)
    {
        Level level = DefaultLevel();
        level.mapID = c.mapID;
        // A stored index that is neither a right answer nor none, so one left over from the file
        // would be noticed.
        level.mapIndex = 12345;
        levels.push_back(level);
    }
    ASSERT_TRUE(LoadLevels(levels, ResourceLayout::kBigEndian));
    ASSERT_EQ(manager->ResourceCount(), std::size(cases));
    for (uint32_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(At(i).mapIndex, cases[i].mapIndex) << cases[i].mapID;
    // The index 3 comes from the ID alone; the lookup of the map itself still fails and is logged.
    EXPECT_TRUE(log.Contains("Could not get index for map ID 1003."));
}

TEST_F(GameLevelManagerTest, HeadersAndSizesDecideWhatIsKept)
{
    const int order = ResourceLayout::kBigEndian;
    ContainerBuilder builder(order);
    // 1000: no versioned header; 1001: current version, 5000 bytes; 1002: an
    // older version, 4000 bytes; 1003: current, 6000 bytes.
    std::vector<uint8_t> noHeader = LevelBytes(DefaultLevel(), order);
    // Changing the first byte is enough to make the header unrecognised, and the record is dropped
    // instead of being read without one.
    noHeader[0] = 'X';
    builder.Add(kLevelType, 1000, noHeader);
    Level shortLevel = DefaultLevel();
    shortLevel.timeLimit = 77;
    std::vector<uint8_t> shortBytes = LevelBytes(shortLevel, order);
    // Of the 5256 bytes the last 256 are missing. They all belong to the reserved words, which
    // start at byte 4948, so the time limit of 77 is unaffected.
    shortBytes.resize(5000);
    builder.Add(kLevelType, 1001, shortBytes);
    Level older = DefaultLevel();
    older.header[2] = 0x01010100;
    older.timeLimit = 88;
    std::vector<uint8_t> olderBytes = LevelBytes(older, order);
    // Byte 4000 lies within the billboard move types. The time limit at 1084 survives, while
    // maximumEnemyHelicopters at 4784 is lost.
    olderBytes.resize(4000);
    builder.Add(kLevelType, 1002, olderBytes);
    std::vector<uint8_t> longBytes = LevelBytes(DefaultLevel(), order);
    // The 744 bytes too many are filled with 0xAB; the record must be cut back to its own size.
    longBytes.resize(6000, 0xAB);
    builder.Add(kLevelType, 1003, longBytes);
    ASSERT_TRUE(Load(builder));

    EXPECT_TRUE(log.Contains("The version header information does not exist."));
    EXPECT_TRUE(log.Contains("Deleting resource ID 1000 as a result."));
    // The dropped record leaves no gap: the other three move up, so index 0 is now ID 1001.
    ASSERT_EQ(manager->ResourceCount(), 3u);
    EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1001u);
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
    EXPECT_TRUE(log.Contains("The resource size was       5000 bytes."));
    EXPECT_TRUE(log.Contains("The resource size should be 5256 bytes."));
    for (uint32_t i = 0; i < 3; i++)
        EXPECT_EQ(manager->GetResourceDataLength(i), sizeof(Level)) << i;
    EXPECT_EQ(At(0).timeLimit, 77u);
    // The older record is zero-extended too: its fields beyond the stored
    // bytes read as zero (then corrected by validation), never past the data.
    EXPECT_EQ(At(1).timeLimit, 88u);
    EXPECT_EQ(At(1).maximumEnemyHelicopters, 50u); // 0 in the missing tail, corrected
    // The last reserved word, far beyond the stored bytes, and one that validation does not fill
    // in.
    EXPECT_EQ(At(1).reserved[76], 0u);
}

// Each row sets fields of a default record and checks what validation made of them.
TEST_F(GameLevelManagerTest, ValidationCorrectsValues)
{
    // A NaN compares false with both ends of a range, so a plain range check would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row becomes a level of its own at the row's index. `set` works on the host-order record
    // before it is stored; `check` sees it after loading and validation. All rows go through one
    // load, so no row can depend on what another set.
    const struct
    {
        const char* what;
        std::function<void(Level&)> set;
        std::function<bool(const Level&)> check;
    } cases[] = {
        {"too few aircraft at once means all", [](Level& l) { l.maximumEnemyAircraft = 3; },
         [](const Level& l) { return l.maximumEnemyAircraft == 100; }},
        {"aircraft at once above 100", [](Level& l) { l.maximumEnemyAircraft = 250; },
         [](const Level& l) { return l.maximumEnemyAircraft == 100; }},
        {"aircraft at once in range", [](Level& l) { l.maximumEnemyAircraft = 60; },
         [](const Level& l) { return l.maximumEnemyAircraft == 60; }},
        {"no helicopters at once means 50", [](Level& l) { l.maximumEnemyHelicopters = 0; },
         [](const Level& l) { return l.maximumEnemyHelicopters == 50; }},
        {"billboard times and scales",
         [](Level& l) {
             // Times are held to 3 through 10 and scales to 100 through 400: 0.5 becomes 3 and 500
             // becomes 400. A move type out of range is not cut to the nearest value but reset to
             // 0.
             l.billboardMinimumTime[0] = 0.5f;
             l.billboardMinimumTime[1] = 12.0f;
             l.billboardScale[0] = 50.0f;
             l.billboardScale[1] = 500.0f;
             l.billboardMoveType[0] = 7;
             l.billboardActive[5] = 3;
         },
         [](const Level& l) {
             return l.billboardMinimumTime[0] == 3.0f && l.billboardMinimumTime[1] == 10.0f &&
                    l.billboardScale[0] == 100.0f && l.billboardScale[1] == 400.0f && l.billboardMoveType[0] == 0 &&
                    l.billboardActive[5] == 1;
         }},
        {"no weather word at all gives the standard weather",
         [](Level& l) {
             // With all the weather words zero the record is taken to have no weather settings,
             // and the standard ones are filled in: 1, 9, 3, 5, 2 and 4 for the six words set
             // here.
             l.weatherOption = l.weatherIntensityLevel = l.weatherIntensityVariation = 0;
             l.weatherIntensityTime = l.weatherImageScaling = l.weatherAnimationRate = 0;
         },
         [](const Level& l) {
             return l.weatherActive == 0 && l.weatherType == 0 && l.weatherOption == 1 &&
                    l.weatherIntensityLevel == 9 && l.weatherIntensityVariation == 3 && l.weatherIntensityTime == 5 &&
                    l.weatherImageScaling == 2 && l.weatherAnimationRate == 4;
         }},
        {"one weather word keeps the others at zero",
         [](Level& l) {
             l.weatherOption = l.weatherIntensityLevel = l.weatherIntensityVariation = 0;
             l.weatherIntensityTime = l.weatherImageScaling = l.weatherAnimationRate = 0;
             // A single nonzero word marks the settings as given, so the zeros beside it are kept
             // as chosen values.
             l.weatherActive = 1;
         },
         [](const Level& l) { return l.weatherActive == 1 && l.weatherOption == 0 && l.weatherIntensityLevel == 0; }},
        {"weather words above their ranges",
         [](Level& l) {
             // Each word has its own upper limit: 5 is cut to 1, 3 to 2, 11 to 10 and 20 to 8.
             l.weatherActive = 5;
             l.weatherType = 3;
             l.weatherIntensityLevel = 11;
             l.weatherAnimationRate = 20;
         },
         [](const Level& l) {
             return l.weatherActive == 1 && l.weatherType == 2 && l.weatherIntensityLevel == 10 &&
                    l.weatherAnimationRate == 8;
         }},
        {"group minimum above maximum",
         [](Level& l) {
             // A reversed pair is swapped, not cut: 8 and 2 become 2 and 8. The reinforcement
             // goody sets just a minimum of 3 against a default maximum of 0 and ends as 0 and 3.
             l.goodyMinimum[4] = 8;
             l.goodyMaximum[4] = 2;
             l.reinforcementGoodyMinimum[7] = 3;
         },
         [](const Level& l) {
             return l.goodyMinimum[4] == 2 && l.goodyMaximum[4] == 8 && l.reinforcementGoodyMinimum[7] == 0 &&
                    l.reinforcementGoodyMaximum[7] == 3;
         }},
        {"reinforcement intervals", [](Level& l) {
             // Two corrections meet here: 0.5 is raised to the least interval of 1, and the pair
             // is put in order, giving 1 and 700.
             l.reinforcementMinimumInterval = 700.0f;
             l.reinforcementMaximumInterval = 0.5f;
         },
         [](const Level& l) {
             return l.reinforcementMinimumInterval == 1.0f && l.reinforcementMaximumInterval == 700.0f;
         }},
        {"NaN values count as too small", [nan](Level& l) {
             l.reinforcementMinimumInterval = nan;
             l.billboardMinimumTime[9] = nan;
             l.billboardScale[9] = nan;
             l.secondaryAircraftPercent = nan;
             l.earlyReinforcementPercent = nan;
         },
         [](const Level& l) {
             return l.reinforcementMinimumInterval == 1.0f && l.billboardMinimumTime[9] == 3.0f &&
                    l.billboardScale[9] == 100.0f && l.secondaryAircraftPercent == 0.0f &&
                    l.earlyReinforcementPercent == 0.0f;
         }},
        {"required components", [](Level& l) {
             // This pair is cut, not swapped: 9 required out of 6 becomes 6, and the component
             // count stays.
             l.requiredComponents = 9;
             l.componentCount = 6;
         },
         [](const Level& l) { return l.requiredComponents == 6; }},
        {"message switches and texts",
         [](Level& l) {
             l.groundBossMessageActive = l.rogueMessageActive = l.snakeBossMessageActive = 2;
             l.bossMessageActive = l.extraGroundBossMessageActive = 2;
             // Fills the field to its last byte, leaving no terminator. Validation must give up
             // the last character for one, so 63 of the 64 remain.
             std::memset(l.rogueMessage, 'r', sizeof(l.rogueMessage));
         },
         [](const Level& l) {
             return l.groundBossMessageActive == 1 && l.rogueMessageActive == 1 && l.snakeBossMessageActive == 1 &&
                    l.bossMessageActive == 1 && l.extraGroundBossMessageActive == 1 &&
                    std::strlen(l.rogueMessage) == sizeof(l.rogueMessage) - 1;
         }},
        {"every text ends within its field",
         [](Level& l) {
             // The fields hold 64, 1024 and 256 bytes, so the texts end up 63, 1023 and 255
             // characters long.
             std::memset(l.introMovie, 'i', sizeof(l.introMovie));
             std::memset(l.briefingText, 'b', sizeof(l.briefingText));
             std::memset(l.objectiveText, 'o', sizeof(l.objectiveText));
         },
         [](const Level& l) {
             return std::strlen(l.introMovie) == 63 && std::strlen(l.briefingText) == 1023 &&
                    std::strlen(l.objectiveText) == 255;
         }},
        {"completion, destruction and targets",
         [](Level& l) {
             // None of the three may be 0: the condition and the percentage rise to 1, while 9
             // targets are cut to 3.
             l.completionCondition = 0;
             l.destructionPercent = 0;
             l.destructionTargets = 9;
         },
         [](const Level& l) {
             return l.completionCondition == 1 && l.destructionPercent == 1 && l.destructionTargets == 3;
         }},
        {"upper limits of completion and destruction",
         [](Level& l) {
             // The other ends of the same ranges: the condition is at most 4, the percentage at
             // most 100, and the targets at least 1.
             l.completionCondition = 5;
             l.destructionPercent = 101;
             l.destructionTargets = 0;
         },
         [](const Level& l) {
             return l.completionCondition == 4 && l.destructionPercent == 100 && l.destructionTargets == 1;
         }},
        {"switches above one",
         [](Level& l) {
             l.groundBossActive[4] = 2;
             l.groundBossActive[5] = 2; // an unused slot is left alone
             l.extraGroundBossActive[0] = 9;
             l.timeBonusActive = 3;
             l.rogueOption = 2;
             l.briefingAudioActive = l.warpOutAudioActive = l.warpSpawnAudioActive = 4;
             l.earlyReinforcementActive = 2;
         },
         [](const Level& l) {
             return l.groundBossActive[4] == 1 && l.groundBossActive[5] == 2 && l.extraGroundBossActive[0] == 1 &&
                    l.timeBonusActive == 1 && l.rogueOption == 1 && l.briefingAudioActive == 1 &&
                    l.warpOutAudioActive == 1 && l.warpSpawnAudioActive == 1 && l.earlyReinforcementActive == 1;
         }},
        {"percentages",
         [](Level& l) {
             l.secondaryAircraftPercent = -4.0f;
             l.earlyReinforcementPercent = 150.0f;
         },
         [](const Level& l) { return l.secondaryAircraftPercent == 0.0f && l.earlyReinforcementPercent == 100.0f; }},
        {"required waves above the waves",
         [](Level& l) {
             // Unlike the required components, these two are swapped: 5 required of 2 waves
             // becomes 2 required of 5.
             l.requiredReinforcementWaves = 5;
             l.reinforcementWaves = 2;
         },
         [](const Level& l) { return l.requiredReinforcementWaves == 2 && l.reinforcementWaves == 5; }},
    };
    std::vector<Level> levels;
    for (const auto& c : cases)
    {
        Level level = DefaultLevel();
        c.set(level);
        levels.push_back(level);
    }
    ASSERT_TRUE(LoadLevels(levels, ResourceLayout::kLittleEndian));
    // At does not check its index, so the loop below relies on no row having been dropped at load.
    ASSERT_EQ(manager->ResourceCount(), std::size(cases));
    for (uint32_t i = 0; i < std::size(cases); i++)
        EXPECT_TRUE(cases[i].check(At(i))) << cases[i].what;
    // A record that needs nothing is reported unchanged.
    EXPECT_FALSE(manager->ValidateGameLevelProperties(4));
    // An index past the end also returns false, the same answer as for a record that needed no
    // change; the log message is what tells them apart.
    EXPECT_FALSE(manager->ValidateGameLevelProperties(99));
    EXPECT_TRUE(log.Contains("The game level resource index 99 is too large."));
}

TEST_F(GameLevelManagerTest, TheProgressionCountsUpToTheFirstEmptyEntry)
{
    Progression gap = ProgressionOf({"a", "b", "c"});
    // Entries 3 and 4 stay empty, so the count stops at 3. Entry 5 still has its reference
    // resolved to index 1.
    gap.entries[5].gameLevelID = 1001; // after the gap: ignored by the count
    ASSERT_TRUE(LoadLevels({DefaultLevel(), DefaultLevel(), DefaultLevel()}, ResourceLayout::kBigEndian, &gap));
    EXPECT_EQ(manager->progression.levelCount, 3u);
    EXPECT_EQ(manager->progression.entries[5].gameLevelIndex, 1u);

    // A level ID that no record has keeps its place with an index of none.
    Progression missing = ProgressionOf({"a", "b"});
    // No level 1040 is loaded. The entry is not empty, so it still counts, and the level count
    // stays 2.
    missing.entries[1].gameLevelID = 1040;
    opened.File()->CloseResourceFile();
    sprites->DeleteSprites(kBillboardSheet, kBillboardSheet);
    // Without this the new level 1000 would meet the records of the first load, and the indexes
    // would not start at 0 again.
    ASSERT_TRUE(manager->DeleteResources(kFirstLevelID, kLastLevelID));
    ASSERT_TRUE(LoadLevels({DefaultLevel()}, ResourceLayout::kLittleEndian, &missing));
    EXPECT_EQ(manager->progression.levelCount, 2u);
    EXPECT_EQ(manager->progression.entries[1].gameLevelIndex, kNone);
    EXPECT_TRUE(log.Contains("Could not get index for map ID 1040."));
    uint32_t count = 0;
    // One of the two entries has a level, and that is enough for a true verdict. The count covers
    // entries whose level was found, not all those that were filled.
    EXPECT_TRUE(manager->StatusLevelsHaveLevels(&count));
    EXPECT_EQ(count, 1u);
}

TEST_F(GameLevelManagerTest, AllFiftyEntriesFilledCountFifty)
{
    Progression full = DefaultProgression();
    std::vector<Level> levels(kMaxLevels, DefaultLevel());
    // No empty entry is left to stop the count, so it has to end at the size of the table.
    for (uint32_t n = 0; n < kProgressionEntries; n++)
        full.entries[n].gameLevelID = kFirstLevelID + n;
    ASSERT_TRUE(LoadLevels(levels, ResourceLayout::kBigEndian, &full));
    EXPECT_EQ(manager->progression.levelCount, 50u);
    EXPECT_EQ(manager->progression.entries[49].gameLevelIndex, 49u);
}

TEST_F(GameLevelManagerTest, AShortProgressionHasEmptyEntriesBeyondItsDataAndNamesAreTerminated)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        Progression progression = ProgressionOf({"first", "second"});
        // A name without a terminator. The load must end it within the field, leaving 255
        // characters.
        std::memset(progression.entries[0].levelName, 'n', sizeof(progression.entries[0].levelName));
        std::vector<uint8_t> bytes = ProgressionBytes(progression, order);
        // In little-endian order the two bytes kept of the second ID are E9 03, the low half of
        // 1001. Zeros in the missing half would therefore read as 1001 again and find the second
        // level, which the checks below rule out.
        bytes.resize(32 + 264 + 2); // the header, one entry and half a word of the next
        ContainerBuilder builder(order);
        builder.Add(kLevelType, 1000, LevelBytes(DefaultLevel(), order));
        builder.Add(kLevelType, 1001, LevelBytes(DefaultLevel(), order));
        builder.Add(kProgressionType, kProgressionID, bytes);
        manager->DeleteResources(kFirstLevelID, kLastLevelID);
        ASSERT_TRUE(Load(builder));
        EXPECT_TRUE(log.Contains("The game level progression is 298 bytes long; the entries it lacks are empty."));
        EXPECT_EQ(std::strlen(manager->progression.entries[0].levelName), 255u);
        EXPECT_EQ(manager->progression.entries[0].gameLevelIndex, 0u);
        // The second entry's ID was cut in half: it names no level record.
        EXPECT_NE(manager->progression.entries[1].gameLevelID, 1001u);
        EXPECT_EQ(manager->progression.entries[1].gameLevelIndex, kNone);
        EXPECT_EQ(manager->progression.entries[2].gameLevelID, kNone);
        // The half-stored ID is not the empty value, so its entry still counts; the third entry is
        // the first empty one.
        EXPECT_EQ(manager->progression.levelCount, 2u);
        opened.File()->CloseResourceFile();
        sprites->DeleteSprites(kBillboardSheet, kBillboardSheet);
    }
}

TEST_F(GameLevelManagerTest, WithoutAProgressionTheHeldOneStays)
{
    Progression progression = ProgressionOf({"kept"});
    ASSERT_TRUE(LoadLevels({DefaultLevel()}, ResourceLayout::kBigEndian, &progression));
    opened.File()->CloseResourceFile();
    sprites->DeleteSprites(kBillboardSheet, kBillboardSheet);
    // Deleting the levels does not touch the progression, which is held apart from the records.
    ASSERT_TRUE(manager->DeleteResources(kFirstLevelID, kLastLevelID));
    ASSERT_TRUE(LoadLevels({DefaultLevel()}, ResourceLayout::kLittleEndian));
    EXPECT_STREQ(manager->progression.entries[0].levelName, "kept");
    EXPECT_EQ(manager->progression.levelCount, 1u);
}

TEST_F(GameLevelManagerTest, StatusChecksCountTheQualifyingRecords)
{
    Level goodies = DefaultLevel();
    goodies.goodyID[0] = 1000;
    goodies.goodyMaximum[0] = 3;
    Level components = DefaultLevel();
    // This level asks for components but has none, so it fails the components check; the other two
    // pass, giving a count of 2.
    components.completionCondition = 2;
    components.componentCount = 0;
    Level bonus = DefaultLevel();
    // A bonus that is switched on with a limit of 0 fails its check. The levels with the bonus off
    // pass, so the count is again 2.
    bonus.timeBonusActive = 1;
    bonus.timeLimit = 0;
    // The entry with the empty name has its level but no name: three entries pass the levels
    // check, but just two pass the names check.
    const Progression progression = ProgressionOf({"a", "", "c"});
    ASSERT_TRUE(LoadLevels({goodies, components, bonus}, ResourceLayout::kBigEndian, &progression));
    // Goody indexes are none while no goody manager holds records: none
    // qualifies. Put the found index in by hand to count a found slot.
    At(0).goodyIndex[0] = 0;
    At(2).goodyIndex[5] = 1; // found, but no minimum and no maximum
    const struct
    {
        const char* what;
        // Pointers to members let one loop run checks that share a signature. An overload or a
        // changed parameter would have to be matched here.
        bool (GameLevelManager::*check)(uint32_t*) const;
        bool verdict;
        uint32_t count;
    } cases[] = {
        {"levels", &GameLevelManager::StatusLevelsHaveLevels, true, 3},
        {"level names", &GameLevelManager::StatusLevelsHaveLevelNames, false, 2},
        {"background maps", &GameLevelManager::StatusLevelsHaveBackgroundMaps, false, 0},
        {"enemy aircraft", &GameLevelManager::StatusLevelsHaveEnemyAircraft, false, 0},
        {"enemy helicopters", &GameLevelManager::StatusLevelsHaveEnemyHelicopters, false, 0},
        {"goodies", &GameLevelManager::StatusLevelsHaveGoodies, false, 1},
        {"components", &GameLevelManager::StatusLevelsHaveComponents, false, 2},
        {"carriers", &GameLevelManager::StatusLevelsHaveCarriers, false, 0},
        {"time bonus", &GameLevelManager::StatusLevelsHaveTimeBonus, false, 2},
    };
    for (const auto& c : cases)
    {
        // A marker value, so a check that leaves the count unwritten is caught even where the
        // expected count is 0.
        uint32_t count = 1234;
        // A unique_ptr has no ->* operator, hence the plain pointer from get().
        EXPECT_EQ((manager.get()->*c.check)(&count), c.verdict) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
    // Two of three records with goodies: false with count 2.
    At(1).goodyIndex[1] = 0;
    // A minimum alone is enough to make a found slot qualify, as a maximum alone was for level 0.
    At(1).goodyMinimum[1] = 1;
    uint32_t count = 0;
    EXPECT_FALSE(manager->StatusLevelsHaveGoodies(&count));
    EXPECT_EQ(count, 2u);
    // An empty table passes every record check.
    ASSERT_TRUE(manager->DeleteResources(kFirstLevelID, kLastLevelID));
    EXPECT_TRUE(manager->StatusLevelsHaveCarriers(&count));
    // The same count of 0 gave a false verdict while three levels were loaded; here it matches the
    // number of records.
    EXPECT_EQ(count, 0u);
}

TEST_F(GameLevelManagerTest, EditingOperations)
{
    const MString name("Editor level");
    // The return value is an index into the table, not an ID: the first two levels are 0 and 1,
    // with IDs 1000 and 1001.
    const uint32_t first = manager->CreateNewDefaultGameLevel(&name);
    const uint32_t second = manager->CreateNewDefaultGameLevel(&name);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);
    EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1001u);
    EXPECT_TRUE(log.Contains("Number of game level resources now 2."));
    const Level& made = At(0);
    EXPECT_EQ(made.maximumEnemyHelicopters, 50u);
    EXPECT_EQ(made.billboardScale[31], 100.0f);
    EXPECT_EQ(made.header[2], VersionedRecordHeader::kCurrentVersion);

    // Equal records are found whatever their billboard switches and images.
    MResource candidate(*manager->GetResource(0));
    // The candidate has its own copy of the data, so the edits below do not reach the record it is
    // compared with.
    Level& copy = *reinterpret_cast<Level*>(candidate.GetResourceDataPointer());
    copy.billboardActive[3] = 1;
    copy.billboardImageID[3] = 5;
    // The reserved words are left out of the comparison too.
    std::memset(copy.reserved, 0xEE, sizeof(copy.reserved));
    uint32_t id = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&candidate, &id));
    EXPECT_EQ(id, 1000u);
    copy.billboardScale[3] = 101.0f;
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&candidate, &id));
    // Puts the scale back, so the text changed next is the one difference left that can make the
    // comparison fail.
    copy.billboardScale[3] = 100.0f;
    std::snprintf(copy.objectiveText, sizeof(copy.objectiveText), "Other");
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&candidate, &id));

    // Renumbering: every ID field of its kind, all eight boss slots, not the indexes.
    MResourceIDTranslator translator;
    // The program's pointer now leads to a local. TearDown restores it, so nothing between the end
    // of this test and that point may use the translator.
    MResourceIDTranslator::resourceIDTranslator = &translator;
    // A default level has none in its ID fields, so translating none itself shows in each slot of
    // the kind without filling any of them first.
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("BOSS"), kNone, 4444));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("EAIR"), kNone, 5555));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SCAT"), kNone, 6666));
    MResource renumbered(*manager->GetResource(1));
    manager->TranslateResourceIDs(&renumbered);
    const Level& r = *reinterpret_cast<const Level*>(renumbered.GetResourceDataPointer());
    // Slot 7 is one the level never uses, yet its ID is renumbered along with the others.
    EXPECT_EQ(r.bossID[7], 4444u);
    EXPECT_EQ(r.bossIndex[0], kNone);
    EXPECT_EQ(r.secondaryAircraftID[11], 5555u);
    EXPECT_EQ(r.warpSpawnAudioID, 6666u);
    // No translation was added for the kind this ID refers to, so it stays none. The same holds
    // for the goody ID below.
    EXPECT_EQ(r.briefingAudioID, kNone);
    EXPECT_EQ(r.goodyID[0], kNone);

    // Adopting a record gives it the next free ID.
    MResource* adopted = new MResource(*manager->GetResource(0));
    // The manager takes the resource over, which is why the test does not delete it.
    ASSERT_TRUE(manager->InitializeFromResource(adopted, &id));
    EXPECT_EQ(id, 1002u);
    EXPECT_FALSE(manager->InitializeFromResource(nullptr, &id));
    // A second set-up changes nothing.
    manager->tables = EmptyRecordTables();
    EXPECT_FALSE(manager->Initialize());
    EXPECT_TRUE(log.Contains("GameLevelManager object is already initialized."));
    // The two levels made and the one adopted are still held after the refused set-up.
    EXPECT_EQ(manager->ResourceCount(), 3u);
}

TEST_F(GameLevelManagerTest, TheProgressionIsSavedAndExported)
{
    manager->progression = ProgressionOf({"one", "two"});
    TempFolder folder;
    MPath path;
    FSRef reference{folder.Path()};
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&reference));
    {
        // The file must be closed and gone before the block below opens it again.
        MResourceFile file;
        ASSERT_TRUE(file.CreateResourceFile(&path, "Saved.orvx"));
        ASSERT_TRUE(manager->SaveGameLevelProgressionPropertiesResource(&file));
        ASSERT_TRUE(file.CloseResourceFile());
    }
    {
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, "Saved.orvx"));
        MResource* stored = file.GetResource(kProgressionType, kProgressionID);
        ASSERT_NE(stored, nullptr);
        EXPECT_STREQ(stored->GetResourceDescription().Data(), "Game level progression");
        // The size has to be right before the comparison, which reads that many bytes from the
        // stored resource.
        ASSERT_EQ(stored->GetResourceLength(), sizeof(Progression));
        // The file is written in the host's byte order, so it can be compared byte for byte with
        // the struct in memory.
        EXPECT_EQ(std::memcmp(stored->GetResourceDataPointer(), &manager->progression, sizeof(Progression)), 0);
        delete stored;
    }
    MFile listing;
    ASSERT_TRUE(listing.OpenFile(&path, "Listing.txt", MFile::MFileWriteMode));
    ASSERT_TRUE(manager->ExportGameLevelProgressionPropertiesResource("Levels", &path, &listing));
    // Closed before it is read back, so that all the text written is in the file.
    listing.CloseFile();
    const std::string text = TempFolder::ReadFile(folder.Path() + "/Listing.txt");
    // With a start position of 0, rfind can match at the beginning alone, so this checks how the
    // listing starts without fixing what follows.
    EXPECT_EQ(text.rfind("\r\rLevels - one resource\r\r    1. ", 0), 0u) << text;
    EXPECT_FALSE(manager->SaveGameLevelProgressionPropertiesResource(nullptr));
    EXPECT_TRUE(log.Contains("Could not add the game level progression resource to the resource file."));
}

TEST(GameLevelManagerSetUp, NothingIsReadBeforeInitialization)
{
    LogCapture log;
    GameLevelManager fresh;
    // A null file is fine here because an uninitialised manager refuses before using it.
    EXPECT_FALSE(fresh.ReadGameLevelResources(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("GameLevelManager object is not initialized."));
    Progression progression;
    MakeDefaultProgression(&progression);
    // In the progression the third header word holds the resource type, whereas in a level the
    // same word holds the version.
    EXPECT_EQ(progression.header[2], kProgressionType);
    EXPECT_EQ(progression.entries[49].gameLevelIndex, kNone);
}

} // namespace
