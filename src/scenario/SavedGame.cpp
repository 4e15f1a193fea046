/*
 * Builds, checks and loads the record of a single saved game. Both Initialize overloads bind the
 * shared services first, then copy the record in, count its aircraft and set valid last, so a
 * failure on the way leaves valid at 0. CompleteInitialization then compares the stored check
 * value with a newly computed one, and SetSavedGameCheats writes into the live settings through
 * the pointers the binding supplied.
 */
#include "SavedGame.h"

#include <algorithm>
#include <cstring>

#include "GameControl.h"
#include "Logger.h"
#include "MResource.h"
#include "PlayerAircraftList.h"
#include "SavedGameManager.h"
#include "Scenario.h"
#include "SingletonLookup.h"

// ---- The record ------------------------------------------------------------

namespace SavedGameLayout {

// Zeroing comes first because it clears the whole record, padding included; the header, the date
// and the kNone markers go on top. The aircraft and goody IDs need kNone because a zero would read
// as a real ID, and AddGoodiesToInventory stops at the first kNone.
void MakeFreshRecord(SavedGamePropertiesResource* record, const uint32_t date[6])
{
    std::memset(record, 0, sizeof(*record));
    VersionedRecordHeader::Make(kType).Write(record->header, false);
    std::copy(date, date + 6, record->saveDate);
    for (SavedGameAircraftEntry& entry : record->aircraft)
        entry.aircraftID = kNone;
    std::fill(std::begin(record->goodyIDs), std::end(record->goodyIDs), kNone);
}

namespace {

// Lays the record out in the asked byte order, swapping the fields only when that order differs
// from the host's, and takes the CRC-32 of the bytes from kCheckedStart up to, but not including,
// kCheckedEnd. The result therefore does not depend on the machine that computes it.
uint32_t CheckValueInOrder(const SavedGamePropertiesResource& record, int order)
{
    SavedGamePropertiesResource stored;
    RecordLayout::Write(record, kFields, order != ResourceLayout::HostByteOrder(), &stored);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&stored);
    return MResource::CalculateCRC32(bytes + kCheckedStart, kCheckedEnd - kCheckedStart);
}

} // namespace

uint32_t CheckValue(const SavedGamePropertiesResource& record)
{
    return CheckValueInOrder(record, ResourceLayout::kBigEndian);
}

uint32_t LittleEndianCheckValue(const SavedGamePropertiesResource& record)
{
    return CheckValueInOrder(record, ResourceLayout::kLittleEndian);
}

} // namespace SavedGameLayout

// SetSavedGameCheats calls resetCheats and writes through all the cheat pointers without testing
// them, so one missing pointer makes the whole set count as absent.
bool GameSettingsAccess::HasSettings() const
{
    if (gameType == nullptr || difficulty == nullptr || anyCheat == nullptr || resetCheats == nullptr)
        return false;
    return std::all_of(std::begin(cheatValues), std::end(cheatValues), [](int32_t* value) { return value != nullptr; });
}

// ---- SavedGame -------------------------------------------------------------

SavedGame::SavedGame() = default;

bool SavedGame::BindSingletons()
{
    // Cleared before anything can fail, so a SavedGame that is initialized again does not stay
    // valid with its earlier content.
    valid = 0;
    const SavedGameManager* manager = SavedGameManager::savedGameManager;
    const GameSettingsAccess* settings =
        manager != nullptr && manager->settingsAccess != nullptr && manager->settingsAccess->HasSettings()
            ? manager->settingsAccess
            : nullptr;
    return ObtainSingleton(general, settings, "The General singleton pointer could not be obtained.") &&
           ObtainSingleton(scenario, Scenario::scenario, "The Scenario singleton pointer could not be obtained.") &&
           ObtainSingleton(gameControl, manager != nullptr ? manager->gameControl : nullptr,
                           "The saved games hold no game control.") &&
           ObtainSingleton(playerAircraftList, manager != nullptr ? manager->playerAircraftList : nullptr,
                           "The saved games hold no pool of the player's aircraft.");
}

void SavedGame::CountAircraft()
{
    activeAircraftCount = 0;
    destroyedAircraftCount = 0;
    // The count comes from the stored record and may exceed the array, so it is capped before it
    // is used as a loop bound.
    const uint32_t count = std::min(record.aircraftCount, SavedGameLayout::kMaxAircraft);
    // Only the exact value 1 counts as destroyed. Three aircraft with destroyed at 1, 0 and 0 give
    // one destroyed and two active.
    for (uint32_t i = 0; i < count; i++)
        (record.aircraft[i].destroyed == 1 ? destroyedAircraftCount : activeAircraftCount)++;
}

bool SavedGame::Initialize(const MResource* resource)
{
    if (!BindSingletons())
        return false;
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource is NULL.");
        return false;
    }
    // The manager keeps only records that hold a whole record; a shorter one
    // that reaches here anyway is refused rather than read past its end.
    if (resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < SavedGameLayout::kRecordSize)
    {
        LOG_FORMAT("The saved game resource %d is too short to be a saved game.",
                   static_cast<int>(resource->GetResourceID()));
        return false;
    }
    resourceID = resource->GetResourceID();
    name = resource->GetResourceDescription();
    // The record is copied, so this object does not depend on the resource's data once Initialize
    // returns.
    std::memcpy(&record, resource->GetResourceDataPointer(), sizeof(record));
    CountAircraft();
    valid = 1;
    return true;
}

bool SavedGame::Initialize(const SavedGamePropertiesResource* source, uint32_t id)
{
    if (!BindSingletons())
        return false;
    if (source == nullptr)
    {
        LOG_MESSAGE("The properties pointer is NULL.");
        return false;
    }
    name = MString("Restarted Game");
    record = *source;
    resourceID = id;
    CountAircraft();
    valid = 1;
    return true;
}

bool SavedGame::CompleteInitialization() const
{
    if (valid == 0)
        return false;
    // Either byte order is accepted, so a record whose check value was taken over its
    // little-endian form still passes.
    return record.checkValue == SavedGameLayout::CheckValue(record) ||
           record.checkValue == SavedGameLayout::LittleEndianCheckValue(record);
}

uint32_t SavedGame::InitializeSavedGameFromResource(const SavedGamePropertiesResource* source)
{
    return source != nullptr ? SavedGameLayout::CheckValue(*source) : 0;
}

void SavedGame::SetSavedGameCheats()
{
    if (general == nullptr || record.anyCheat == 0)
        return;
    // Runs before the loop, since a reset afterwards would undo the values just applied.
    general->resetCheats();
    // The highest value each setting accepts; anything else is applied as 0.
    static constexpr uint8_t kLimits[SavedGameLayout::kCheatValues] = {2, 1, 2, 1, 2, 2, 7, 2, 1, 1, 1, 1, 1};
    for (uint32_t i = 0; i < SavedGameLayout::kCheatValues; i++)
    {
        const uint8_t value = record.cheatValues[i];
        const bool onOff = kLimits[i] == 1;
        // With a limit of 2, a stored 2 is applied as 2 but a stored 3 becomes 0; out-of-range
        // values switch the cheat off instead of being clamped to the highest.
        int32_t applied = value <= kLimits[i] ? value : 0;
        if (onOff && value != 1)
            applied = 0;
        *general->cheatValues[i] = applied;
    }
    *general->anyCheat = 1;
}
