/*
 * Keeps the table of stored game level records and the progression, the ordered list of levels to
 * play. Initialize has to succeed first: it finds the managers of the things a level names, sets
 * up the table and fills a default progression, and reading is refused until then. Reading passes
 * each record through byte order conversion, the resolving of resource IDs into table indexes, and
 * validation, which resolves again and then forces the values into their ranges. The resolved
 * indexes are what the status methods at the end go by, while saving and export wrap the
 * progression in a temporary resource. Records are edited in place inside their resources' data,
 * so a pointer to a level is a pointer into its resource.
 */
#include "GameLevelManager.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "BossManager.h"
#include "CarrierManager.h"
#include "CloudManager.h"
#include "EnemyAircraftManager.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueManager.h"
#include "GoodyManager.h"
#include "GroundBossManager.h"
#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "MResourceIDTranslator.h"
#include "MapManager.h"
#include "PropertiesReading.h"
#include "PropertiesReferences.h"
#include "SingletonLookup.h"
#include "SnakeBossManager.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SpriteManager.h"
#include "TeleporterManager.h"
#include "VersionedRecordHeader.h"
#include "WorldTables.h"

namespace {

using namespace GameLevelLayout;
using Level = GameLevelPropertiesResource;

constexpr const char* kNoun = "game level";
// Shared by the reading rules and UpdateExternalReferences, so that both report the trouble in the
// same words.
const char kExternalReferencesMessage[] = "There were problems finding all the external references for the game level.";
const char kNoProgressionResource[] = "Could not create a new game level progression resource.";
const char kNoProgressionData[] = "Could not create the resource data for the game level progression.";
const char kProgressionNotAdded[] = "Could not add the game level progression resource to the resource file.";

// Takes the array by reference, so the count comes from its declared size and follows any change
// of the layout. A plain pointer does not compile here, which keeps a wrong count from slipping
// in.
template <size_t N>
constexpr uint32_t Slots(const uint32_t (&)[N])
{
    return static_cast<uint32_t>(N);
}

// Raises `value` above `limit` to `limit`.
void ClampAbove(uint32_t& value, uint32_t limit, bool* changed)
{
    // A value equal to the limit is left alone. The flag is set on a change and not cleared
    // otherwise, so one flag can gather the result of a long run of calls; the helpers below treat
    // it the same way.
    if (value > limit)
    {
        value = limit;
        *changed = true;
    }
}

template <typename T>
void Order(T& minimum, T& maximum, bool* changed)
{
    // Swapping keeps both stored numbers where clamping would lose one: 8 and 3 become 3 and 8. A
    // comparison with NaN is false, so floats must be rid of NaN before they come here.
    if (minimum > maximum)
    {
        std::swap(minimum, maximum);
        *changed = true;
    }
}

template <size_t N>
void Terminate(char (&text)[N], bool* changed)
{
    // Looks at the last byte alone. A text that fills its whole field loses its last character,
    // and a text that ends earlier but has a stray last byte is also reported as changed.
    if (text[N - 1] != 0)
    {
        text[N - 1] = 0;
        *changed = true;
    }
}

// Whether a float lies inside [low, high]; NaN lies nowhere and is treated
// as below the range, so that no NaN survives validation.
bool Below(float value, float low)
{
    // The negated form matters: NaN >= low is false, so NaN gives true here, while value < low
    // would let it through.
    return !(value >= low);
}

// Sets `value` to `with` when `when` holds, noting the change.
template <typename T>
void SetWhen(bool when, T& value, T with, bool* changed)
{
    // Both parameters deduce T, so the replacement must have the field's exact type, as 0u for an
    // unsigned word and 1.0f for a float. The condition is worked out by the caller before the
    // value is touched.
    if (when)
    {
        value = with;
        *changed = true;
    }
}

// Float members of the level record, for the comparison by value.
bool IsFloatField(uint32_t offset)
{
    // The span is half open: with start 100 and size 8 the offsets 100 to 107 are inside and 108
    // is not.
    auto in = [offset](size_t start, size_t size) { return offset >= start && offset < start + size; };
    // Some spans run past the member they start at: the 8 bytes from reinforcementMinimumInterval
    // hold two floats. They rest on the order of the members, so moving a float in the layout
    // means changing them here too, or it is compared by its bytes.
    return in(offsetof(Level, reinforcementMinimumInterval), 8) || in(offsetof(Level, secondaryAircraftPercent), 4) ||
           in(offsetof(Level, billboardMinimumTime), 256) || in(offsetof(Level, earlyReinforcementPercent), 4);
}

// Fields left out when two records are compared: the header, the billboard
// active words and image IDs, and the reserved tail.
bool IsComparedField(uint32_t offset)
{
    auto in = [offset](size_t start, size_t size) { return offset >= start && offset < start + size; };
    return offset >= VersionedRecordHeader::kSize && !in(offsetof(Level, billboardActive), 128) &&
           !in(offsetof(Level, billboardImageID), 128) && !in(offsetof(Level, reserved), sizeof(Level::reserved));
}

// Walks the layout's field table and stops at the first difference, so bytes that no field covers
// do not count. Both pointers must lead to a whole record, since the offsets are read without a
// length check.
bool LevelsEqual(const uint8_t* a, const uint8_t* b)
{
    for (const ResourceLayout::LayoutField& field : kFields)
    {
        // The test uses the field's starting offset, so a field is left out or compared as a
        // whole, with all its elements.
        if (!IsComparedField(field.offset))
            continue;
        if (field.role == ResourceLayout::kText)
        {
            const char* left = reinterpret_cast<const char*>(a + field.offset);
            const char* right = reinterpret_cast<const char*>(b + field.offset);
            // The comparison ends at the terminator, so leftovers behind it do not make two texts
            // differ. The width keeps a text without a terminator from being read past its field.
            if (std::strncmp(left, right, field.width) != 0)
                return false;
            continue;
        }
        for (uint32_t i = 0; i < field.count; i++)
        {
            // Each element is placed on its own: in a field at offset 200 with width 4, element 3
            // lies at 212. The float test is made for that offset.
            const uint32_t offset = field.offset + i * field.width;
            if (IsFloatField(offset))
            {
                float left = 0, right = 0;
                // The bytes are copied into real floats because the records are plain byte
                // pointers, which promise neither the type nor the alignment of a float.
                std::memcpy(&left, a + offset, 4);
                std::memcpy(&right, b + offset, 4);
                // By value, 0.0 equals -0.0 although their bytes differ. NaN equals nothing, so a
                // record with NaN in a compared float does not even match a copy of itself.
                if (left != right)
                    return false;
            }
            else if (std::memcmp(a + offset, b + offset, field.width) != 0)
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace

GameLevelManager::GameLevelManager()
{
    managerInitialized = 0;
}

GameLevelManager::~GameLevelManager()
{
    managerInitialized = 0;
}

// The conditions run from left to right and stop at the first failure. RefuseSecondSetUp comes
// first so that a second call touches neither the manager pointers nor the table; it returns false
// when it refuses, hence the negation.
bool GameLevelManager::Initialize()
{
    TRACE_FUNCTION();
    // Fetches a manager from the tables this object was given, chosen by a pointer to the member
    // of WorldRecords. The sprite, sound effect and sound category managers are taken from static
    // pointers instead.
    const auto from = [this](auto* WorldRecords::*which) { return WorldTables::Records(tables, which); };
    if (!RefuseSecondSetUp(managerInitialized, "GameLevelManager") ||
        !ObtainSingletons(NamedSingleton{mapManager, from(&WorldRecords::maps), "MapManager"},
                          NamedSingleton{spriteManager, SpriteManager::spriteManager, "SpriteManager"},
                          NamedSingleton{enemyAircraftManager, from(&WorldRecords::enemyAircraft), "EnemyAircraftManager"},
                          NamedSingleton{enemyHelicopterManager, from(&WorldRecords::enemyHelicopters),
                                         "EnemyHelicopterManager"},
                          NamedSingleton{goodyManager, from(&WorldRecords::goodies), "GoodyManager"},
                          NamedSingleton{teleporterManager, from(&WorldRecords::teleporters), "TeleporterManager"},
                          NamedSingleton{cloudManager, from(&WorldRecords::clouds), "CloudManager"},
                          NamedSingleton{enemyRogueManager, from(&WorldRecords::enemyRogues), "EnemyRogueManager"},
                          NamedSingleton{bossManager, from(&WorldRecords::bosses), "BossManager"},
                          NamedSingleton{groundBossManager, from(&WorldRecords::groundBosses), "GroundBossManager"},
                          NamedSingleton{snakeBossManager, from(&WorldRecords::snakeBosses), "SnakeBossManager"},
                          NamedSingleton{carrierManager, from(&WorldRecords::carriers), "CarrierManager"},
                          NamedSingleton{soundEffectManager, SoundEffectManager::soundEffectManager,
                                         "SoundEffectManager"},
                          NamedSingleton{soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                                         "SoundCategoryManager"}) ||
        !SetUpTable(kLevelType, kFirstLevelID, kMaxLevels, "game levels"))
    {
        TRACE_FAILURE();
        return false;
    }
    // Gives the progression its contents before any file is read, so a file that holds none still
    // leaves a usable one in place. The flag is set last, so a failed set-up leaves it 0 and
    // reading stays refused.
    CreateNewDefaultGameLevelProgression();
    managerInitialized = 1;
    return true;
}

// The quiet way to a record: an index past the table, a resource without data and a record that is
// too short all give null without a log line, which suits scans of the table. The pointer leads
// into the resource's own data, so writing through it changes the stored level.
GameLevelPropertiesResource* GameLevelManager::GetGameLevel(uint32_t index) const
{
    MResource* resource = index < table.Count() ? table[index] : nullptr;
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<GameLevelPropertiesResource*>(resource->GetResourceDataPointer());
}

// Does not ask for the full record length, because the update step must accept a short record that
// is still to be extended. CheckedLevel adds the length test for code that reads fields.
MResource* GameLevelManager::CheckedResource(uint32_t index) const
{
    return CheckedRecordData(index, kNoun, 0) != nullptr ? table[index] : nullptr;
}

GameLevelPropertiesResource* GameLevelManager::CheckedLevel(uint32_t index) const
{
    MResource* resource = CheckedResource(index);
    if (resource == nullptr)
        return nullptr;
    // Every record the reader keeps has at least the record's size; one put
    // into the table otherwise is never read past.
    if (resource->GetResourceLength() < kRecordSize)
    {
        LOG_FORMAT("The game level resource %d is %u bytes long, shorter than a level record.",
                   static_cast<int>(index), resource->GetResourceLength());
        return nullptr;
    }
    return reinterpret_cast<GameLevelPropertiesResource*>(resource->GetResourceDataPointer());
}

// The progression is taken in before the records because UpdateExternalReferences, one of the
// hooks below, resolves its entries against the level table. A null file, or one without a
// progression, leaves the current progression as it is.
bool GameLevelManager::ReadGameLevelResources(MResourceFile* file, ProgressCallback progress)
{
    TRACE_FUNCTION();
    if (!RefuseBeforeSetUp(managerInitialized, "GameLevelManager"))
    {
        TRACE_FAILURE();
        return false;
    }
    // The progression, converted at once: it is resolved with the records below.
    if (file != nullptr && file->ResourceExists(kProgressionType, static_cast<int32_t>(kProgressionID)))
    {
        MResource* stored = file->GetResource(kProgressionType, static_cast<int32_t>(kProgressionID));
        if (stored != nullptr && stored->GetResourceDataPointer() != nullptr)
        {
            // A short progression is logged but still read: its real length goes to
            // ReadProgression with the data. The swap is asked for only when the file's byte order
            // is not the host's.
            if (stored->GetResourceLength() < kProgressionSize)
                LOG_FORMAT("The game level progression is %u bytes long; the entries it lacks are empty.",
                           stored->GetResourceLength());
            ReadProgression(stored->GetResourceDataPointer(), stored->GetResourceLength(),
                            MFile::currentEndianness != MFile::hostEndianness, &progression);
        }
        // The fetched resource belongs to this method and is freed once its contents are in the
        // progression. Deleting null does nothing, so a failed fetch needs no branch of its own.
        delete stored;
    }

    // A record of another length is resized to the current one (a shorter
    // one zero-extended); the conversion hook converts its own fields.
    ResourceReadingRules rules =
        ManagerReadingRules(kFirstLevelID, kLastLevelID, kRecordSize, {}, false,
                            {"GameLevelManager object is not initialized.",
                             "Could not load game level resources from the resource file.", kExternalReferencesMessage});
    // Without this a record shorter than the current layout would pass the update hook and then be
    // turned down by CheckedLevel in the conversion and validation hooks.
    rules.resizeToRecordSize = true;
    return ReadManagedResources(orvexTraceScope_, true, file, rules,
                                ManagerReadingHooks<&GameLevelManager::UpdateGameLevelResource,
                                                    &GameLevelManager::FlipNecessaryBytes,
                                                    &GameLevelManager::UpdateExternalReferences,
                                                    &GameLevelManager::ValidateGameLevelProperties>(this),
                                progress);
}

bool GameLevelManager::UpdateGameLevelResource(uint32_t index)
{
    // No older layout is known: the record is kept as it is. One shorter than
    // the current record is zero-extended by the reader afterwards.
    return CheckedResource(index) != nullptr;
}

// A missing or short record gives false before any swap, so the offsets in kOwnFields stay within
// the data. Swapping works in place and a second swap would undo the first, so it must run once
// for a record read in foreign byte order.
bool GameLevelManager::FlipNecessaryBytes(uint32_t index)
{
    GameLevelPropertiesResource* level = CheckedLevel(index);
    if (level == nullptr)
        return false;
    return FlipRecordFields(reinterpret_cast<uint8_t*>(level), kRecordSize, kOwnFields);
}

// A manager that was not obtained counts as not finding the ID, so the caller handles both alike.
// The switch has no default, which lets a compiler warn about a kind added without a case; a value
// outside the list ends in false.
bool GameLevelManager::FindIndex(Kind kind, uint32_t id, uint32_t* index) const
{
    switch (kind)
    {
    case Kind::map: return mapManager != nullptr && mapManager->GetResourceIndex(id, index);
    case Kind::sprite: return spriteManager != nullptr && spriteManager->GetSpriteImageIndex(id, index);
    case Kind::enemyAircraft: return enemyAircraftManager != nullptr && enemyAircraftManager->GetResourceIndex(id, index);
    case Kind::enemyHelicopter:
        return enemyHelicopterManager != nullptr && enemyHelicopterManager->GetResourceIndex(id, index);
    case Kind::goody: return goodyManager != nullptr && goodyManager->GetResourceIndex(id, index);
    case Kind::teleporter: return teleporterManager != nullptr && teleporterManager->GetResourceIndex(id, index);
    case Kind::cloud: return cloudManager != nullptr && cloudManager->GetResourceIndex(id, index);
    case Kind::enemyRogue: return enemyRogueManager != nullptr && enemyRogueManager->GetResourceIndex(id, index);
    case Kind::boss: return bossManager != nullptr && bossManager->GetResourceIndex(id, index);
    case Kind::groundBoss: return groundBossManager != nullptr && groundBossManager->GetResourceIndex(id, index);
    case Kind::snakeBoss: return snakeBossManager != nullptr && snakeBossManager->GetResourceIndex(id, index);
    case Kind::carrier: return carrierManager != nullptr && carrierManager->GetResourceIndex(id, index);
    case Kind::soundEffect: return soundEffectManager != nullptr && soundEffectManager->GetResourceIndex(id, index);
    case Kind::soundCategory:
        return soundCategoryManager != nullptr && soundCategoryManager->GetResourceIndex(id, index);
    }
    return false;
}

// Writes an index for each slot and returns how many slots hold an ID, found or not. For IDs 205,
// none and 310 with 310 unknown, the indexes are that of 205, none and none, the result is 2 and
// allFound is cleared. allFound is not set to true here, so the caller starts it as true and
// shares it over many calls.
uint32_t GameLevelManager::ResolveSlots(Kind kind, const uint32_t* ids, uint32_t* indexes, uint32_t slots,
                                        const char* message, bool* allFound) const
{
    uint32_t used = 0;
    for (uint32_t slot = 0; slot < slots; slot++)
    {
        // An empty slot names none: it is not looked up.
        uint32_t found = kNone;
        if (ids[slot] != kNone && !FindIndex(kind, ids[slot], &found))
        {
            properties_references::LogMissing(message, ids[slot]);
            // Set back to none because a failed lookup gives no promise about what it left in the
            // variable.
            found = kNone;
            *allFound = false;
        }
        indexes[slot] = found;
        if (ids[slot] != kNone)
            used++;
    }
    return used;
}

// Rebuilds the indexes and counts from the IDs, so whatever the file stored in them is overwritten
// and a repeated run gives the same result as long as the managers' tables are unchanged. Single
// references go through ResolveSlots as lists of one slot.
void GameLevelManager::ResolveLevel(GameLevelPropertiesResource* level, bool* allFound) const
{
    Level& r = *level;
    const char* const aircraftMessage = "Could not get index for enemy aircraft ID %d.";
    const char* const goodyMessage = "Could not get index for goody ID %d.";
    // This lookup serves to log a missing map and clear allFound; the index it writes is replaced
    // by the next statement. An ID of kFirstMapID + 7 therefore gets index 7 even when the lookup
    // failed.
    ResolveSlots(Kind::map, &r.mapID, &r.mapIndex, 1, "Could not get index for map ID %d.", allFound);
    // A map's index is the last two digits of its ID; an ID that names no map
    // has none, whatever the map manager's table holds.
    r.mapIndex = (r.mapID >= kFirstMapID && r.mapID <= kLastMapID) ? r.mapID - kFirstMapID : kNone;
    r.enemyAircraftCount = ResolveSlots(Kind::enemyAircraft, r.enemyAircraftID, r.enemyAircraftIndex,
                                        Slots(r.enemyAircraftID), aircraftMessage, allFound);
    r.goodyCount = ResolveSlots(Kind::goody, r.goodyID, r.goodyIndex, Slots(r.goodyID), goodyMessage, allFound);
    r.teleporterCount = ResolveSlots(Kind::teleporter, r.teleporterID, r.teleporterIndex, Slots(r.teleporterID),
                                     "Could not get index for teleporter ID %d.", allFound);
    r.cloudCount = ResolveSlots(Kind::cloud, r.cloudID, r.cloudIndex, Slots(r.cloudID),
                                "Could not get index for cloud ID %d.", allFound);
    // The boss lists pass kUsedBossSlots instead of the size of the array, so an ID stored beyond
    // that number is neither looked up nor counted.
    r.groundBossCount = ResolveSlots(Kind::groundBoss, r.groundBossID, r.groundBossIndex, kUsedBossSlots,
                                     "Could not get index for ground boss ID %d.", allFound);
    r.snakeBossCount = ResolveSlots(Kind::snakeBoss, r.snakeBossID, r.snakeBossIndex, kUsedBossSlots,
                                    "Could not get index for snake boss ID %d.", allFound);
    r.rogueCount = ResolveSlots(Kind::enemyRogue, r.rogueID, r.rogueIndex, kUsedBossSlots,
                                "Could not get index for rogue ID %d.", allFound);
    r.bossCount = ResolveSlots(Kind::boss, r.bossID, r.bossIndex, kUsedBossSlots,
                               "Could not get index for boss ID %d.", allFound);
    // The switch is derived here as the count of a one-slot list: 1 when the level names a
    // carrier, 0 when it names none. It is also 1 for a carrier that was not found, so readers
    // must look at carrierIndex as well.
    r.carrierActive = ResolveSlots(Kind::carrier, &r.carrierID, &r.carrierIndex, 1,
                                   "Could not get index for carrier ID %d.", allFound);
    r.reinforcementAircraftCount =
        ResolveSlots(Kind::enemyAircraft, r.reinforcementAircraftID, r.reinforcementAircraftIndex,
                     Slots(r.reinforcementAircraftID), aircraftMessage, allFound);
    r.waveAircraftCount = ResolveSlots(Kind::enemyAircraft, r.waveAircraftID, r.waveAircraftIndex,
                                       Slots(r.waveAircraftID), aircraftMessage, allFound);
    r.enemyHelicopterCount = ResolveSlots(Kind::enemyHelicopter, r.enemyHelicopterID, r.enemyHelicopterIndex,
                                          Slots(r.enemyHelicopterID), "Could not get index for enemy helicopter ID %d.",
                                          allFound);
    r.secondaryAircraftCount = ResolveSlots(Kind::enemyAircraft, r.secondaryAircraftID, r.secondaryAircraftIndex,
                                            Slots(r.secondaryAircraftID), aircraftMessage, allFound);
    for (uint32_t slot = 0; slot < kBillboardSlots; slot++)
    {
        ResolveSlots(Kind::sprite, &r.billboardImageID[slot], &r.billboardImageIndex[slot], 1,
                     "Could not get image index %d for billboard.", allFound);
        ResolveSlots(Kind::soundEffect, &r.billboardSoundID[slot], &r.billboardSoundIndex[slot], 1,
                     "Could not get sound index %d for billboard.", allFound);
    }
    // Goes by the IDs and not the indexes, so a slot whose image was not found still counts. An
    // active slot with a sound and no image counts; a slot that is not active does not, whatever
    // it names.
    auto shown = [&r](uint32_t slot) {
        return r.billboardActive[slot] != 0 && (r.billboardImageID[slot] != kNone || r.billboardSoundID[slot] != kNone);
    };
    // Both counts start from 0 on each run, since this method runs again on every validation and
    // would otherwise add up.
    r.billboardCount = 0;
    for (uint32_t slot = 0; slot < kEventBillboards; slot++)
        r.billboardCount += shown(slot) ? 1 : 0;
    r.tutorialBillboardCount = 0;
    for (uint32_t slot = kFirstTutorialBillboard; slot < kBillboardSlots; slot++)
        r.tutorialBillboardCount += shown(slot) ? 1 : 0;
    ResolveSlots(Kind::soundEffect, &r.briefingAudioID, &r.briefingAudioIndex, 1,
                 "Could not get sound index %d for briefing audio.", allFound);
    // The two warp sounds name sound categories, while the briefing audio above names a single
    // sound effect. TranslateResourceIDs must use the matching resource type for them.
    ResolveSlots(Kind::soundCategory, &r.warpOutAudioID, &r.warpOutAudioIndex, 1,
                 "Could not get sound index %d for warp out audio.", allFound);
    ResolveSlots(Kind::soundCategory, &r.warpSpawnAudioID, &r.warpSpawnAudioIndex, 1,
                 "Could not get sound index %d for warp spawn audio.", allFound);
    r.extraGroundBossCount = ResolveSlots(Kind::groundBoss, r.extraGroundBossID, r.extraGroundBossIndex,
                                          kUsedBossSlots, "Could not get index for extra ground boss ID %d.", allFound);
    r.reinforcementGoodyCount = ResolveSlots(Kind::goody, r.reinforcementGoodyID, r.reinforcementGoodyIndex,
                                             Slots(r.reinforcementGoodyID), goodyMessage, allFound);
}

// Looks the entries up in this manager's own table, so the level records must be in the table
// first. An entry whose level is missing keeps its ID and gets no index.
bool GameLevelManager::ResolveProgression()
{
    bool allFound = true;
    for (GameLevelProgressionEntry& entry : progression.entries)
    {
        uint32_t index = kNone;
        if (entry.gameLevelID != kNone && !GetResourceIndex(entry.gameLevelID, &index))
        {
            LOG_FORMAT("Could not get index for map ID %d.", static_cast<int>(entry.gameLevelID));
            index = kNone;
            allFound = false;
        }
        entry.gameLevelIndex = index;
    }
    uint32_t count = 0;
    // The count ends at the first entry without an ID: with entries A, B, none, C it is 2,
    // although C has been given its index above. An ID that was not found still counts.
    while (count < kProgressionEntries && progression.entries[count].gameLevelID != kNone)
        count++;
    progression.levelCount = count;
    return allFound;
}

// Goes on after a missing reference, so one run logs all that it finds missing and still resolves
// the rest. It covers the whole table and the progression, not a single record.
bool GameLevelManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool allFound = true;
    ForEachRecordWithData(kNoun, [this, &allFound](uint32_t index, uint8_t*) {
        GameLevelPropertiesResource* level = GetGameLevel(index);
        if (level == nullptr)
        {
            LOG_FORMAT("The game level resource %d is %u bytes long, shorter than a level record.",
                       static_cast<int>(index), table[index]->GetResourceLength());
            allFound = false;
            return;
        }
        ResolveLevel(level, &allFound);
    });
    // Called whatever the records gave, so that the progression's indexes are brought up to date
    // even when a level lacks a reference.
    if (!ResolveProgression())
        allFound = false;
    if (!allFound)
    {
        LOG_MESSAGE(kExternalReferencesMessage);
        TRACE_FAILURE();
    }
    return allFound;
}

// Returns whether a value had to be corrected, not whether the record is good. A record already
// corrected gives false on a second pass, and so does one that is missing or too short, which is
// told apart by the log and the trace. Changes made by the resolving do not count.
bool GameLevelManager::ValidateGameLevelProperties(uint32_t index)
{
    TRACE_FUNCTION();
    // Comes first because resolving rewrites counts and the carrier switch, which the steps below
    // then check. Its result is not used: a missing reference does not keep the ranges from being
    // enforced.
    UpdateExternalReferences();
    GameLevelPropertiesResource* level = CheckedLevel(index);
    if (level == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    Level& r = *level;
    bool changed = false;

    // 1. Minimum and maximum of every object group in order.
    auto orderGroup = [&changed](uint32_t* minimum, uint32_t* maximum, uint32_t slots) {
        for (uint32_t slot = 0; slot < slots; slot++)
            Order(minimum[slot], maximum[slot], &changed);
    };
    // A slot stored with minimum 6 and maximum 0 becomes 0 and 6. As a slot with a maximum of 0 is
    // not used in play, the swap can bring such a slot into use.
    orderGroup(r.enemyAircraftMinimum, r.enemyAircraftMaximum, Slots(r.enemyAircraftMinimum));
    orderGroup(r.goodyMinimum, r.goodyMaximum, Slots(r.goodyMinimum));
    orderGroup(r.teleporterMinimum, r.teleporterMaximum, Slots(r.teleporterMinimum));
    orderGroup(r.cloudMinimum, r.cloudMaximum, Slots(r.cloudMinimum));
    orderGroup(r.enemyHelicopterMinimum, r.enemyHelicopterMaximum, Slots(r.enemyHelicopterMinimum));
    orderGroup(r.reinforcementAircraftMinimum, r.reinforcementAircraftMaximum, Slots(r.reinforcementAircraftMinimum));
    orderGroup(r.waveAircraftMinimum, r.waveAircraftMaximum, Slots(r.waveAircraftMinimum));
    orderGroup(r.secondaryAircraftMinimum, r.secondaryAircraftMaximum, Slots(r.secondaryAircraftMinimum));
    orderGroup(r.reinforcementGoodyMinimum, r.reinforcementGoodyMaximum, Slots(r.reinforcementGoodyMinimum));

    // 2. Completion condition 1 to 4.
    if (r.completionCondition == 0)
    {
        // Zero has its own branch because ClampAbove works on the upper end alone. Together they
        // turn 0 into 1 and 7 into 4.
        r.completionCondition = 1;
        changed = true;
    }
    ClampAbove(r.completionCondition, 4, &changed);

    // 3. Switches of the boss groups, the carrier and the time bonus.
    for (uint32_t slot = 0; slot < kUsedBossSlots; slot++)
    {
        ClampAbove(r.groundBossActive[slot], 1, &changed);
        ClampAbove(r.snakeBossActive[slot], 1, &changed);
        ClampAbove(r.rogueActive[slot], 1, &changed);
        ClampAbove(r.bossActive[slot], 1, &changed);
    }
    ClampAbove(r.carrierActive, 1, &changed);
    ClampAbove(r.timeBonusActive, 1, &changed);

    // 4. Destruction percent 1 to 100.
    if (r.destructionPercent == 0)
    {
        r.destructionPercent = 1;
        changed = true;
    }
    ClampAbove(r.destructionPercent, 100, &changed);

    // 5., 6. Too few allowed at once means the full number.
    if (r.maximumEnemyAircraft < 5)
    {
        // The raise goes to the top of the range, not to the lower bound: 4 and 0 become 100, 5
        // stays 5 and 250 is cut to 100 by the next step. The helicopters follow the same rule
        // with 50.
        r.maximumEnemyAircraft = 100;
        changed = true;
    }
    ClampAbove(r.maximumEnemyAircraft, 100, &changed);
    if (r.maximumEnemyHelicopters < 5)
    {
        r.maximumEnemyHelicopters = 50;
        changed = true;
    }
    ClampAbove(r.maximumEnemyHelicopters, 50, &changed);

    // 7. No more components required than the level holds.
    ClampAbove(r.requiredComponents, r.componentCount, &changed);

    // 8. Reinforcement intervals of at least a second, in order.
    SetWhen(Below(r.reinforcementMinimumInterval, 1.0f), r.reinforcementMinimumInterval, 1.0f, &changed);
    SetWhen(Below(r.reinforcementMaximumInterval, 1.0f), r.reinforcementMaximumInterval, 1.0f, &changed);
    // Ordering waits until both values are at least 1, because a NaN would defeat its comparison.
    // Stored values of 30 and 10 become 10 and 30; 0.2 and NaN become 1 and 1.
    Order(r.reinforcementMinimumInterval, r.reinforcementMaximumInterval, &changed);

    // 9. Movie names end within their fields.
    Terminate(r.introMovie, &changed);
    Terminate(r.exitMovie, &changed);

    // 10. Destruction targets 1 to 3.
    if (r.destructionTargets == 0)
    {
        r.destructionTargets = 1;
        changed = true;
    }
    ClampAbove(r.destructionTargets, 3, &changed);

    // 11. Secondary aircraft percent 0 to 100.
    SetWhen(r.secondaryAircraftPercent > 100.0f, r.secondaryAircraftPercent, 100.0f, &changed);
    // The test for more than 100 is false for NaN, so NaN reaches this line and becomes 0, as does
    // -5.
    SetWhen(Below(r.secondaryAircraftPercent, 0.0f), r.secondaryAircraftPercent, 0.0f, &changed);

    // 12. Billboards.
    for (uint32_t slot = 0; slot < kBillboardSlots; slot++)
    {
        ClampAbove(r.billboardActive[slot], 1, &changed);
        // An unknown move type falls back to 0 and not to the nearest bound, because it is a
        // choice and not an amount: 7 becomes 0, not 5.
        SetWhen(r.billboardMoveType[slot] > 5, r.billboardMoveType[slot], 0u, &changed);
        // A value set from below is inside the range: the upper bound then holds too.
        float& time = r.billboardMinimumTime[slot];
        // A time that is too short gets 3 and not the lower bound of 1: 0.5 becomes 3, 1 stays 1
        // and 12 becomes 10 in the next step.
        SetWhen(Below(time, 1.0f), time, 3.0f, &changed);
        SetWhen(time > 10.0f, time, 10.0f, &changed);
        float& scale = r.billboardScale[slot];
        SetWhen(Below(scale, 100.0f), scale, 100.0f, &changed);
        SetWhen(scale > 400.0f, scale, 400.0f, &changed);
    }

    // 13. Rogue option.
    ClampAbove(r.rogueOption, 1, &changed);

    // 14. Weather; a record without any weather word gets the standard weather.
    ClampAbove(r.weatherActive, 1, &changed);
    ClampAbove(r.weatherType, 2, &changed);
    ClampAbove(r.weatherOption, 1, &changed);
    ClampAbove(r.weatherIntensityLevel, 10, &changed);
    ClampAbove(r.weatherIntensityVariation, 6, &changed);
    ClampAbove(r.weatherIntensityTime, 9, &changed);
    ClampAbove(r.weatherImageScaling, 7, &changed);
    ClampAbove(r.weatherAnimationRate, 8, &changed);
    uint32_t* const weather[] = {&r.weatherActive,         &r.weatherType,           &r.weatherOption,
                                 &r.weatherIntensityLevel, &r.weatherIntensityVariation, &r.weatherIntensityTime,
                                 &r.weatherImageScaling,   &r.weatherAnimationRate};
    // Testing after the clamps gives the same answer as before them, since each weather limit is
    // at least 1 and so no clamp turns a word that is not 0 into 0.
    bool anyWeather = false;
    for (const uint32_t* word : weather)
        anyWeather = anyWeather || *word != 0;
    if (!anyWeather)
    {
        // Listed in the order of the pointers above, so the two arrays must be changed together.
        // The active word stays 0, which leaves the weather off, while the later words that are
        // not 0 keep this step from firing again on the next validation.
        const uint32_t defaults[] = {0, 0, 1, 9, 3, 5, 2, 4};
        for (size_t i = 0; i < std::size(weather); i++)
            *weather[i] = defaults[i];
        changed = true;
    }

    // 15. Audio switches and the extra ground bosses.
    ClampAbove(r.briefingAudioActive, 1, &changed);
    ClampAbove(r.warpOutAudioActive, 1, &changed);
    ClampAbove(r.warpSpawnAudioActive, 1, &changed);
    for (uint32_t slot = 0; slot < kUsedBossSlots; slot++)
        ClampAbove(r.extraGroundBossActive[slot], 1, &changed);

    // 16. The five messages.
    ClampAbove(r.groundBossMessageActive, 1, &changed);
    ClampAbove(r.rogueMessageActive, 1, &changed);
    ClampAbove(r.snakeBossMessageActive, 1, &changed);
    ClampAbove(r.bossMessageActive, 1, &changed);
    ClampAbove(r.extraGroundBossMessageActive, 1, &changed);
    Terminate(r.groundBossMessage, &changed);
    Terminate(r.rogueMessage, &changed);
    Terminate(r.snakeBossMessage, &changed);
    Terminate(r.bossMessage, &changed);
    Terminate(r.extraGroundBossMessage, &changed);

    // 17. Required waves and waves in order.
    Order(r.requiredReinforcementWaves, r.reinforcementWaves, &changed);

    // 18. Early reinforcement.
    ClampAbove(r.earlyReinforcementActive, 1, &changed);
    // A share of 125 becomes 100. NaN fails this comparison, which is why it is caught by the
    // second branch.
    if (r.earlyReinforcementPercent > 100.0f)
    {
        r.earlyReinforcementPercent = 100.0f;
        changed = true;
    }
    else if (std::isnan(r.earlyReinforcementPercent))
    {
        // No count can be taken of a NaN share of the aircraft.
        r.earlyReinforcementPercent = 0.0f;
        changed = true;
    }

    // The briefing and objective texts end within their fields as well: the
    // screens show them as terminated strings.
    Terminate(r.briefingText, &changed);
    Terminate(r.objectiveText, &changed);
    return changed;
}

// The index starts as 0 and a failure is only logged and traced, so a result of 0 does not by
// itself tell a failure from the first place in the table. A null name is passed on as null.
uint32_t GameLevelManager::CreateNewDefaultGameLevel(const MString* name)
{
    TRACE_FUNCTION();
    static constexpr NewRecordTexts kTexts{"Could not create a new game level resource.",
                                           "Could not create the resource data for the new game level.",
                                           "Could not add new game level resource to game level list."};
    GameLevelPropertiesResource record;
    MakeDefaultLevel(&record);
    uint32_t index = 0;
    // The empty function at the end means that nothing further is done to the new record once it
    // is added.
    if (!AddCountedRecord(kLevelType, kFirstLevelID, name != nullptr ? name->Data() : nullptr, &record, kRecordSize,
                          kTexts, "Number of game level resources now %d.", index, [](uint32_t) {}))
        TRACE_FAILURE();
    return index;
}

bool GameLevelManager::InitializeFromResource(MResource* resource, uint32_t* outID)
{
    return AddResourceAtNextUnusedID(resource, kFirstLevelID, outID);
}

// Rewrites the IDs in the resource's own data. The stored indexes are not touched and still belong
// to the old IDs until the record is resolved again. Without a resource, its data or a translator,
// it returns quietly and leaves the IDs as they are.
void GameLevelManager::TranslateResourceIDs(MResource* resource)
{
    TRACE_FUNCTION();
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (resource == nullptr || translator == nullptr || resource->GetResourceDataPointer() == nullptr)
        return;
    // The fields are reached through a record pointer, so a shorter resource would be read and
    // written past its end.
    if (resource->GetResourceLength() < kRecordSize)
    {
        LOG_FORMAT("The game level resource %d is too short to translate.", static_cast<int>(resource->GetResourceID()));
        return;
    }
    Level& r = *reinterpret_cast<Level*>(resource->GetResourceDataPointer());
    // Each ID is looked up under its resource type, so the type passed must match the kind that
    // ResolveLevel uses for the same field. Empty slots are passed to the translator as well.
    auto translate = [translator](uint32_t type, uint32_t* ids, uint32_t slots) {
        for (uint32_t slot = 0; slot < slots; slot++)
            ids[slot] = translator->GetTranslatedResourceID(type, ids[slot]);
    };
    const uint32_t aircraft = FourCharCode("EAIR"), goody = FourCharCode("GOOD"), groundBoss = FourCharCode("EGBS"),
                   category = FourCharCode("SCAT");
    translate(FourCharCode("BMAP"), &r.mapID, 1);
    translate(aircraft, r.enemyAircraftID, Slots(r.enemyAircraftID));
    translate(aircraft, r.reinforcementAircraftID, Slots(r.reinforcementAircraftID));
    translate(aircraft, r.waveAircraftID, Slots(r.waveAircraftID));
    translate(aircraft, r.secondaryAircraftID, Slots(r.secondaryAircraftID));
    translate(goody, r.goodyID, Slots(r.goodyID));
    translate(goody, r.reinforcementGoodyID, Slots(r.reinforcementGoodyID));
    translate(FourCharCode("TELE"), r.teleporterID, Slots(r.teleporterID));
    translate(FourCharCode("MOLN"), r.cloudID, Slots(r.cloudID));
    // The boss lists are translated over kBossSlots, whereas ResolveLevel reads only the first
    // kUsedBossSlots of them.
    translate(groundBoss, r.groundBossID, kBossSlots);
    translate(groundBoss, r.extraGroundBossID, kBossSlots);
    translate(FourCharCode("EROG"), r.rogueID, kBossSlots);
    translate(FourCharCode("BOSS"), r.bossID, kBossSlots);
    translate(FourCharCode("CARR"), &r.carrierID, 1);
    translate(FourCharCode("ESBS"), r.snakeBossID, kBossSlots);
    translate(FourCharCode("EHEL"), r.enemyHelicopterID, Slots(r.enemyHelicopterID));
    translate(FourCharCode("SPRT"), r.billboardImageID, Slots(r.billboardImageID));
    translate(FourCharCode("SEFF"), r.billboardSoundID, Slots(r.billboardSoundID));
    translate(category, &r.warpOutAudioID, 1);
    translate(category, &r.warpSpawnAudioID, 1);
}

bool GameLevelManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const
{
    TRACE_FUNCTION();
    // Only whole level records are compared field by field.
    return FindMatchingRecord(resource, kRecordSize, LevelsEqual, outID);
}

// Joins the quiet record getter with the caller's test, so the status methods below differ only in
// what they ask of one level and a short record adds nothing to the log. The template can stay in
// this file because its callers are here.
template <typename Test>
bool GameLevelManager::CountLevels(uint32_t* count, Test qualifies) const
{
    return StatusOfRecords(
        table.Count(), [this](uint32_t index) { return GetGameLevel(index); },
        [&qualifies](uint32_t, const GameLevelPropertiesResource& level) { return qualifies(level); }, count);
}

// Counts the leading entries whose level was found, which can be fewer than levelCount: with IDs
// found, missing, found, levelCount is 3 and this gives 1. The indexes must have been resolved
// before. A caller that wants only the answer may pass null.
bool GameLevelManager::StatusLevelsHaveLevels(uint32_t* count) const
{
    uint32_t walked = 0;
    while (walked < kProgressionEntries && progression.entries[walked].gameLevelIndex != kNone)
        walked++;
    if (count != nullptr)
        *count = walked;
    return walked != 0;
}

bool GameLevelManager::StatusLevelsHaveLevelNames(uint32_t* count) const
{
    uint32_t walked = 0;
    uint32_t named = 0;
    while (walked < kProgressionEntries && progression.entries[walked].gameLevelIndex != kNone)
    {
        if (progression.entries[walked].levelName[0] != 0)
            named++;
        walked++;
    }
    if (count != nullptr)
        *count = named;
    // With 3 entries walked and 2 named, the count is 2 and the answer false. The test for 0 keeps
    // an empty progression from passing, as 0 equals 0.
    return named != 0 && named == walked;
}

bool GameLevelManager::StatusLevelsHaveBackgroundMaps(uint32_t* count) const
{
    // The map index is derived from the ID's range, so this tells that the level names a valid map
    // ID, not that the map is present.
    return CountLevels(count, [](const Level& r) { return r.mapIndex != kNone; });
}

namespace {

// A slot that brings objects: found, with a minimum or a maximum.
bool AnySlotBrings(const uint32_t* indexes, const uint32_t* minimum, const uint32_t* maximum, uint32_t slots)
{
    // The minimum is looked at too because a record that has not been validated may hold 3 and 0,
    // which ordering would turn into 0 and 3.
    for (uint32_t slot = 0; slot < slots; slot++)
        if (indexes[slot] != kNone && (minimum[slot] != 0 || maximum[slot] != 0))
            return true;
    return false;
}

} // namespace

bool GameLevelManager::StatusLevelsHaveEnemyAircraft(uint32_t* count) const
{
    // Goes by the resolved index, so a level whose aircraft are all missing does not qualify even
    // though it names them. The helicopter and goody tests below work the same way.
    return CountLevels(count, [](const Level& r) {
        return AnySlotBrings(r.enemyAircraftIndex, r.enemyAircraftMinimum, r.enemyAircraftMaximum,
                             Slots(r.enemyAircraftIndex));
    });
}

bool GameLevelManager::StatusLevelsHaveEnemyHelicopters(uint32_t* count) const
{
    return CountLevels(count, [](const Level& r) {
        return AnySlotBrings(r.enemyHelicopterIndex, r.enemyHelicopterMinimum, r.enemyHelicopterMaximum,
                             Slots(r.enemyHelicopterIndex));
    });
}

bool GameLevelManager::StatusLevelsHaveGoodies(uint32_t* count) const
{
    return CountLevels(count, [](const Level& r) {
        return AnySlotBrings(r.goodyIndex, r.goodyMinimum, r.goodyMaximum, Slots(r.goodyIndex));
    });
}

bool GameLevelManager::StatusLevelsHaveComponents(uint32_t* count) const
{
    return CountLevels(count, [](const Level& r) {
        // Condition 1 qualifies without any components, while 2 to 4 need at least one. A value
        // outside 1 to 4, possible before validation, does not qualify.
        return r.completionCondition == 1 ||
               (r.completionCondition >= 2 && r.completionCondition <= 4 && r.componentCount != 0);
    });
}

bool GameLevelManager::StatusLevelsHaveCarriers(uint32_t* count) const
{
    // The index is tested besides the switch because resolving sets the switch to 1 for any
    // carrier ID, even one that was not found.
    return CountLevels(count, [](const Level& r) { return r.carrierActive == 1 && r.carrierIndex != kNone; });
}

bool GameLevelManager::StatusLevelsHaveTimeBonus(uint32_t* count) const
{
    return CountLevels(count, [](const Level& r) {
        // A level with the bonus switched off passes, so what fails is an incomplete bonus:
        // switched on with a time limit of 0 or a factor of 0.
        return r.timeBonusActive == 0 || (r.timeBonusActive == 1 && r.timeLimit > 0 && r.timeBonusFactor != 0);
    });
}

void GameLevelManager::CreateNewDefaultGameLevelProgression()
{
    MakeDefaultProgression(&progression);
}

// Swaps in place, so a second call on the same data undoes the first. The reading above does not
// need it: ReadProgression is told there whether to swap.
bool GameLevelManager::FlipProgressionPropertiesBytes()
{
    if (MFile::currentEndianness != MFile::hostEndianness)
        ResourceLayout::SwapFields(&progression, GameLevelProgressionLayout::kFields, ResourceLayout::kSwapAlways);
    return true;
}

// Wraps the progression in a temporary resource and lends it to the given function. The resource
// is freed on every way out, so that function must not keep the pointer. Each step that fails logs
// its own message.
template <typename Hand>
bool GameLevelManager::HandOverProgression(Hand hand) const
{
    // The allocation that does not throw gives null when memory runs out, so that this case is
    // logged and reported like the others.
    const std::unique_ptr<MResource> resource(new (std::nothrow) MResource);
    if (resource == nullptr)
    {
        LOG_MESSAGE(kNoProgressionResource);
        return false;
    }
    if (!resource->CreateResource(kProgressionType, kProgressionID, kProgressionDescription, kProgressionSize,
                                  &progression))
    {
        LOG_MESSAGE(kNoProgressionData);
        return false;
    }
    if (!hand(resource.get()))
    {
        LOG_MESSAGE(kProgressionNotAdded);
        return false;
    }
    return true;
}

bool GameLevelManager::SaveGameLevelProgressionPropertiesResource(MResourceFile* file)
{
    TRACE_FUNCTION();
    // A null file is noticed only after the resource has been made; it then counts as a failed
    // hand-over and is logged as such.
    if (!HandOverProgression([file](MResource* made) { return file != nullptr && file->AddNewResource(made); }))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool GameLevelManager::ExportGameLevelProgressionPropertiesResource(const char* label, MPath* folder, MFile* listing)
{
    TRACE_FUNCTION();
    const bool exported = HandOverProgression([&](MResource* made) {
        // The heading is written only once the resource exists, so a failure to make it leaves the
        // listing untouched. The listing is optional.
        if (listing != nullptr)
        {
            MString text = "\r\r";
            // With the label Levels the heading reads "Levels - one resource"; a null label leaves
            // that place empty. The text ends right after the number 1 with no line break, so
            // whatever is written next continues that line.
            text += label != nullptr ? label : "";
            text += " - one resource\r\r    1. ";
            listing->WriteText(text.Data());
        }
        MResourceFile exporter;
        // A failed export is logged with the same message as a failed save, since
        // HandOverProgression has one message for any function that returns false.
        return exporter.ExportSingleResource(folder, made, listing);
    });
    if (!exported)
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}
