#include "GameControl.h"

#include "Logger.h"

GameControl* GameControl::gameControl = nullptr;
GameControl gameControl;

GameControl::GameControl()
{
    gameControl = this;
}

GameControl::~GameControl()
{
    if (gameControl == this)
        gameControl = nullptr;
}

bool GameControl::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The game control is not built yet.");
    initialized = 1;
    return true;
}

void GameControl::BeginGame(int32_t index)
{
    TRACE_FUNCTION();
    gameActive = 1;
    gameEnded = 0;
    gameOver = 0;
    levelIndex = index;
}

void GameControl::EndCurrentGame()
{
    TRACE_FUNCTION();
    gameActive = 0;
    gameEnded = 1;
}

const BillboardTables* GameControl::CurrentBillboardTables() const
{
    return nullptr;
}

const BillboardTables* CurrentLevelBillboardTables()
{
    return GameControl::gameControl != nullptr ? GameControl::gameControl->CurrentBillboardTables() : nullptr;
}
