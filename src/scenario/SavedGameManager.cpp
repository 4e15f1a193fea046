/*
 * Keeps the table of saved games and moves games between the running game, that table and the file
 * in the preferences folder. A save has two steps: CacheGameInformation fills workingRecord, then
 * SaveGameInformation or SaveAutoSaveGameInformation puts it in the table and rewrites the whole
 * file. On the way back, ReadSavedGamesFile loads the table with each record checked by
 * ValidateRecord, and GetSavedGame or GetAutoSavedGame hands out copies. The table stays sorted by
 * ID, and both the renumbering and the search for the auto-saved game rely on that.
 */
#include "SavedGameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "GameControl.h"
#include "GoodyInventory.h"
#include "KeptFiles.h"
#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PlayerFile.h"
#include "PropertiesReading.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "Scenario.h"
#include "SingletonLookup.h"
#include "VersionedRecordHeader.h"

using namespace SavedGameLayout;

SavedGame startingSavedGame;

SavedGameManager* SavedGameManager::savedGameManager = nullptr;
SavedGameManager savedGameManager;

namespace {

// Copies at most size - 1 characters of `text` into a zeroed field.
void CopyText(char* field, size_t size, const char* text)
{
    // Clearing the whole field guarantees a terminator even when strncpy fills all size - 1
    // characters, and leaves no remains of a longer earlier text. With a size of 8, "Scenario" is
    // stored as "Scenari"; a null text gives an empty field.
    std::memset(field, 0, size);
    if (text != nullptr)
        std::strncpy(field, text, size - 1);
}

} // namespace

// The settings access, game control, aircraft list and goody inventory must be lent to the manager
// before this call. The chain stops at the first one missing, and the table is set up only when
// all are there.
bool SavedGameManager::Initialize(const char* name)
{
    TRACE_FUNCTION();
    initialized = 0;
    const GameSettingsAccess* settings =
        settingsAccess != nullptr && settingsAccess->HasSettings() ? settingsAccess : nullptr;
    // The pilots are looked at only once the settings are complete. Both live in the same
    // GameSettingsAccess, so bound merely receives the result of the check and general serves for
    // both later on.
    const GameSettingsAccess* pilots = settings != nullptr && settings->HasPilots() ? settings : nullptr;
    const GameSettingsAccess* bound = nullptr;
    if (!ObtainSingleton(general, settings, "The General singleton pointer could not be obtained.") ||
        !ObtainSingleton(bound, pilots, "The UserInfo singleton pointer could not be obtained.") ||
        !ObtainSingleton(scenario, Scenario::scenario, "The Scenario singleton pointer could not be obtained.") ||
        !ObtainSingleton(gameControl, gameControl, "The game control was not lent to the saved games.") ||
        !ObtainSingleton(playerAircraftList, playerAircraftList,
                         "The player's aircraft were not lent to the saved games.") ||
        !ObtainSingleton(goodyInventory, goodyInventory, "The goody inventory was not given.") ||
        !SetUpTable(kType, kFirstNamedID, kCapacity, "saved games"))
    {
        TRACE_FAILURE();
        return false;
    }
    // Copied only after everything else succeeded; reading and saving both take the file's name
    // from here.
    CopyText(fileName, sizeof(fileName), name);
    return true;
}

// ---- The file --------------------------------------------------------------

bool SavedGameManager::ReadSavedGamesFile()
{
    // ReadRecords opens the file, runs the lambda on it and closes it again whether or not the
    // records could be read, so ReadSavedGameResources must not close it.
    return player_file::ReadRecords(__func__, *this, fileName, kFileTexts,
                                    "Could not read saved game resources from file \"%s\".",
                                    "Number of saved game resources now %d.",
                                    [this](MResourceFile& file) { return ReadSavedGameResources(&file); });
}

bool SavedGameManager::ReadSavedGameResources(MResourceFile* file)
{
    TRACE_FUNCTION();
    // An older record is kept as stored, but only when it holds a whole
    // record: a shorter one would be read past its end.
    return ReadManagedResources(
        orvexTraceScope_, initialized != 0, file,
        ManagerReadingRules(kAutoSaveID, kLastReadID, kRecordSize, kOwnFields, true,
                            {"SavedGameManager object is not initialized.",
                             "Could not load saved game resources from the resource file.",
                             "There were problems finding all the external references for the saved games."}),
        PropertiesReadingHooks<&SavedGameManager::UpdateSavedGameResource, &SavedGameManager::UpdateExternalReferences,
                               &SavedGameManager::ValidateSavedGameProperties>(this),
        nullptr);
}

