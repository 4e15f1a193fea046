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

const BillboardTables* GameControl::CurrentBillboardTables() const
{
    return nullptr;
}

const BillboardTables* CurrentLevelBillboardTables()
{
    return GameControl::gameControl != nullptr ? GameControl::gameControl->CurrentBillboardTables() : nullptr;
}
