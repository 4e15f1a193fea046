#include "ScoreTableManager.h"

#include "Logger.h"

ScoreTableManager* ScoreTableManager::scoreTableManager = nullptr;
ScoreTableManager scoreTableManager;

ScoreTableManager::ScoreTableManager()
{
    scoreTableManager = this;
}

ScoreTableManager::~ScoreTableManager()
{
    if (scoreTableManager == this)
        scoreTableManager = nullptr;
}

bool ScoreTableManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The score table manager is not built yet.");
    initialized = 1;
    return true;
}

bool ScoreTableManager::ReadHighScoreTables()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The score table manager is not built yet.");
    TRACE_FAILURE();
    return false;
}

bool ScoreTableManager::SaveHighScoreTables()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The score table manager is not built yet.");
    TRACE_FAILURE();
    return false;
}

bool ScoreTableManager::CreateAllScoreTables(const MString&, const MString&)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The score table manager is not built yet; CreateAllScoreTables does nothing.");
    return false;
}