// An empty table removes the file, any other table replaces it. True does not always mean the disk
// changed: a file deliberately left alone also returns true. On failure unsavedChanges is true, so
// the games in memory still count as not stored.
bool SavedGameManager::SaveSavedGamesFile()
{
    TRACE_FUNCTION();
    MPath path;
    const uint32_t count = table.Count();
    if (count == 0)
    {
        // The last game was deleted: no file is the state of no saved games.
        // Keeping the old file would bring the deleted game back at the next start.
        LOG_MESSAGE("There are no resources to save.");
        if (!path.InitializePathToPreferencesDirectory())
        {
            LOG_MESSAGE("Could not initialize path to preferences directory.");
            unsavedChanges = true;
            kept_files::NoteSaveFailed(fileName);
            TRACE_FAILURE();
            return false;
        }
        // This refusal leaves unsavedChanges as it was, whereas the two after it clear the flag.
        if (!kept_files::SavingAllowed())
        {
            LOG_FORMAT("The saved games file \"%s\" is not removed: another running game uses its folder.", fileName);
            return true;
        }
        if (!kept_files::MayReplace(MFile::ItemPathIn(&path, fileName)))
        {
            LOG_FORMAT("The saved games file \"%s\" is not removed: it could not be read, so it is left as it is.",
                       fileName);
            unsavedChanges = false;
            return true;
        }
        // One another program changed or put there while the game ran stays.
        if (!kept_files::StillAsFound(MFile::ItemPathIn(&path, fileName)))
        {
            LOG_FORMAT("The saved games file \"%s\" is not removed: it changed while the game ran.", fileName);
            kept_files::NoteLeftChanged(MFile::ItemPathIn(&path, fileName));
            unsavedChanges = false;
            return true;
        }
        // A file that is already gone counts as removed; only a failed deletion of an existing
        // file is an error.
        if (path.FileExists(fileName) && !path.DeleteFile(fileName))
        {
            LOG_FORMAT("Could not remove the saved games file \"%s\".", fileName);
            unsavedChanges = true;
            kept_files::NoteSaveFailed(path.ItemPath(fileName).c_str());
            TRACE_FAILURE();
            return false;
        }
        kept_files::NoteFound(MFile::ItemPathIn(&path, fileName), nullptr);
        unsavedChanges = false;
        return true;
    }
    // Named games are numbered densely from 10000 in their order; the
    // auto-saved game keeps 9999. The table stays sorted.
    uint32_t next = kFirstNamedID;
    // IDs 9999, 10001 and 10004 become 9999, 10000 and 10001. Going through the sorted table in
    // order keeps it sorted. A SavedGame copied out earlier keeps its old resourceID, so such an
    // ID may no longer match after a save.
    for (uint32_t i = 0; i < count; i++)
        if (table[i] != nullptr && table[i]->GetResourceID() > kAutoSaveID)
            table[i]->SetResourceID(next++);
    // Until the file is written, the games it should hold are this run's only.
    unsavedChanges = true;
    MResourceFile file;
    if (!player_file::Create(file, path, fileName, kType, kFileTexts))
    {
        TRACE_FAILURE();
        return false;
    }
    // Closing writes the file beside the old one and renames it over it; a
    // file that was not complete is discarded (here or, when the records
    // could not be added, by the container's destructor) and the old one
    // stays whole. Either way the container tells the player (KeptFiles.h).
    if (!AddResourcesToResourceFile(&file) || !file.CloseResourceFile())
    {
        LOG_FORMAT("Could not store saved game resources in file \"%s\".", fileName);
        TRACE_FAILURE();
        return false;
    }
    // Reached only after the container closed successfully; each earlier return leaves the flag
    // set.
    unsavedChanges = false;
    return true;
}

// ---- Capturing and storing ---------------------------------------------------

