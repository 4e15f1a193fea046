#include "SavedGameManager.h"

#include "Logger.h"

SavedGame startingSavedGame;

SavedGameManager* SavedGameManager::savedGameManager = nullptr;
SavedGameManager savedGameManager;

SavedGameManager::SavedGameManager()
{
    savedGameManager = this;
}

SavedGameManager::~SavedGameManager()
{
    if (savedGameManager == this)
        savedGameManager = nullptr;
}

bool SavedGameManager::Initialize(const char* fileName)
{
    TRACE_FUNCTION();
    (void)fileName;
    LOG_MESSAGE("The saved game manager is not built yet.");
    initialized = 1;
    return true;
}

bool SavedGameManager::ReadSavedGamesFile()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The saved game manager is not built yet.");
    TRACE_FAILURE();
    return false;
}

namespace {

bool NotBuilt(const char* what)
{
    LOG_FORMAT("The saved games are not built yet: %s does nothing.", what);
    return false;
}

} // namespace

bool SavedGame::CompleteInitialization()
{
    intact = false;
    return NotBuilt("the saved game check");
}

int32_t SavedGameManager::GetResourceCount() const
{
    return 0;
}

bool SavedGameManager::GetSavedGame(int32_t index, SavedGame* game)
{
    (void)index;
    (void)game;
    return NotBuilt("reading a saved game");
}

bool SavedGameManager::DeleteSavedGame(int32_t index)
{
    (void)index;
    return NotBuilt("deleting a saved game");
}

bool SavedGameManager::SaveSavedGamesFile()
{
    return NotBuilt("writing the saved games file");
}

bool SavedGameManager::CacheGameInformation(const SavedGame& game)
{
    (void)game;
    return NotBuilt("caching a saved game");
}

bool SavedGameManager::CacheGameInformation()
{
    return NotBuilt("caching the running game");
}

bool SavedGameManager::HasCachedGameInformation() const
{
    return false;
}

bool SavedGameManager::SaveGameInformation(const char* name)
{
    (void)name;
    return NotBuilt("saving the game");
}

bool SavedGameManager::SaveAutoSaveGameInformation()
{
    return NotBuilt("the auto-save");
}
