/*
 * Moves preferences, saved games and high scores between their managers and disk, with the
 * managers' global pointers as the shared state. On reading, the store is filled from its file
 * first and the pilot thumbnails are then taken from it; on saving, StorePilots puts pilots and
 * thumbnails into the store before the file is written. A missing store or score manager gives
 * false, while a missing saved game manager leaves nothing to write and gives true.
 */
#include "Preferences.h"

#include "Logger.h"
#include "MPreferences.h"
#include "SavedGameManager.h"
#include "ScoreTableManager.h"
#include "ThumbnailManager.h"
#include "UserInfo.h"

bool ReadPreferences()
{
    TRACE_FUNCTION();
    if (MPreferences::preferences == nullptr || !MPreferences::preferences->ReadPreferencesFile())
    {
        LOG_MESSAGE("Could not read from preferences file and it may not exist.");
        TRACE_FAILURE();
        return false;
    }
    // The thumbnails can be taken only once the file is in the store; without a thumbnail manager
    // the read still counts as successful.
    if (ThumbnailManager::thumbnailManager != nullptr)
        ThumbnailManager::thumbnailManager->GetThumbnailsFromPreferences(kFirstPilotThumbnailID,
                                                                         kLastPilotThumbnailID);
    return true;
}

namespace {

// The pilots and their thumbnails into the store.
void StorePilots()
{
    if (UserInfo::userInfo != nullptr)
        UserInfo::userInfo->SetPreferencesFromUserInformation();
    if (ThumbnailManager::thumbnailManager != nullptr)
        ThumbnailManager::thumbnailManager->AddThumbnailsToPreferences(kFirstPilotThumbnailID,
                                                                       kLastPilotThumbnailID);
}

} // namespace

bool SaveChangedPreferences()
{
    TRACE_FUNCTION();
    // The pilots must go in before HasUnsavedChanges is asked, or a change held only by the pilots
    // would be missed and the file not written.
    StorePilots();
    MPreferences* store = MPreferences::preferences;
    if (store == nullptr || !store->IsPreferencesInitialized())
        return false;
    if (!store->HasUnsavedChanges())
        return true;
    if (!store->SavePreferencesFile())
    {
        LOG_MESSAGE("Could not save the changed preferences.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool SavePreferences()
{
    TRACE_FUNCTION();
    // Unlike SaveChangedPreferences, this goes on to write the file without asking whether
    // anything changed.
    StorePilots();
    if (MPreferences::preferences == nullptr || !MPreferences::preferences->SavePreferencesFile())
    {
        LOG_MESSAGE("Could not save to preferences file.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool SaveSavedGames()
{
    TRACE_FUNCTION();
    SavedGameManager* manager = SavedGameManager::savedGameManager;
    // Every change of the games is written when it is made; only one whose
    // save failed is tried again.
    if (manager == nullptr || !manager->HasUnsavedChanges())
        return true;
    return manager->SaveSavedGamesFile();
}

bool ReadHighScores()
{
    TRACE_FUNCTION();
    return ScoreTableManager::scoreTableManager != nullptr &&
           ScoreTableManager::scoreTableManager->ReadHighScoreTables();
}

bool SaveHighScores()
{
    TRACE_FUNCTION();
    ScoreTableManager* manager = ScoreTableManager::scoreTableManager;
    if (manager == nullptr)
        return false;
    // No tables, no file: nothing to save is no failure.
    return manager->ResourceCount() == 0 || manager->SaveHighScoreTables();
}

bool InitializePreferences()
{
    TRACE_FUNCTION();
    return false;
}
