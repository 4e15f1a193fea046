#include "SavedGameManager.h"

#include "Logger.h"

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

void SavedGameManager::CacheGameInformation()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The saved game manager is not built yet; the game between the levels is not cached.");
}
