// A level record and the level progression as a big-endian machine stores
// them, written by hand from their documented layouts and read by the level
// manager: every number comes out in host order, field by field; texts,
// reserved words and the boss slots the level never uses stay as stored.
// Written back for a big-endian file, both give the bytes of their layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "GameLevelManager.h"
#include "GameLevelRecords.h"
#include "StoredRecordCheck.h"
#include "MFile.h"
#include "MResourceIDTranslator.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SpriteManager.h"

namespace {

using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

constexpr uint32_t kLevelSize = 5256;

// An object group of `slots` kinds: IDs, indexes, minimums and maximums,
// then the count of slots whose ID is not none (worked out at load).
void ObjectGroup(std::vector<stored_record::Field>& layout, const char* name, uint32_t at, uint32_t slots)
{
    layout.insert(layout.end(), {{at, slots, K::Word, name}, {at + 4 * slots, slots, K::Index, name},
                                 {at + 8 * slots, 2 * slots, K::Word, name}, {at + 16 * slots, 1, K::Word, name}});
}

// A boss group of eight slots: active words, IDs and indexes. The level
// uses slots 0 to 4 only; slots 5 to 7 are kept as stored, unconverted.
void BossGroup(std::vector<stored_record::Field>& layout, const char* name, uint32_t at)
{
    for (uint32_t array = 0; array < 3; ++array)
    {
        const uint32_t start = at + 32 * array;
        layout.push_back({start, 5, array == 0 ? K::Flag : array == 1 ? K::Word : K::Index, name});
        layout.push_back({start + 20, 12, K::Text, "unused boss slots"});
    }
}

Stored LevelRecord()
{
    std::vector<stored_record::Field> layout = {STORED_RECORD_HEADER_AT(0, "GLVL", "\x01\x01\x01\x01"),
                                                {0x20, 1, K::Word, "mapID"}, {0x24, 1, K::Index, "mapIndex"}};
    ObjectGroup(layout, "enemy aircraft", 0x28, 20);
    ObjectGroup(layout, "goodies", 0x16C, 12);
    ObjectGroup(layout, "teleporters", 0x230, 4);
    ObjectGroup(layout, "clouds", 0x274, 8);
    layout.push_back({0x2F8, 2, K::Word, "completionCondition, componentCount"});
    BossGroup(layout, "ground bosses", 0x300);
    layout.push_back({0x360, 1, K::Word, "groundBossCount"});
    BossGroup(layout, "rogues", 0x364);
    layout.push_back({0x3C4, 1, K::Word, "rogueCount"});
    BossGroup(layout, "bosses", 0x3C8);
    layout.insert(layout.end(), {{0x428, 1, K::Word, "bossCount"}, {0x42C, 1, K::Flag, "carrierActive"},
                                 {0x430, 1, K::Word, "carrierID"}, {0x434, 1, K::Index, "carrierIndex"},
                                 {0x438, 1, K::Flag, "timeBonusActive"},
                                 {0x43C, 2, K::Word, "timeLimit, timeBonusFactor"}});
    BossGroup(layout, "snake bosses", 0x444);
    layout.insert(layout.end(), {{0x4A4, 4, K::Word,
                                  "snakeBossCount, destructionPercent, maximumEnemyAircraft, requiredComponents"}});
    ObjectGroup(layout, "reinforcement aircraft", 0x4B4, 8);
    layout.insert(layout.end(), {{0x538, 2, K::Float, "reinforcementMinimumInterval, reinforcementMaximumInterval"},
                                 {0x540, 1, K::Word, "reinforcementWaves"}});
    ObjectGroup(layout, "wave aircraft", 0x544, 8);
    layout.insert(layout.end(), {{0x5C8, 64, K::Text, "introMovie"}, {0x608, 64, K::Text, "exitMovie"}});
    ObjectGroup(layout, "enemy helicopters", 0x648, 8);
    layout.insert(layout.end(), {{0x6CC, 1024, K::Text, "briefingText"}, {0xACC, 256, K::Text, "objectiveText"},
                                 {0xBCC, 8, K::Word, "musicTrackID"}, {0xBEC, 1, K::Word, "destructionTargets"}});
    ObjectGroup(layout, "secondary aircraft", 0xBF0, 12);
    layout.insert(layout.end(),
                  {{0xCB4, 1, K::Float, "secondaryAircraftPercent"}, {0xCB8, 32, K::Flag, "billboardActive"},
                   {0xD38, 32, K::Word, "billboardImageID"}, {0xDB8, 32, K::Index, "billboardImageIndex"},
                   {0xE38, 32, K::Word, "billboardSoundID"}, {0xEB8, 32, K::Index, "billboardSoundIndex"},
                   {0xF38, 32, K::Word, "billboardMoveType"}, {0xFB8, 1, K::Word, "billboardCount"},
                   {0xFBC, 1, K::Flag, "rogueOption"}, {0xFC0, 32, K::Float, "billboardMinimumTime"},
                   {0x1040, 32, K::Float, "billboardScale"},
                   {0x10C0, 8, K::Word,
                    "weatherActive, weatherType, weatherOption, weatherIntensityLevel, "
                    "weatherIntensityVariation, weatherIntensityTime, weatherImageScaling, weatherAnimationRate"},
                   {0x10E0, 1, K::Flag, "briefingAudioActive"}, {0x10E4, 1, K::Word, "briefingAudioID"},
                   {0x10E8, 1, K::Index, "briefingAudioIndex"}});
    BossGroup(layout, "extra ground bosses", 0x10EC);
    layout.push_back({0x114C, 1, K::Word, "extraGroundBossCount"});
    for (uint32_t message = 0; message < 5; ++message)
        layout.insert(layout.end(), {{0x1150 + 68 * message, 1, K::Flag, "message active"},
                                     {0x1154 + 68 * message, 64, K::Text, "message"}});
    layout.insert(layout.end(), {{0x12A4, 1, K::Word, "requiredReinforcementWaves"},
                                 {0x12A8, 1, K::Flag, "earlyReinforcementActive"},
                                 {0x12AC, 1, K::Float, "earlyReinforcementPercent"},
                                 {0x12B0, 1, K::Word, "maximumEnemyHelicopters"}});
    ObjectGroup(layout, "reinforcement goodies", 0x12B4, 8);
    layout.insert(layout.end(), {{0x1338, 1, K::Flag, "warpOutAudioActive"}, {0x133C, 1, K::Word, "warpOutAudioID"},
                                 {0x1340, 1, K::Index, "warpOutAudioIndex"},
                                 {0x1344, 1, K::Flag, "warpSpawnAudioActive"}, {0x1348, 1, K::Word, "warpSpawnAudioID"},
                                 {0x134C, 1, K::Index, "warpSpawnAudioIndex"},
                                 {0x1350, 1, K::Word, "tutorialBillboardCount"}, {0x1354, 308, K::Text, "reserved"}});
    Stored r(kLevelSize, layout);

    // Inside the ranges validation keeps and below the values it cuts to.
    r.Word(0x2F8, 3).Word(0x2FC, 6).Word(0x4B0, 4);        // completion, components, required components
    r.Word(0x4A8, 60).Word(0x4AC, 70).Word(0x12B0, 40);    // destruction percent, most aircraft, helicopters
    r.Word(0xBEC, 2).Float(0xCB4, 33.5f);                  // destruction targets, secondary percent
    r.Word(0x540, 6).Word(0x12A4, 3).Float(0x12AC, 12.5f); // waves, required waves, early percent
    const uint32_t weather[8] = {1, 1, 1, 7, 5, 8, 6, 3};
    for (uint32_t i = 0; i < 8; ++i)
        r.Word(0x10C0 + 4 * i, weather[i]);
    for (uint32_t slot = 0; slot < 32; ++slot)
    {
        r.Word(0xF38 + 4 * slot, 1 + slot % 5);
        r.Float(0xFC0 + 4 * slot, 1.5f + 0.25f * static_cast<float>(slot));
        r.Float(0x1040 + 4 * slot, 150.0f + 5.0f * static_cast<float>(slot));
    }
    r.Text(0x5C8, "Intro.mov").Text(0x608, "Exit.mov").Text(0x6CC, "Fly north.").Text(0xACC, "Win.");
    for (uint32_t message = 0; message < 5; ++message)
        r.Text(0x1154 + 68 * message, "Message " + std::to_string(message));

    // Worked out at load: every ID names a record that is not there, so
    // every index is none and every group counts all its slots.
    const struct
    {
        uint32_t at, count;
    } counts[] = {{0x168, 20}, {0x22C, 12}, {0x270, 4},  {0x2F4, 8},   {0x360, 5},    {0x3C4, 5},
                  {0x428, 5},  {0x4A4, 5},  {0x534, 8},  {0x5C4, 8},   {0x6C8, 8},    {0xCB0, 12},
                  {0x114C, 5}, {0x1334, 8}, {0xFB8, 20}, {0x1350, 10}, {0x42C, 1}};
    for (const auto& count : counts)
        r.ExpectWord(count.at, count.count);
    return r;
}

// Entry 0 names the level read beside it; the others name levels that are
// not there. The names and the reserved words are not converted. The header
// (bytes 0-31) is left out: nothing reads it, and the reader converts it
// like a versioned header where the documented layout keeps it as stored.
Stored ProgressionRecord()
{
    std::vector<stored_record::Field> layout = {{0, 32, K::Unchecked, "header"}};
    for (uint32_t entry = 0; entry < 50; ++entry)
    {
        const uint32_t at = 0x20 + 264 * entry;
        layout.insert(layout.end(), {{at, 1, K::Word, "gameLevelID"}, {at + 4, 1, K::Index, "gameLevelIndex"},
                                     {at + 8, 256, K::Text, "levelName"}});
    }
    layout.insert(layout.end(), {{0x33B0, 1, K::Word, "levelCount"}, {0x33B4, 2048, K::Text, "reserved"}});
    Stored r(15284, layout);
    r.Word(0x20, 1000).ExpectWord(0x24, 0);
    for (uint32_t entry = 0; entry < 50; ++entry)
        r.Text(0x28 + 264 * entry, "Level " + std::to_string(entry));
    r.ExpectWord(0x33B0, 50);  // counted again: no entry is empty
    return r;
}

TEST(GameLevelByteOrder, LevelAndProgressionRecordsComeOutInHostOrder)
{
    SavedGlobals saved{MFile::currentEndianness, SpriteManager::spriteManager,
                       MResourceIDTranslator::resourceIDTranslator};
    auto sprites = std::make_unique<SpriteManager>();
    ASSERT_TRUE(sprites->Initialize());
    auto manager = std::make_unique<GameLevelManager>();
    manager->tables = EmptyRecordTables();
    ASSERT_TRUE(manager->Initialize());

    const Stored level = LevelRecord(), progression = ProgressionRecord();
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(GameLevelLayout::kLevelType, GameLevelLayout::kFirstLevelID, level.Bytes())
        .Add(GameLevelLayout::kProgressionType, GameLevelLayout::kProgressionID, progression.Bytes());
    OpenedContainer opened;
    ASSERT_TRUE(opened.Open(builder, "Levels.orvx"));
    manager->ReadGameLevelResources(opened.File(), nullptr);
    {
        SCOPED_TRACE("level");
        stored_record::ExpectHeld(*manager, GameLevelLayout::kFirstLevelID, level);
        // Written back for a big-endian file, in the bytes of its layout
        // again: this also shows an active word that validation cuts back to 1.
        uint32_t index = 0;
        ASSERT_TRUE(manager->GetResourceIndex(GameLevelLayout::kFirstLevelID, &index));
        std::vector<uint8_t> written(kLevelSize);
        GameLevelLayout::StoreLevel(*manager->GetGameLevel(index), ResourceLayout::kBigEndian, written.data());
        level.ExpectWrittenBigEndian(written);
    }
    SCOPED_TRACE("progression");
    progression.ExpectRead(&manager->progression, sizeof(manager->progression));
    std::vector<uint8_t> written(sizeof(manager->progression));
    GameLevelLayout::StoreProgression(manager->progression, ResourceLayout::kBigEndian, written.data());
    progression.ExpectWrittenBigEndian(written);
    manager.reset();
    sprites.reset();
}

} // namespace
