#include "AirBarrierList.h"

#include "Logger.h"

AirBarrierList* AirBarrierList::airBarrierList = nullptr;
AirBarrierList airBarrierList;

AirBarrierList::AirBarrierList()
{
    airBarrierList = this;
}

AirBarrierList::~AirBarrierList()
{
    if (airBarrierList == this)
        airBarrierList = nullptr;
}

bool AirBarrierList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The air barrier list is not built yet.");
    initialized = 1;
    return true;
}