bool SavedGameManager::InitializeSavedGameResource(SavedGamePropertiesResource* record) const
{
    if (record == nullptr)
        return false;
    uint32_t date[6];
    player_file::CurrentDate(date);
    MakeFreshRecord(record, date);
    return true;
}

// Takes a snapshot of the running game into workingRecord without touching the table or the file.
// Initialize must have succeeded first, since the lent objects are used here without null checks.
bool SavedGameManager::CacheGameInformation()
{
    TRACE_FUNCTION();
    if (!RefuseBeforeSetUp(initialized, "SavedGameManager"))
    {
        TRACE_FAILURE();
        return false;
    }
    SavedGamePropertiesResource& r = workingRecord;
    // Starts from a fresh record, so the aircraft entries and goody slots not filled below stay at
    // zero and kNone instead of keeping those of an earlier snapshot.
    InitializeSavedGameResource(&r);
    CopyText(r.scenarioFileName, sizeof(r.scenarioFileName), scenario->fileName.Data());
    CopyText(r.scenarioName, sizeof(r.scenarioName), scenario->name.Data());
    r.scenarioFingerprint = scenario->fingerprint;
    CopyText(r.pilotName, sizeof(r.pilotName), general->pilotName());
    r.gameType = *general->gameType;
    r.difficulty = *general->difficulty;
    r.levelIndex = static_cast<uint32_t>(gameControl->levelIndex);
    r.score = gameControl->score;
    // The finished time and the running level's clock are added into one figure: 300 and 45.5 are
    // stored as 345.5.
    r.gameTime = static_cast<float>(gameControl->totalGameTime + gameControl->levelClock);
    r.controlledAircraftIndex = 0;

    playerAircraftList->CountAircraft();
    uint32_t i = 0;
    // The list keeps the position of the walk itself, so nothing in the body may start another
    // walk over it. Aircraft beyond kMaxAircraft are not stored.
    for (PlayerAircraft* a = playerAircraftList->GetFirstLinkedObject(); a != nullptr && i < kMaxAircraft;
         a = playerAircraftList->GetNextLinkedObject(), i++)
    {
        SavedGameAircraftEntry& e = r.aircraft[i];
        // The flags are reduced to exactly 0 or 1, because SavedGame::CountAircraft compares
        // destroyed with 1.
        e.active = a->active != 0;
        e.destroyed = a->destroyed != 0;
        e.owned = a->owned != 0;
        e.sold = a->sold != 0;
        e.aircraftID = a->recordID;
        e.shield = a->supplies.shield;
        e.fuel = a->supplies.fuel;
        e.primaryLevel = a->weapons.primaryLevel;
        e.secondaryLevel = a->weapons.secondaryLevel;
        e.tertiaryLevel = a->weapons.tertiaryLevel;
        // Modes run from 0 to 2; a higher one is stored as 0, the same replacement ValidateRecord
        // makes on reading.
        e.primaryTriggerMode = a->weapons.primaryTriggerMode <= 2 ? a->weapons.primaryTriggerMode : 0;
        e.secondaryTriggerMode = a->weapons.secondaryTriggerMode <= 2 ? a->weapons.secondaryTriggerMode : 0;
        e.tertiaryTriggerMode = a->weapons.tertiaryTriggerMode <= 2 ? a->weapons.tertiaryTriggerMode : 0;
        e.extraFuel = a->supplies.extraFuel;
        e.extraShield = a->supplies.extraShield;
        // This is the position in the stored array, not an aircraft ID. When no stored aircraft
        // matches, the index stays at the 0 set above.
        if (a == playerAircraftList->controlledAircraft)
            r.controlledAircraftIndex = i;
    }
    r.aircraftCount = i;

    r.anyCheat = static_cast<uint8_t>(*general->anyCheat);
    for (uint32_t c = 0; c < kCheatValues; c++)
        r.cheatValues[c] = static_cast<uint8_t>(*general->cheatValues[c]);
    r.money = static_cast<uint32_t>(gameControl->money);

    // The goodies that can be read, packed from slot 0.
    const uint32_t entries = std::min(goodyInventory->numberEntries, kGoodySlots);
    // Advances only for a goody that was read. If entry 1 of three cannot be read, entries 0 and 2
    // go to slots 0 and 1; a gap would hold kNone and end AddGoodiesToInventory's loop early.
    uint32_t slot = 0;
    for (uint32_t entry = 0; entry < entries; entry++)
    {
        uint32_t id = kNone, count = 0;
        if (goodyInventory->GetGoodyInformation(entry, &id, &count))
        {
            r.goodyIDs[slot] = id;
            r.goodyCounts[slot] = count;
            slot++;
        }
    }
    std::copy(general->gameStatistics, general->gameStatistics + kStatistics, r.gameStatistics);
    // Must come after all the other fields, since a later change to a checked field would make
    // CompleteInitialization reject the game.
    r.checkValue = CheckValue(r);
    informationCached = 1;
    return true;
}

