#include "PlayerAircraftList.h"

#include "Logger.h"

PlayerAircraftList* PlayerAircraftList::playerAircraftList = nullptr;
PlayerAircraftList playerAircraftList;

PlayerAircraftList::PlayerAircraftList()
{
    playerAircraftList = this;
}

PlayerAircraftList::~PlayerAircraftList()
{
    if (playerAircraftList == this)
        playerAircraftList = nullptr;
}

bool PlayerAircraftList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The player aircraft list is not built yet.");
    initialized = 1;
    return true;
}

const ControlledAircraftOperations controlledAircraftOperations = {
    [](double*, double*) { return false; },
    [](double, bool) {},
    [](int32_t) {},
};
