// The two stored records of a scenario's levels: the level record 'GLVL'
// (IDs 1000 to 1050, one per level) and the level progression 'LVLS' 1000
// (which level records a game plays, in which order, under which names).
//
// Each is one struct in file order with one field table that the level
// manager's reader, its byte-order conversion, its writers, scenario
// discovery and the data builder all use. Every number is a 32-bit word
// (unsigned, or a float where the member is one); texts are NUL-terminated
// bytes of a fixed size; 99999999 means none in every ID and index.
//
// A stored record shorter than its struct (a file from an older layout) is
// never read past: a level record is zero-extended to the struct's size (by
// the level manager's reader), the progression's missing tail reads as the
// default record's, so that entries not stored are empty (ReadProgression).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "MapRecord.h"
#include "PlatformFolders.h" // FourCharCode
#include "RecordLayout.h"

namespace GameLevelLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kLevelType = FourCharCode("GLVL");
constexpr uint32_t kFirstLevelID = 1000;
constexpr uint32_t kLastLevelID = 1050;
constexpr uint32_t kMaxLevels = 50;
constexpr uint32_t kProgressionType = FourCharCode("LVLS");
constexpr uint32_t kProgressionID = 1000;
constexpr const char* kProgressionDescription = "Game level progression";
constexpr uint32_t kProgressionEntries = 50;
// Slots of a boss group stored; only the first kUsedBossSlots are used.
constexpr uint32_t kBossSlots = 8;
constexpr uint32_t kUsedBossSlots = 5;
constexpr uint32_t kBillboardSlots = 32;
// Billboard slots 0-19 are the event billboards, 22-31 the tutorial ones.
constexpr uint32_t kEventBillboards = 20;
constexpr uint32_t kFirstTutorialBillboard = 22;
// Maps are addressed by a map index whose record has the ID kFirstMapID + index.
using MapRecord::kFirstMapID;
using MapRecord::kLastMapID;
} // namespace GameLevelLayout

