#include "MapBarrierList.h"

#include "Logger.h"

MapBarrierList* MapBarrierList::mapBarrierList = nullptr;
MapBarrierList mapBarrierList;

MapBarrierList::MapBarrierList()
{
    mapBarrierList = this;
}

MapBarrierList::~MapBarrierList()
{
    if (mapBarrierList == this)
        mapBarrierList = nullptr;
}

bool MapBarrierList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map barrier list is not built yet.");
    initialized = 1;
    return true;
}