bool SavedGameManager::CacheGameInformation(const SavedGame* game)
{
    if (game == nullptr)
        return false;
    InitializeSavedGameResource(&workingRecord);
    informationCached = 1;
    // Replaces the whole record, so the game keeps its own save date and check value rather than
    // getting today's date.
    workingRecord = game->record;
    return true;
}

// Turns workingRecord into a resource, adds it to the table and rewrites the file. Until
// AddResourceSorted succeeds the resource belongs to this method, which deletes it on failure;
// afterwards it belongs to the table. When only the file fails, the method returns false but the
// game stays in the table with unsavedChanges set.
bool SavedGameManager::StoreWorkingRecord(uint32_t id, const char* description)
{
    TRACE_FUNCTION();
    auto* resource = new MResource;
    if (!resource->CreateResource(kType, id, description, kRecordSize, &workingRecord))
    {
        delete resource;
        LOG_MESSAGE("Could not create the resource data for the new saved game.");
        TRACE_FAILURE();
        return false;
    }
    // The old auto-saved game goes only after the new resource was created, so a failed creation
    // leaves it in place. It must go before the add, so that ID 9999 is held by one record at a
    // time.
    if (id == kAutoSaveID && ResourceExists(kAutoSaveID))
        DeleteResource(kAutoSaveID, true);
    if (!AddResourceSorted(resource))
    {
        delete resource;
        LOG_MESSAGE("Could not add new saved game resource to saved game list.");
        TRACE_FAILURE();
        return false;
    }
    if (!SaveSavedGamesFile())
    {
        LOG_FORMAT("Could not save file \"%s\".", fileName);
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Number of saved game resources now %d.", static_cast<int>(table.Count()));
    return true;
}

bool SavedGameManager::SaveAutoSaveGameInformation()
{
    TRACE_FUNCTION();
    if (!CheckReady())
        return false;
    // Stores whatever workingRecord holds, so CacheGameInformation has to run before each save.
    return StoreWorkingRecord(kAutoSaveID, kAutoSaveDescription);
}

bool SavedGameManager::SaveGameInformation(const char* name)
{
    TRACE_FUNCTION();
    if (!CheckReady())
        return false;
    // With only the auto-saved game present the largest ID is 9999, and the maximum moves the
    // start to 10000, keeping named games off the reserved ID. The ID is provisional:
    // SaveSavedGamesFile renumbers the named games, so after 10000 and 10003 a new 10004 ends up
    // as 10002.
    const uint32_t id = GetNextUnusedResourceID(std::max(GetLargestResourceID(), kFirstNamedID));
    return StoreWorkingRecord(id, name != nullptr ? name : "");
}

// ---- Reading back ------------------------------------------------------------

bool SavedGameManager::GetSavedGame(uint32_t index, SavedGame* game) const
{
    if (game == nullptr || index >= table.Count() || table[index] == nullptr)
        return false;
    // True from this method means that a record exists at the index; whether it could be loaded
    // shows in game->valid and in CompleteInitialization.
    game->Initialize(table[index]);
    return true;
}

bool SavedGameManager::GetAutoSavedGame(SavedGame* game) const
{
    // The auto-saved game has the lowest ID, so in the sorted table it can only be first. A table
    // that starts with 10000 has none.
    if (game == nullptr || table.Count() == 0 || table[0] == nullptr || table[0]->GetResourceID() != kAutoSaveID)
        return false;
    game->Initialize(table[0]);
    return true;
}

bool SavedGameManager::AddGoodiesToInventory(const SavedGame* game)
{
    TRACE_FUNCTION();
    if (game == nullptr)
        return false;
    for (uint32_t slot = 0; slot < kGoodySlots; slot++)
    {
        const uint32_t id = game->record.goodyIDs[slot], count = game->record.goodyCounts[slot];
        // The slots are packed from 0, so the first one without an ID or a count marks the end of
        // the list.
        if (id == kNone || count == 0)
            break;
        if (goodyInventory != nullptr)
            goodyInventory->AddGoody(id, count);
    }
    return true;
}

// ---- Record upkeep -------------------------------------------------------------

SavedGamePropertiesResource* SavedGameManager::Record(uint32_t index) const
{
    // Points into the table's own data, so what ValidateRecord changes through it is changed in
    // the stored game.
    return player_file::RecordAt<SavedGamePropertiesResource>(*this, index, kFileTexts);
}

bool SavedGameManager::UpdateSavedGameResource(uint32_t index)
{
    // There is no older layout to convert from; the record stays as it is.
    return Record(index) != nullptr;
}

bool SavedGameManager::FlipNecessaryBytes(uint32_t index)
{
    // The reading pattern converts the fields by the record's field table.
    return Record(index) != nullptr;
}

bool SavedGameManager::UpdateExternalReferences()
{
    // A saved game refers to nothing: only missing records are reported.
    ForEachRecordWithData(kFileTexts.recordNoun, [](uint32_t, uint8_t*) {});
    return true;
}

bool SavedGameManager::ValidateSavedGameProperties(uint32_t index)
{
    SavedGamePropertiesResource* record = Record(index);
    // True means that at least one value was corrected, not that the record is good; a missing
    // record gives false, just like one that needed no change.
    return record != nullptr && ValidateRecord(record);
}

// Brings the fields into the ranges the game uses, in place, and tells whether anything changed.
// It leaves checkValue as stored, so a correction to a checked field shows up as a mismatch in
// CompleteInitialization.
bool SavedGameManager::ValidateRecord(SavedGamePropertiesResource* r)
{
    bool changed = false;
    // Replaces a value only when it is above the highest allowed: with 7 and 7 a level of 9
    // becomes 7, while with 2 and 0 a trigger mode of 3 falls back to 0 and a 2 stays.
    auto limit = [&](uint32_t& value, uint32_t highest, uint32_t replacement) {
        if (value > highest)
        {
            value = replacement;
            changed = true;
        }
    };
    // Every text that is shown or compared ends within its field.
    for (char* text : {r->scenarioFileName, r->scenarioName, r->pilotName})
    {
        // The position is taken from pilotName for all three texts, so the three fields must keep
        // the same size.
        char& last = text[sizeof(r->pilotName) - 1];
        changed |= last != 0;
        last = 0;
    }
    limit(r->levelIndex, kMaxLevelIndex, kMaxLevelIndex);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // replaced along with negative times.
    if (!(r->gameTime >= 0.0f))
    {
        r->gameTime = 0.0f;
        changed = true;
    }
    // A saved game has at least one aircraft, so a count of zero is raised to take in entry 0.
    if (r->aircraftCount == 0)
    {
        r->aircraftCount = 1;
        changed = true;
    }
    limit(r->aircraftCount, kMaxAircraft, kMaxAircraft - 1);
    // Goes over the whole array, including the entries beyond aircraftCount.
    for (SavedGameAircraftEntry& e : r->aircraft)
    {
        limit(e.active, 1, 1);
        limit(e.destroyed, 1, 1);
        if (!(e.shield >= 0.0f))
        {
            e.shield = 0.0f;
            changed = true;
        }
        if (!(e.fuel >= 0.0f))
        {
            // A negative or NaN fuel becomes 1, unlike the shield, which becomes 0; a stored fuel
            // of exactly 0 is kept.
            e.fuel = 1.0f;
            changed = true;
        }
        limit(e.primaryLevel, 7, 7);
        limit(e.secondaryLevel, 7, 7);
        limit(e.tertiaryLevel, 7, 7);
        limit(e.primaryTriggerMode, 2, 0);
        limit(e.secondaryTriggerMode, 2, 0);
        limit(e.tertiaryTriggerMode, 2, 0);
    }
    return changed;
}
