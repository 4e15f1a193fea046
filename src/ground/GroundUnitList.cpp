#include "GroundUnitList.h"

#include "Logger.h"

GroundUnitList* GroundUnitList::groundUnitList = nullptr;
GroundUnitList groundUnitList;

GroundUnitList::GroundUnitList()
{
    groundUnitList = this;
}

GroundUnitList::~GroundUnitList()
{
    if (groundUnitList == this)
        groundUnitList = nullptr;
}

bool GroundUnitList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground unit list is not built yet.");
    initialized = 1;
    return true;
}
