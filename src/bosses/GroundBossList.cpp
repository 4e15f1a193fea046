#include "GroundBossList.h"

#include "Logger.h"

GroundBossList* GroundBossList::groundBossList = nullptr;
GroundBossList groundBossList;

GroundBossList::GroundBossList()
{
    groundBossList = this;
}

GroundBossList::~GroundBossList()
{
    if (groundBossList == this)
        groundBossList = nullptr;
}

bool GroundBossList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground boss list is not built yet.");
    initialized = 1;
    return true;
}