// The 5256-byte level record, in file order.
struct GameLevelPropertiesResource
{
    uint32_t header[8]; // the versioned record header
    uint32_t mapID;
    uint32_t mapIndex;
    uint32_t enemyAircraftID[20];
    uint32_t enemyAircraftIndex[20];
    uint32_t enemyAircraftMinimum[20];
    uint32_t enemyAircraftMaximum[20];
    uint32_t enemyAircraftCount;
    uint32_t goodyID[12];
    uint32_t goodyIndex[12];
    uint32_t goodyMinimum[12];
    uint32_t goodyMaximum[12];
    uint32_t goodyCount;
    uint32_t teleporterID[4];
    uint32_t teleporterIndex[4];
    uint32_t teleporterMinimum[4];
    uint32_t teleporterMaximum[4];
    uint32_t teleporterCount;
    uint32_t cloudID[8];
    uint32_t cloudIndex[8];
    uint32_t cloudMinimum[8];
    uint32_t cloudMaximum[8];
    uint32_t cloudCount;
    uint32_t completionCondition;
    uint32_t componentCount;
    uint32_t groundBossActive[8];
    uint32_t groundBossID[8];
    uint32_t groundBossIndex[8];
    uint32_t groundBossCount;
    uint32_t rogueActive[8];
    uint32_t rogueID[8];
    uint32_t rogueIndex[8];
    uint32_t rogueCount;
    uint32_t bossActive[8];
    uint32_t bossID[8];
    uint32_t bossIndex[8];
    uint32_t bossCount;
    uint32_t carrierActive;
    uint32_t carrierID;
    uint32_t carrierIndex;
    uint32_t timeBonusActive;
    uint32_t timeLimit;
    uint32_t timeBonusFactor;
    uint32_t snakeBossActive[8];
    uint32_t snakeBossID[8];
    uint32_t snakeBossIndex[8];
    uint32_t snakeBossCount;
    uint32_t destructionPercent;
    uint32_t maximumEnemyAircraft;
    uint32_t requiredComponents;
    uint32_t reinforcementAircraftID[8];
    uint32_t reinforcementAircraftIndex[8];
    uint32_t reinforcementAircraftMinimum[8];
    uint32_t reinforcementAircraftMaximum[8];
    uint32_t reinforcementAircraftCount;
    float reinforcementMinimumInterval;
    float reinforcementMaximumInterval;
    uint32_t reinforcementWaves;
    uint32_t waveAircraftID[8];
    uint32_t waveAircraftIndex[8];
    uint32_t waveAircraftMinimum[8];
    uint32_t waveAircraftMaximum[8];
    uint32_t waveAircraftCount;
    char introMovie[64];
    char exitMovie[64];
    uint32_t enemyHelicopterID[8];
    uint32_t enemyHelicopterIndex[8];
    uint32_t enemyHelicopterMinimum[8];
    uint32_t enemyHelicopterMaximum[8];
    uint32_t enemyHelicopterCount;
    char briefingText[1024];
    char objectiveText[256];
    uint32_t musicTrackID[8];
    uint32_t destructionTargets;
    uint32_t secondaryAircraftID[12];
    uint32_t secondaryAircraftIndex[12];
    uint32_t secondaryAircraftMinimum[12];
    uint32_t secondaryAircraftMaximum[12];
    uint32_t secondaryAircraftCount;
    float secondaryAircraftPercent;
    uint32_t billboardActive[32];
    uint32_t billboardImageID[32];
    uint32_t billboardImageIndex[32];
    uint32_t billboardSoundID[32];
    uint32_t billboardSoundIndex[32];
    uint32_t billboardMoveType[32];
    uint32_t billboardCount;
    uint32_t rogueOption;
    float billboardMinimumTime[32];
    float billboardScale[32];
    uint32_t weatherActive;
    uint32_t weatherType;
    uint32_t weatherOption;
    uint32_t weatherIntensityLevel;
    uint32_t weatherIntensityVariation;
    uint32_t weatherIntensityTime;
    uint32_t weatherImageScaling;
    uint32_t weatherAnimationRate;
    uint32_t briefingAudioActive;
    uint32_t briefingAudioID;
    uint32_t briefingAudioIndex;
    uint32_t extraGroundBossActive[8];
    uint32_t extraGroundBossID[8];
    uint32_t extraGroundBossIndex[8];
    uint32_t extraGroundBossCount;
    uint32_t groundBossMessageActive;
    char groundBossMessage[64];
    uint32_t rogueMessageActive;
    char rogueMessage[64];
    uint32_t snakeBossMessageActive;
    char snakeBossMessage[64];
    uint32_t bossMessageActive;
    char bossMessage[64];
    uint32_t extraGroundBossMessageActive;
    char extraGroundBossMessage[64];
    uint32_t requiredReinforcementWaves;
    uint32_t earlyReinforcementActive;
    float earlyReinforcementPercent;
    uint32_t maximumEnemyHelicopters;
    uint32_t reinforcementGoodyID[8];
    uint32_t reinforcementGoodyIndex[8];
    uint32_t reinforcementGoodyMinimum[8];
    uint32_t reinforcementGoodyMaximum[8];
    uint32_t reinforcementGoodyCount;
    uint32_t warpOutAudioActive;
    uint32_t warpOutAudioID;
    uint32_t warpOutAudioIndex;
    uint32_t warpSpawnAudioActive;
    uint32_t warpSpawnAudioID;
    uint32_t warpSpawnAudioIndex;
    uint32_t tutorialBillboardCount;
    uint32_t reserved[77];
};
static_assert(sizeof(GameLevelPropertiesResource) == 5256);
static_assert(offsetof(GameLevelPropertiesResource, mapID) == 0x0020);
static_assert(offsetof(GameLevelPropertiesResource, enemyAircraftCount) == 0x0168);
static_assert(offsetof(GameLevelPropertiesResource, goodyCount) == 0x022C);
static_assert(offsetof(GameLevelPropertiesResource, cloudCount) == 0x02F4);
static_assert(offsetof(GameLevelPropertiesResource, groundBossActive) == 0x0300);
static_assert(offsetof(GameLevelPropertiesResource, bossCount) == 0x0428);
static_assert(offsetof(GameLevelPropertiesResource, carrierActive) == 0x042C);
static_assert(offsetof(GameLevelPropertiesResource, snakeBossCount) == 0x04A4);
static_assert(offsetof(GameLevelPropertiesResource, reinforcementMinimumInterval) == 0x0538);
static_assert(offsetof(GameLevelPropertiesResource, introMovie) == 0x05C8);
static_assert(offsetof(GameLevelPropertiesResource, briefingText) == 0x06CC);
static_assert(offsetof(GameLevelPropertiesResource, musicTrackID) == 0x0BCC);
static_assert(offsetof(GameLevelPropertiesResource, secondaryAircraftPercent) == 0x0CB4);
static_assert(offsetof(GameLevelPropertiesResource, billboardActive) == 0x0CB8);
static_assert(offsetof(GameLevelPropertiesResource, billboardCount) == 0x0FB8);
static_assert(offsetof(GameLevelPropertiesResource, billboardScale) == 0x1040);
static_assert(offsetof(GameLevelPropertiesResource, weatherActive) == 0x10C0);
static_assert(offsetof(GameLevelPropertiesResource, extraGroundBossActive) == 0x10EC);
static_assert(offsetof(GameLevelPropertiesResource, extraGroundBossMessage) == 0x1264);
static_assert(offsetof(GameLevelPropertiesResource, requiredReinforcementWaves) == 0x12A4);
static_assert(offsetof(GameLevelPropertiesResource, reinforcementGoodyID) == 0x12B4);
static_assert(offsetof(GameLevelPropertiesResource, warpOutAudioActive) == 0x1338);
static_assert(offsetof(GameLevelPropertiesResource, tutorialBillboardCount) == 0x1350);
static_assert(offsetof(GameLevelPropertiesResource, reserved) == 0x1354);

// Slots `first` to `first + count - 1` of an array member as one table entry.
#define RECORD_SLOTS(Record, member, first, count, role)                                                    \
    RecordLayout::Field(offsetof(Record, member) + (first) * sizeof(Record::member[0]), sizeof(Record::member[0]), \
                        role, count)

namespace GameLevelLayout {

using L = GameLevelPropertiesResource;
constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;

// An object group: the parallel arrays ID, index, minimum and maximum.
#define GAME_LEVEL_GROUP(prefix)                                                                       \
    RECORD_ARRAY(L, prefix##ID, kNumber), RECORD_ARRAY(L, prefix##Index, kNumber),                      \
        RECORD_ARRAY(L, prefix##Minimum, kNumber), RECORD_ARRAY(L, prefix##Maximum, kNumber),           \
        RECORD_FIELD(L, prefix##Count, kNumber)
// A boss group: only slots 0-4 are converted; slots 5-7 are kept as stored.
#define GAME_LEVEL_BOSS_ARRAY(member)                                                                  \
    RECORD_SLOTS(L, member, 0, kUsedBossSlots, kNumber),                                               \
        RECORD_SLOTS(L, member, kUsedBossSlots, kBossSlots - kUsedBossSlots, kBytes)
#define GAME_LEVEL_BOSS_GROUP(prefix)                                                                  \
    GAME_LEVEL_BOSS_ARRAY(prefix##Active), GAME_LEVEL_BOSS_ARRAY(prefix##ID),                           \
        GAME_LEVEL_BOSS_ARRAY(prefix##Index), RECORD_FIELD(L, prefix##Count, kNumber)

// Every field of the level record; the texts and the reserved tail are never converted.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(L, header, kNumber),
    RECORD_FIELD(L, mapID, kNumber),
    RECORD_FIELD(L, mapIndex, kNumber),
    GAME_LEVEL_GROUP(enemyAircraft),
    GAME_LEVEL_GROUP(goody),
    GAME_LEVEL_GROUP(teleporter),
    GAME_LEVEL_GROUP(cloud),
    RECORD_FIELD(L, completionCondition, kNumber),
    RECORD_FIELD(L, componentCount, kNumber),
    GAME_LEVEL_BOSS_GROUP(groundBoss),
    GAME_LEVEL_BOSS_GROUP(rogue),
    GAME_LEVEL_BOSS_GROUP(boss),
    RECORD_FIELD(L, carrierActive, kNumber),
    RECORD_FIELD(L, carrierID, kNumber),
    RECORD_FIELD(L, carrierIndex, kNumber),
    RECORD_FIELD(L, timeBonusActive, kNumber),
    RECORD_FIELD(L, timeLimit, kNumber),
    RECORD_FIELD(L, timeBonusFactor, kNumber),
    GAME_LEVEL_BOSS_GROUP(snakeBoss),
    RECORD_FIELD(L, destructionPercent, kNumber),
    RECORD_FIELD(L, maximumEnemyAircraft, kNumber),
    RECORD_FIELD(L, requiredComponents, kNumber),
    GAME_LEVEL_GROUP(reinforcementAircraft),
    RECORD_FIELD(L, reinforcementMinimumInterval, kNumber),
    RECORD_FIELD(L, reinforcementMaximumInterval, kNumber),
    RECORD_FIELD(L, reinforcementWaves, kNumber),
    GAME_LEVEL_GROUP(waveAircraft),
    RECORD_FIELD(L, introMovie, kBytes),
    RECORD_FIELD(L, exitMovie, kBytes),
    GAME_LEVEL_GROUP(enemyHelicopter),
    RECORD_FIELD(L, briefingText, kBytes),
    RECORD_FIELD(L, objectiveText, kBytes),
    RECORD_ARRAY(L, musicTrackID, kNumber),
    RECORD_FIELD(L, destructionTargets, kNumber),
    GAME_LEVEL_GROUP(secondaryAircraft),
    RECORD_FIELD(L, secondaryAircraftPercent, kNumber),
    RECORD_ARRAY(L, billboardActive, kNumber),
    RECORD_ARRAY(L, billboardImageID, kNumber),
    RECORD_ARRAY(L, billboardImageIndex, kNumber),
    RECORD_ARRAY(L, billboardSoundID, kNumber),
    RECORD_ARRAY(L, billboardSoundIndex, kNumber),
    RECORD_ARRAY(L, billboardMoveType, kNumber),
    RECORD_FIELD(L, billboardCount, kNumber),
    RECORD_FIELD(L, rogueOption, kNumber),
    RECORD_ARRAY(L, billboardMinimumTime, kNumber),
    RECORD_ARRAY(L, billboardScale, kNumber),
    RECORD_FIELD(L, weatherActive, kNumber),
    RECORD_FIELD(L, weatherType, kNumber),
    RECORD_FIELD(L, weatherOption, kNumber),
    RECORD_FIELD(L, weatherIntensityLevel, kNumber),
    RECORD_FIELD(L, weatherIntensityVariation, kNumber),
    RECORD_FIELD(L, weatherIntensityTime, kNumber),
    RECORD_FIELD(L, weatherImageScaling, kNumber),
    RECORD_FIELD(L, weatherAnimationRate, kNumber),
    RECORD_FIELD(L, briefingAudioActive, kNumber),
    RECORD_FIELD(L, briefingAudioID, kNumber),
    RECORD_FIELD(L, briefingAudioIndex, kNumber),
    GAME_LEVEL_BOSS_GROUP(extraGroundBoss),
    RECORD_FIELD(L, groundBossMessageActive, kNumber),
    RECORD_FIELD(L, groundBossMessage, kBytes),
    RECORD_FIELD(L, rogueMessageActive, kNumber),
    RECORD_FIELD(L, rogueMessage, kBytes),
    RECORD_FIELD(L, snakeBossMessageActive, kNumber),
    RECORD_FIELD(L, snakeBossMessage, kBytes),
    RECORD_FIELD(L, bossMessageActive, kNumber),
    RECORD_FIELD(L, bossMessage, kBytes),
    RECORD_FIELD(L, extraGroundBossMessageActive, kNumber),
    RECORD_FIELD(L, extraGroundBossMessage, kBytes),
    RECORD_FIELD(L, requiredReinforcementWaves, kNumber),
    RECORD_FIELD(L, earlyReinforcementActive, kNumber),
    RECORD_FIELD(L, earlyReinforcementPercent, kNumber),
    RECORD_FIELD(L, maximumEnemyHelicopters, kNumber),
    GAME_LEVEL_GROUP(reinforcementGoody),
    RECORD_FIELD(L, warpOutAudioActive, kNumber),
    RECORD_FIELD(L, warpOutAudioID, kNumber),
    RECORD_FIELD(L, warpOutAudioIndex, kNumber),
    RECORD_FIELD(L, warpSpawnAudioActive, kNumber),
    RECORD_FIELD(L, warpSpawnAudioID, kNumber),
    RECORD_FIELD(L, warpSpawnAudioIndex, kNumber),
    RECORD_FIELD(L, tutorialBillboardCount, kNumber),
    RECORD_ARRAY(L, reserved, kBytes),
};
#undef GAME_LEVEL_GROUP
#undef GAME_LEVEL_BOSS_ARRAY
#undef GAME_LEVEL_BOSS_GROUP
static_assert(RecordLayout::Fits(kFields, sizeof(GameLevelPropertiesResource)));

// The record's own fields, as the manager converts a record it has read (the
// versioned header is converted when it is checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace GameLevelLayout

// One entry of the progression: level n of a game.
struct GameLevelProgressionEntry
{
    uint32_t gameLevelID;    // the 'GLVL' record, none for no level
    uint32_t gameLevelIndex; // its position in the level manager, filled at load time
    char levelName[256];
};
static_assert(sizeof(GameLevelProgressionEntry) == 264);

// The 15284-byte level progression record, in file order.
struct GameLevelProgressionResource
{
    uint32_t header[8];
    GameLevelProgressionEntry entries[GameLevelLayout::kProgressionEntries];
    uint32_t levelCount;
    uint32_t reserved[512];
};
static_assert(sizeof(GameLevelProgressionResource) == 15284);
static_assert(offsetof(GameLevelProgressionResource, entries) == 0x0020);
static_assert(offsetof(GameLevelProgressionResource, levelCount) == 0x33B0);
static_assert(offsetof(GameLevelProgressionResource, reserved) == 0x33B4);

namespace GameLevelProgressionLayout {

using GameLevelLayout::kProgressionEntries;

consteval std::array<ResourceLayout::LayoutField, 3 + 3 * kProgressionEntries> MakeFields()
{
    constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
    constexpr uint8_t kBytes = ResourceLayout::kText;
    using P = GameLevelProgressionResource;
    using E = GameLevelProgressionEntry;
    std::array<ResourceLayout::LayoutField, 3 + 3 * kProgressionEntries> fields{};
    size_t n = 0;
    fields[n++] = RECORD_ARRAY(P, header, kNumber);
    for (size_t i = 0; i < kProgressionEntries; i++)
    {
        const size_t entry = offsetof(P, entries) + i * sizeof(E);
        fields[n++] = RecordLayout::Field(entry + offsetof(E, gameLevelID), sizeof(uint32_t), kNumber);
        fields[n++] = RecordLayout::Field(entry + offsetof(E, gameLevelIndex), sizeof(uint32_t), kNumber);
        fields[n++] = RecordLayout::Field(entry + offsetof(E, levelName), sizeof(E::levelName), kBytes);
    }
    fields[n++] = RECORD_FIELD(P, levelCount, kNumber);
    fields[n++] = RECORD_ARRAY(P, reserved, kBytes);
    return fields;
}

// Every field of the progression: the header and each entry's two words and
// the level count are numbers; names and the reserved tail are never converted.
inline constexpr auto kFields = MakeFields();
static_assert(RecordLayout::Fits(kFields, sizeof(GameLevelProgressionResource)));

} // namespace GameLevelProgressionLayout

namespace GameLevelLayout {

// Fills `record` with the default level record (host order).
void MakeDefaultLevel(GameLevelPropertiesResource* record);
// Fills `progression` with the default progression (host order): no levels.
void MakeDefaultProgression(GameLevelProgressionResource* progression);

// Reads a stored progression of `length` bytes: what a shorter one lacks is
// taken from the default progression (empty entries, count 0), a longer one
// is cut to the record's size; its numbers are
// converted when `swap` is set and each level name is terminated within its
// field. False (and `out` untouched) without data.
bool ReadProgression(const uint8_t* data, uint32_t length, bool swap, GameLevelProgressionResource* out);

// The bytes of a record as a file of `byteOrder` (ResourceLayout::kBigEndian
// or kLittleEndian) stores them: the writers' and the data builder's form.
void StoreLevel(const GameLevelPropertiesResource& record, int byteOrder, uint8_t* data);
void StoreProgression(const GameLevelProgressionResource& progression, int byteOrder, uint8_t* data);

} // namespace GameLevelLayout
